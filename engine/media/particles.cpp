/*
 * Starts and stops emission and creates single particles, while step() in the header moves, ages
 * and removes them.
 */
#include "engine/media/particles.hpp"

#include <cmath>

namespace eng {

void ParticleSystem::Play() {
    emitting_ = true;
    emittedFor_ = 0.0f;
    emitAccumulator_ = 0.0f;
    // Added rather than assigned, so two plays before the next step give both bursts.
    pendingBurst_ += def.burst;
    ++playCount_;
    if (particles_.capacity() < static_cast<std::size_t>(def.capacity))
        particles_.reserve(static_cast<std::size_t>(def.capacity));
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::emit(float r1, float r2) {
    if (particles_.size() >= static_cast<std::size_t>(def.capacity)) return;
    Vec3 origin = gameObject().position();
    float angle = (def.direction + (r1 - 0.5f) * def.spread) * kDegToRad;
    // One random number drives speed and life together, so faster particles also live longer; 0.5
    // gives exactly the defined values.
    float speed = def.speed * (0.6f + 0.8f * r2);
    Particle p;
    p.position = {origin.x, origin.y};
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.life = def.lifetime * (0.75f + 0.5f * r2);
    particles_.push_back(p);
}

}  // namespace eng
