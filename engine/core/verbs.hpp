// Script verbs: the small operations every scene script repeats, each on one object.
//
// A verb takes the object it acts on either as the object itself (a pointer or a reference; null does
// nothing) or by its exact name, looked up with Find (so a name that misses is logged once per scene in
// debug builds, see engine.hpp). It then finds the one component it acts on and does one thing; an object
// without that component is left as it is. So a script reads as its steps:
//
//   eng::ShowSprite("plzEntrPrice", false);
//   eng::EnableCollider(nextDot, true);
//   eng::PlaySound("sewing");
//   eng::HintPulse(hand);
//
// Sprites: `enabled` is "shown" (see sprite.hpp). Animators: disabling one pauses its clip where it is,
// enabling it resumes (see animator.hpp); EnableAnimator does only that, it starts no clip. Particle
// systems: Play starts emitting, Stop lets the living particles fade out. A hint pulse is the looping
// scale tween that makes a hint or a waiting tool throb: to `scale` on x and y at `speed`, linear,
// ping-pong; it runs until the object's tweens are stopped (Tween::StopAll) or the object goes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ahead.hpp"
#include "engine/core/engine.hpp"
#include "engine/media/sprite.hpp"

namespace eng {

// The object a verb acts on: held, or found by name when the verb runs. Made implicitly from an object, a
// pointer (null: nothing to act on) or a name, so that one verb serves all three. It only lives for the
// call it is passed to (a name is not copied).
class Target {
  public:
    Target(GameObject* obj) : obj_(obj) {}
    Target(GameObject& obj) : obj_(&obj) {}
    Target(const char* name) : name_(name), byName_(true) {}
    Target(std::string_view name) : name_(name), byName_(true) {}
    Target(const std::string& name) : name_(name), byName_(true) {}
    // The object (Find by name, logging a miss), or null.
    GameObject* get() const { return byName_ ? Find(name_) : obj_; }

  private:
    GameObject* obj_ = nullptr;
    std::string_view name_;
    bool byName_ = false;
};

// The first live component of type T on the target (enabled or not), or null.
template <class T>
T* Get(Target target) {
    GameObject* obj = target.get();
    return obj ? obj->get<T>() : nullptr;
}

// The entry `index` of a list set on a script in the scene (sprites, objects: arrays indexed by a number
// of the game), or null when the index is outside the list. A list of objects gives the object itself.
template <class T>
const T* Entry(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}
template <class T>
T* Entry(const std::vector<T*>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

// Shows or hides the target's sprite.
void ShowSprite(Target target, bool shown = true);
// Whether the target has a sprite and it is shown.
bool SpriteShown(Target target);
// Gives the target's sprite renderer another picture: `sprite`, or the entry `index` of `pictures` (an
// index outside the list leaves the picture as it is).
void SetSprite(Target target, const Sprite& sprite);
void SetSprite(Target target, const std::vector<Sprite>& pictures, int index);
// Says ahead (Behaviour::SayAhead) what SetSprite will do when the scene starts: that the active object
// named `name` will get `sprite`, or the entry `index` of `pictures` (outside the list: nothing).
void SaySprite(ShownAhead& ahead, std::string_view name, const Sprite& sprite);
void SaySprite(ShownAhead& ahead, std::string_view name, const std::vector<Sprite>& pictures, int index);
// Enables or disables the target's box collider.
void EnableCollider(Target target, bool on = true);
// Enables (resumes) or disables (pauses) the target's animator.
void EnableAnimator(Target target, bool on = true);
// Plays or stops the target's sound source.
void PlaySound(Target target);
void StopSound(Target target);
// Starts or stops the target's particle system.
void PlayParticles(Target target);
void StopParticles(Target target);
// Activates or deactivates the target. (By name it can only deactivate: Find sees active objects only.)
void SetActive(Target target, bool on);
// The hint pulse on the target (defaults: the game's usual throb, to 1.1 at speed 1).
void HintPulse(Target target, float scale = 1.1f, float speed = 1.0f);

}  // namespace eng
