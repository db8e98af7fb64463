/*
 * The component verbs resolve their target to an object, fetch one component from it with Get and
 * make one call or assignment; SetActive and HintPulse work on the object itself. Nothing is kept
 * between calls, so a name is searched for again by each verb it is passed to.
 */
#include "engine/core/verbs.hpp"

#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"

namespace eng {

void ShowSprite(Target target, bool shown) {
    if (auto* s = Get<SpriteRenderer>(target)) s->setEnabled(shown);
}

bool SpriteShown(Target target) {
    const auto* s = Get<SpriteRenderer>(target);
    return s && s->enabled();
}

void SetSprite(Target target, const Sprite& sprite) {
    if (auto* s = Get<SpriteRenderer>(target)) s->sprite = sprite;
}

void SetSprite(Target target, const std::vector<Sprite>& pictures, int index) {
    // The target is looked up before the index is checked, so a name that misses is logged even
    // when the index is outside the list.
    auto* s = Get<SpriteRenderer>(target);
    if (const Sprite* picture = Entry(pictures, index); s && picture) s->sprite = *picture;
}

void SaySprite(ShownAhead& ahead, std::string_view name, const Sprite& sprite) {
    ahead.picture(ahead.find(name), sprite.image, sprite.size);
}

// The index is settled before the name: outside the list, ahead.find is not called at all.
void SaySprite(ShownAhead& ahead, std::string_view name, const std::vector<Sprite>& pictures, int index) {
    if (const Sprite* picture = Entry(pictures, index)) SaySprite(ahead, name, *picture);
}

void EnableCollider(Target target, bool on) {
    if (auto* c = Get<BoxCollider>(target)) c->setEnabled(on);
}

void EnableAnimator(Target target, bool on) {
    if (auto* a = Get<Animator>(target)) a->setEnabled(on);
}

void PlaySound(Target target) {
    if (auto* s = Get<AudioSource>(target)) s->Play();
}

void StopSound(Target target) {
    if (auto* s = Get<AudioSource>(target)) s->Stop();
}

void PlayParticles(Target target) {
    if (auto* p = Get<ParticleSystem>(target)) p->Play();
}

void StopParticles(Target target) {
    if (auto* p = Get<ParticleSystem>(target)) p->Stop();
}

void SetActive(Target target, bool on) {
    if (GameObject* obj = target.get()) obj->SetActive(on);
}

// A null target starts no tween. Both axes get the same scale, so the object keeps its
// proportions.
void HintPulse(Target target, float scale, float speed) {
    if (GameObject* obj = target.get())
        Tween::Scale(*obj).x(scale).y(scale).speed(speed).ease(Ease::linear).loop(LoopType::pingPong);
}

}  // namespace eng
