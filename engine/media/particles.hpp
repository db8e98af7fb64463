// Particle systems, simulated by the engine so both backends show the same thing.
//
// Particles live in world space from the emitter's position at birth; a fixed-capacity pool per system
// means no allocation while playing. Play starts emitting (and a burst, if set); Stop stops emitting and
// lets the living particles fade out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/media/sprite.hpp"

namespace eng {

struct ParticleDef {
    Sprite sprite{"sparkle", {0.3f, 0.3f}};
    float rate = 20.0f;       // particles per second while emitting
    int burst = 0;            // particles emitted at once on Play
    float lifetime = 1.0f;    // seconds
    float speed = 2.0f;       // world units per second
    float direction = 90.0f;  // degrees, 90 = up
    float spread = 360.0f;    // full cone angle in degrees
    float gravity = 0.0f;     // world units per second squared, downwards
    float startSize = 1.0f;   // scale of the sprite at birth
    float endSize = 0.3f;     // scale at death
    Color startColor{};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float duration = 0.0f;  // seconds of emission per Play; 0 = until stopped
    int sortingOrder = 50;
    int capacity = 128;
};

struct Particle {
    Vec2 position{};
    Vec2 velocity{};
    float age = 0.0f;
    float life = 0.0f;
};

class ParticleSystem : public Component {
  public:
    ParticleDef def;

    ParticleSystem() = default;
    // Made with its definition, it holds room for its particles from the start (the frame that first
    // plays it allocates nothing); one whose definition is set later makes room when first played.
    explicit ParticleSystem(ParticleDef d) : def(d) {
        particles_.reserve(static_cast<std::size_t>(std::max(0, def.capacity)));
    }

    void Play();
    void Stop();
    bool isPlaying() const { return emitting_; }
    int playCount() const { return playCount_; }

    // Advances the simulation; `random01` supplies uniform numbers in [0, 1).
    template <class Rng>
    void step(float dt, Rng&& random01);
    const std::vector<Particle>& particles() const { return particles_; }

  private:
    void emit(float r1, float r2);
    std::vector<Particle> particles_;
    bool emitting_ = false;
    int pendingBurst_ = 0;
    float emitAccumulator_ = 0.0f;
    float emittedFor_ = 0.0f;
    int playCount_ = 0;
};

template <class Rng>
void ParticleSystem::step(float dt, Rng&& random01) {
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= def.gravity * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!isActiveAndEnabled()) return;
    while (pendingBurst_ > 0) {
        --pendingBurst_;
        emit(random01(), random01());
    }
    if (!emitting_) return;
    emittedFor_ += dt;
    if (def.duration > 0.0f && emittedFor_ > def.duration) {
        emitting_ = false;
        return;
    }
    emitAccumulator_ += def.rate * dt;
    while (emitAccumulator_ >= 1.0f) {
        emitAccumulator_ -= 1.0f;
        emit(random01(), random01());
    }
}

}  // namespace eng
