#include "scenes/buttons.hpp"

#include <string>

#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/Order.hpp"
#include "game/stages/tailoring/ButtonScript.hpp"
#include "scenes/kit.hpp"
#include "scenes/validate.hpp"

namespace scenes {

namespace {

// Layout (world units). The dress "5" lies on the left half of the table, upright; the button is sewn on
// its skirt, big, then settles small on the chest ("button_target_position"). The two round buttons
// stand on the right edge with their hint hands pointing at them from the left. Sorting, back to front:
// table -10, "5" 2 (no picture of its own), dress patterns 7, texture 8, button 9, button_top 10, thread
// 11, needles 12, hands 13.
constexpr eng::Vec3 kDressAt{-1.6f, -0.2f, 0.0f};
constexpr float kDressScale = 1.5f;  // the 3 x 4 picture drawn 4.5 x 6
constexpr float kFiveTurn = 90.0f;   // the quarter turn the showcase gives "5" (see below)
constexpr eng::Vec3 kButtonAt{-1.6f, -0.9f, 0.0f};
constexpr eng::Vec3 kButtonTarget{-1.6f, 1.3f, 0.0f};
constexpr eng::Vec3 kTextureAt{-0.55f, -2.05f, 0.0f};
constexpr eng::Vec3 kTextureButtonAt{6.2f, 0.8f, 0.0f};
constexpr eng::Vec3 kButtonButtonAt{6.2f, -1.6f, 0.0f};
constexpr float kRoundButton = 1.5f;
constexpr eng::Vec2 kButtonSize{1.5f, 1.5f};  // the button being sewn on, big

// Where each needle's point goes into the button (two holes at the top and one stitch low in the middle)
// and how its sewing goes: three stitches down through the button and back up, with a little sway.
constexpr eng::Vec2 kHoles[3] = {{-0.2f, 0.18f}, {0.2f, 0.18f}, {0.0f, -0.2f}};
constexpr float kNeedleLength = 2.0f;
constexpr float kStitchDepth = 0.55f;
constexpr float kStitchTime = 0.8f;  // one stitch: down and up again
constexpr int kStitchesPerNeedle = 3;

eng::AnimationClip sewingClip(int k, float restY) {
    eng::AnimationClip clip;
    clip.name = "sew";
    clip.length = kStitchTime * kStitchesPerNeedle;
    clip.endEvent = "OnAnimaitonComplete" + std::to_string(k);
    eng::AnimTrack y{"", eng::AnimProperty::PosY, {}};
    eng::AnimTrack sway{"", eng::AnimProperty::RotZ, {}};
    for (int s = 0; s < kStitchesPerNeedle; ++s) {
        float t0 = kStitchTime * static_cast<float>(s);
        y.keys.push_back({t0, restY});
        y.keys.push_back({t0 + kStitchTime * 0.5f, restY - kStitchDepth});
        sway.keys.push_back({t0, 0.0f});
        sway.keys.push_back({t0 + kStitchTime * 0.75f, s % 2 == 0 ? 8.0f : -8.0f});
    }
    y.keys.push_back({clip.length, restY});
    sway.keys.push_back({clip.length, 0.0f});
    clip.tracks = {y, sway};
    return clip;
}

// A needle: inactive until its turn; held down, its animator runs (ButtonScript on the needle itself).
eng::GameObject& needle(eng::World& w, int k) {
    eng::Vec2 hole = kHoles[k - 1];
    eng::Vec3 at{kButtonAt.x + hole.x, kButtonAt.y + hole.y + kNeedleLength * 0.5f, 0.0f};
    eng::GameObject& n =
        addSpriteObject(w, {.name = "needle" + std::to_string(k), .at = at, .active = false},
                        {.image = "needle_threaded#11", .size = {0.3f, kNeedleLength}, .order = 12});
    addCollider(n, {.size = {1.4f, kNeedleLength + 0.2f}});  // wider than the needle: a finger
    addAnimator(n, {.clips = {sewingClip(k, at.y)}});
    return n;
}

eng::GameObject& roundButton(eng::World& w, const std::string& name, eng::Vec3 at, const std::string& image,
                             eng::ObjectId target, const std::string& operation, bool enabled = true) {
    return addButtonObject(w, {.name = name, .at = at},
                           {.image = image,
                            .size = {kRoundButton, kRoundButton},
                            .order = 2,
                            .target = target,
                            .operation = operation,
                            .enabled = enabled});
}

// A hint hand pointing at a round button from its left (the picture points down; a quarter turn
// counter-clockwise points it right, with the fingertip at the button's edge).
void hintHand(eng::World& w, const std::string& name, eng::Vec3 button, bool shown) {
    eng::Vec3 at{button.x - kRoundButton * 0.5f - 0.75f, button.y, 0.0f};
    addSpriteObject(w, {.name = name, .at = at, .angles = {0, 0, 90}},
                    {.image = "hand_hint", .size = {1.2f, 1.5f}, .order = 13, .shown = shown});
}

}  // namespace

void buildButtons(eng::Engine& engine) {
    eng::World& w = engine.world();
    addSpriteObject(w, {.name = "table"}, {.image = "bg_table", .size = {15, 10}, .order = -10});

    w.create("NotToDestroy");

    // The finished dress: it receives the button and the texture at the end and travels on to the
    // showcase. It has no picture of its own; the showcase raises its sorting order above the customer so
    // that the dress is what a finger picks up there, and drags it by its collider.
    //
    // The showcase turns "5" a quarter turn (to z 90) as it lays the dress out for the customer. So that
    // the dress reads upright there, "5" already stands at that quarter turn here and carries its pictures
    // turned back by a quarter: upright in both scenes. Its box, turned with it, still covers the upright
    // dress; the button and the texture, hung under "5" at the end keeping their world pose, take the
    // same turn back with them.
    const eng::Vec2 turnedSize{4 * kDressScale, 3 * kDressScale};
    eng::GameObject& five = addSpriteObject(w, {.name = "5", .at = kDressAt, .angles = {0, 0, kFiveTurn}},
                                            {.size = turnedSize, .order = 2});
    addCollider(five, {.size = turnedSize});
    std::vector<eng::GameObject*> dresses(order::Dress.slots(), nullptr);
    for (int n : order::Dress.values()) {
        eng::GameObject& d = addObject(w, {.name = "Dress (" + std::to_string(n) + ")",
                                           .parent = &five,
                                           .angles = {0, 0, -kFiveTurn},
                                           .scale = {kDressScale, kDressScale, 1.0f},
                                           .active = false});
        for (const Variant& v : variants(
                 {.name = "pattern", .image = "dress" + std::to_string(n), .numbers = order::kDressPatterns}))
            addSpriteObject(w, {.name = v.name, .parent = &d, .active = false},
                            {.image = v.image, .size = {3, 4}, .order = 7});
        dresses[static_cast<std::size_t>(n)] = &d;
    }

    addSpriteObject(w, {.name = "texture", .at = kTextureAt},
                    {.image = "decoration_flower", .size = {1.1f, 1.1f}, .order = 8, .shown = false});
    eng::GameObject& button =
        addSpriteObject(w, {.name = "button", .at = kButtonAt},
                        {.image = "button_big#1", .size = kButtonSize, .order = 9, .shown = false});
    addSpriteObject(w, {.name = "button_top", .parent = &button},
                    {.image = "button_top#1", .size = kButtonSize, .order = 10, .shown = false});
    const SpriteDef threadUp{.image = "thread_up", .size = {0.36f, 0.09f}, .order = 11, .shown = false};
    addSpriteObject(w, {.name = "thread_up1", .parent = &button, .angles = {0, 0, 45}}, threadUp);
    addSpriteObject(w, {.name = "thread_up2", .parent = &button, .angles = {0, 0, -45}}, threadUp);
    addObject(w, {.name = "button_target_position", .at = kButtonTarget});

    eng::GameObject* needles[3] = {&needle(w, 1), &needle(w, 2), &needle(w, 3)};

    addSound(w, {.name = "Click", .clip = "click"});

    eng::GameObject& scriptObject = w.create("buttonScript");
    roundButton(w, "textureButton", kTextureButtonAt, "texture_button", scriptObject.id(),
                "OnClickTextrueButtn");
    roundButton(w, "buttonButton", kButtonButtonAt, "sew_button_icon", scriptObject.id(), "OnClickButtonBtn",
                false);
    hintHand(w, "hand", kTextureButtonAt, true);
    hintHand(w, "hand (1)", kButtonButtonAt, false);

    // Below the view; springs up to y -1.5 at the end.
    addNextButton(w, {.at = {2.6f, -7.0f, 0}, .toStage = 9});

    addBackButton(w);

    auto& script = scriptObject.add<ButtonScript>();
    script.Dresses = dresses;
    script.needle1 = needles[0];
    script.needle2 = needles[1];
    script.needle3 = needles[2];
    script.button = variantSprites({.image = "button_big", .numbers = order::button.values()}, kButtonSize);
    script.button_top =
        variantSprites({.image = "button_top", .numbers = order::button.values()}, kButtonSize);
    // Each needle's own copy: its press and release run its animator, its animation's end moves the
    // sewing on.
    for (eng::GameObject* n : needles) {
        auto& copy = n->add<ButtonScript>();
        copy.needle1 = needles[0];
        copy.needle2 = needles[1];
        copy.needle3 = needles[2];
    }

    // The hint: the needle whose turn it is, to be held (the others are put away: a quiet lookup).
    addIdleHint(w, [] {
        IdleHint::Step step;
        for (const char* name : {"needle1", "needle2", "needle3"})
            if (eng::GameObject* n = eng::TryFind(name); IdleHint::usable(n)) {
                step.touch = n;
                break;
            }
        return step;
    });
}

}  // namespace scenes

namespace scenes {

void checkButtonStage(SceneChecker& c) {
    if (auto* stage = c.component<ButtonScript>("buttonScript")) {
        auto picture = [](const eng::Sprite& s) { return !s.empty(); };
        c.coversEntries("ButtonScript.Dresses", stage->Dresses, order::Dress,
                        [](const eng::GameObject* o) { return o != nullptr; });
        c.coversEntries("ButtonScript.button", stage->button, order::button, picture);
        c.coversEntries("ButtonScript.button_top", stage->button_top, order::button, picture);
        c.require(stage->needle1 && stage->needle2 && stage->needle3, "ButtonScript's needles are not set");
        c.dressPatterns("ButtonScript.Dresses", stage->Dresses);
    }
    // Every needle answers its own press, release and animation end.
    for (const char* needle : {"needle1", "needle2", "needle3"})
        if (eng::GameObject* n = c.anyObject(needle))
            c.require(n->get<ButtonScript>() && n->get<eng::Animator>() && n->get<eng::BoxCollider>(),
                      std::string(needle) + " lacks its ButtonScript, animator or collider");
    c.object("NotToDestroy");
    c.object("button_target_position");
    c.object("buttonButton");
    if (eng::GameObject* five = c.object("5"))
        c.require(five->get<eng::SpriteRenderer>() && five->get<eng::BoxCollider>(),
                  "the finished dress \"5\" lacks its sprite or collider");
    c.components<eng::SpriteRenderer>(
        {"texture", "button", "button_top", "thread_up1", "thread_up2", "hand", "hand (1)"});
    c.component<eng::AudioSource>("Click");
}

}  // namespace scenes
