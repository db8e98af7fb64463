// The scene-building kit: what every scene builder places, written as small definitions with defaults
// and named fields, so that a builder reads like a description of its scene.
//
//     addSpriteObject(w, {.name = "button", .at = kButtonAt}, {.image = "button_big#1", .size = {1.5f, 1.5f},
//                                                              .order = 9, .shown = false});
//     addCollider(roll, {.size = {1.8f, 4.6f}});
//     addSound(w, {.name = "scissor_sound", .clip = "scissors", .loop = true});
//     addNextButton(w, {.at = {5.6f, -6.5f, 0}, .toStage = 7});
//
// Two words that used to mean different things in different builders are kept apart by name:
// - `active` is the object's own switch (an inactive object is skipped by lookups and gets no calls),
//   `shown` is its sprite renderer's (a hidden sprite is not drawn; the object still runs and is found).
// - `at` is the position relative to the parent; `worldAt`, when given, is a point in the world, and the
//   object is placed there whatever its parent (a group moved later carries it along from there).
// Every helper creates exactly the objects and components its definition names, in the order written,
// so a builder converted to the kit keeps its objects, their order of creation and its world hash.
//
// Also here, for every builder: the back key, the next button (the one builder of it), the idle hint,
// the store profile (profile.hpp) and the sizes for small fingers that the validator's touch check holds
// every scene to (checkTouchAreas in validate.hpp).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/IdleHint.hpp"
#include "game/flow/Order.hpp"
#include "scenes/profile.hpp"

namespace scenes {

// Sizes for small fingers. Everything a child touches is at least kMinTouchSize world units each way; of
// what takes a touch at the moment on screen, no two come closer than kMinTouchGap.
inline constexpr float kMinTouchSize = 1.4f;
inline constexpr float kMinTouchGap = 0.15f;

// ---------------------------------------------------------------- objects and their parts

struct ObjectDef {
    std::string name{};
    eng::GameObject* parent = nullptr;   // null: a root
    eng::Vec3 at{};                      // relative to the parent
    std::optional<eng::Vec3> worldAt{};  // given: placed at this world point instead of `at`
    eng::Vec3 angles{};                  // local Euler angles, degrees
    eng::Vec3 scale{1.0f, 1.0f, 1.0f};   // local scale
    bool active = true;
    std::string tag{};
};

struct SpriteDef {
    std::string image{};  // "kind" or "kind#N"; empty: no picture (the renderer still sorts and hides)
    eng::Vec2 size{1.0f, 1.0f};
    int order = 0;      // sorting order: higher draws on top
    bool shown = true;  // the renderer's switch
    float alpha = 1.0f;
};

struct ColliderDef {
    eng::Vec2 size{kMinTouchSize, kMinTouchSize};
    eng::Vec2 offset{};    // of the box's centre from the object, in its local units
    bool trigger = false;  // reports contacts; takes no press unless its object is dragged
    bool enabled = true;
};

// An object of its own with an audio source: the scripts find it by name and play it.
struct SoundDef {
    std::string name{};
    std::string clip{};
    bool loop = false;
    float volume = 1.0f;
};

// A picture in the UI layer (drawn above every sprite).
struct ImageDef {
    std::string image{};
    eng::Vec2 size{1.0f, 1.0f};
    int order = 0;        // among UI pictures and texts
    bool filled = false;  // drawn filled from the left by its fill amount (a bar)
};

// A line of text in the UI layer.
struct TextDef {
    std::string text{};
    float height = 0.6f;  // letter height, world units
    int order = 1;
    eng::UIText::Align align = eng::UIText::Align::Center;
};

// A UI button with its picture.
struct ButtonDef {
    std::string image{};  // empty: no picture (a button that only catches taps)
    eng::Vec2 size{kMinTouchSize, kMinTouchSize};
    int order = 0;  // the picture's sorting order, and the button's among UI buttons (what shows on top
                    // takes the tap)
    // The tap calls `operation` on the behaviours of `target` (unset: the button's own object) with
    // `argument`; an empty operation calls nothing.
    eng::ObjectId target{};
    std::string operation{};
    eng::Arg argument{};
    std::string pressSound{};  // given: an audio source with this clip, played when the button is pressed
    bool enabled = true;
};

// Keyframed clips of the object's properties (engine/media/animator.hpp).
struct AnimatorDef {
    std::vector<eng::AnimationClip> clips{};
    bool playing = false;  // the animator's switch: off, its first clip waits at its start until the stage
                           // turns it on
};

eng::GameObject& addObject(eng::World& w, const ObjectDef& def);
eng::SpriteRenderer& addSprite(eng::GameObject& o, const SpriteDef& def);
eng::GameObject& addSpriteObject(eng::World& w, const ObjectDef& object, const SpriteDef& sprite);
eng::UIImage& addImage(eng::GameObject& o, const ImageDef& def);
eng::UIText& addText(eng::GameObject& o, const TextDef& def);
eng::BoxCollider& addCollider(eng::GameObject& o, const ColliderDef& def);
eng::Animator& addAnimator(eng::GameObject& o, const AnimatorDef& def);
eng::AudioSource& addSound(eng::World& w, const SoundDef& def);
eng::UIButton& addButton(eng::GameObject& o, const ButtonDef& def);
eng::GameObject& addButtonObject(eng::World& w, const ObjectDef& object, const ButtonDef& button);
// An invisible button over the whole view (15 x 10), under a panel: it catches the taps beside the
// panel, so that what lies behind waits while the panel is shown.
eng::GameObject& addBackdrop(eng::World& w, const ObjectDef& object, int order);

// A burst of sparkles, all at once on Play: thrown up in a cone, falling back and fading. Where something
// lands (an item in the cart, a purchase in the bag), or over a cheer.
struct SparkleBurstDef {
    float size = 0.45f;  // of one sparkle at birth
    int count = 16;
    float lifetime = 0.7f;
    float speed = 3.0f;
    float spread = 140.0f;  // the cone's full angle, degrees
    float gravity = 4.0f;
};
eng::ParticleDef sparkleBurst(const SparkleBurstDef& def);

// ---------------------------------------------------------------- variants of a kind

// A kind of thing in numbered variants: the objects "name (N)" showing the pictures "image#N", for each
// N of `numbers` (an order field's values(), or order::kDressPatterns).
struct VariantsDef {
    std::string name{};           // "cloth roll": "cloth roll (2)", "cloth roll (3)", ...
    std::string image{};          // "cloth_roll": "cloth_roll#2", "cloth_roll#3", ...
    order::Values numbers{1, 0};  // none until given
};

struct Variant {
    int number = 0;
    std::string name{};   // "cloth roll (2)"
    std::string image{};  // "cloth_roll#2"
};

// The variants in order of their numbers.
std::vector<Variant> variants(const VariantsDef& def);
// A script's table of pictures indexed with the variant number, as the stages index theirs with an order
// field's value: entry N is image#N at `size` for each N of `numbers`; the entries below them (0 at
// least) are empty, and the table ends at the highest.
std::vector<eng::Sprite> variantSprites(const VariantsDef& def, eng::Vec2 size);

// ---------------------------------------------------------------- what every stage carries

// A BackButton whose back key loads "0MainScene".
eng::GameObject& addBackButton(eng::World& w);

// The next button: a UI button showing "button_next" (sorting order 5, with its press sound "button")
// whose tap passes `toStage` to its nextSceneScript. It waits at `at`, off screen, until its stage moves
// it into view.
struct NextButtonDef {
    eng::Vec3 at{};
    int toStage = 0;
    std::string name = "nextButton";
};
eng::GameObject& addNextButton(eng::World& w, const NextButtonDef& def);

// The idle hint of a stage: a holder "idleHint" with its hand "idleHand" (the hint picture, drawn above
// the stage), asking `next` for the step to show.
IdleHint& addIdleHint(eng::World& w, std::function<IdleHint::Step()> next, double patience = 3.0);

}  // namespace scenes
