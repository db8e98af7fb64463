// The cloth cutting stage on the cutting table. The roll stands at the left; tapped, it unrolls a length
// of cloth to the right. The cutting line shows near the roll, the inch tape is laid along the cloth's
// lower edge at the line and runs out to measure, and the scissors laid at the top of the line cut down
// it. Then the roll slides off to the left with the "Cloth Rolls" group, the tapes drop off the bottom
// with "InciTaps", and the cut length stays on the table.
#include "scenes/cloth_cutting.hpp"

#include <string>

#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/Order.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/tailoring/cuttingMouseDown.hpp"
#include "game/stages/tailoring/cuttingclothes.hpp"
#include "scenes/kit.hpp"
#include "scenes/validate.hpp"
#include "scenes/waiting_tool.hpp"

namespace scenes {

namespace {

using eng::AnimProperty;
using eng::Vec3;

// Where things stand (world units).
constexpr Vec3 kRollAt{-5.6f, 0.5f, 0};      // the standing roll, 2 x 5
constexpr float kClothLeft = -4.9f;          // the unrolled cloth's left edge, tucked under the roll
constexpr float kCutX = -4.45f;              // the cutting line, just right of the roll
constexpr Vec3 kRollGroupAt{3.2f, 0, 0};     // "Cloth Rolls": sliding it to x -1.6 takes the roll off screen
constexpr Vec3 kTapeGroupAt{0, 3.6f, 0};     // "InciTaps": moving it to y -1.85 takes the tapes off screen
constexpr Vec3 kTapeHome{-6.0f, -3.5f, 0};   // the rolled inch tape, waiting
constexpr Vec3 kTapeLaid{-4.1f, -2.05f, 0};  // where the tape is laid: at the line, under the cloth
constexpr Vec3 kScissorsHome{5.6f, -3.3f, 0};   // the scissors, waiting
constexpr Vec3 kScissorsLaid{-4.45f, 3.4f, 0};  // where the scissors are laid: above the line
constexpr Vec3 kNextButtonAt{5.6f, -6.5f, 0};   // below the screen until the stage is done
constexpr float kHandLift = 0.75f;              // a target hand stands this far above the point it shows

eng::AnimTrack track(AnimProperty p, std::vector<eng::Keyframe> keys, std::string path = "") {
    return eng::AnimTrack{std::move(path), p, std::move(keys)};
}

// The roll rocks as the cloth comes off it and gets a little thinner.
eng::AnimationClip rollUnrolling() {
    eng::AnimationClip c;
    c.name = "unroll";
    c.length = 2.2f;
    c.tracks.push_back(track(
        AnimProperty::RotZ,
        {{0, 0}, {0.25f, -5}, {0.55f, 4}, {0.85f, -4}, {1.15f, 3}, {1.45f, -2}, {1.75f, 1.5f}, {2.05f, 0}}));
    c.tracks.push_back(track(AnimProperty::ScaleX, {{0, 1}, {2.05f, 0.9f}}));
    return c;
}

// The cloth runs out from under the roll (its object sits at its left edge, so scaling grows it rightwards).
eng::AnimationClip clothUnrolling() {
    eng::AnimationClip c;
    c.name = "unroll";
    c.length = 2.2f;
    c.tracks.push_back(
        track(AnimProperty::ScaleX, {{0, 0.02f}, {0.5f, 0.36f}, {1.0f, 0.66f}, {1.5f, 0.88f}, {2.0f, 1.0f}}));
    return c;
}

// The tape settles on its place with a little bounce.
eng::AnimationClip tapeLaying(Vec3 laidLocal) {
    eng::AnimationClip c;
    c.name = "lay";
    c.length = 0.5f;
    c.tracks.push_back(track(AnimProperty::PosX, {{0, laidLocal.x}}));
    c.tracks.push_back(track(AnimProperty::PosY, {{0, laidLocal.y}}));
    c.tracks.push_back(track(AnimProperty::ScaleX, {{0, 1.2f}, {0.2f, 0.92f}, {0.35f, 1.04f}, {0.5f, 1.0f}}));
    c.tracks.push_back(track(AnimProperty::ScaleY, {{0, 1.2f}, {0.2f, 0.92f}, {0.35f, 1.04f}, {0.5f, 1.0f}}));
    return c;
}

// The tape runs out along the cloth's edge, then lies still while the length is read.
eng::AnimationClip tapeMeasuring() {
    eng::AnimationClip c;
    c.name = "measure";
    c.length = 3.0f;
    c.tracks.push_back(track(AnimProperty::ScaleX, {{0, 0.02f}, {0.3f, 0.02f}, {1.4f, 0.8f}, {2.0f, 1.0f}}));
    return c;
}

// The scissors turn blades-down at the top of the line, snip down it, and are put back aside.
eng::AnimationClip scissorsCutting() {
    eng::AnimationClip c;
    c.name = "cut";
    c.length = 3.4f;
    const float bottom = -1.65f;
    c.tracks.push_back(
        track(AnimProperty::PosX, {{0, kScissorsLaid.x}, {2.6f, kScissorsLaid.x}, {3.4f, kScissorsHome.x}}));
    c.tracks.push_back(track(AnimProperty::PosY, {{0, kScissorsLaid.y},
                                                  {0.3f, kScissorsLaid.y - 0.6f},
                                                  {2.4f, bottom},
                                                  {2.6f, bottom},
                                                  {3.4f, kScissorsHome.y}}));
    c.tracks.push_back(track(AnimProperty::RotZ, {{0, 0}, {0.3f, 180}, {2.6f, 180}, {3.4f, 360}}));
    // Snipping: every scissors picture that may hang under the scissors opens and closes as they go.
    for (int k : order::sissor.values()) {
        eng::SpriteTrack snip;
        snip.path = "scissors (" + std::to_string(k) + ")";
        const eng::Sprite open{"scissors_big#" + std::to_string(k), {1.8f, 1.8f}};
        const eng::Sprite closed{"scissors_closed#" + std::to_string(k), {1.8f, 1.8f}};
        snip.keys.push_back({0, open});
        bool shut = true;
        for (float t = 0.3f; t < 2.4f; t += 0.15f, shut = !shut)
            snip.keys.push_back({t, shut ? closed : open});
        snip.keys.push_back({2.4f, open});
        c.spriteTracks.push_back(std::move(snip));
    }
    return c;
}

// Little sparkles at the blade tips while the scissors snip. The loop lasts 0.5 s so that it is dark at
// whole multiples of it (the stage pauses it 2.5 s after it started).
eng::AnimationClip snipSparkles() {
    eng::AnimationClip c;
    c.name = "snip";
    c.length = 0.5f;
    c.loop = true;
    c.tracks.push_back(track(AnimProperty::Alpha, {{0, 0}, {0.08f, 1}, {0.25f, 0}, {0.5f, 0}}));
    c.tracks.push_back(track(AnimProperty::ScaleX, {{0, 0.5f}, {0.08f, 1.1f}, {0.25f, 0.7f}, {0.5f, 0.5f}}));
    c.tracks.push_back(track(AnimProperty::ScaleY, {{0, 0.5f}, {0.08f, 1.1f}, {0.25f, 0.7f}, {0.5f, 0.5f}}));
    return c;
}

// The hint hand's picture, hidden until the stage shows it.
const SpriteDef kHand{.image = "hand_hint", .size = {0.8f, 1.0f}, .order = 20, .shown = false};

// A target hand: a hidden hint pointing down at `point`, with a disabled trigger there.
eng::GameObject& targetHand(eng::World& w, const std::string& name, Vec3 point) {
    auto& hand = addSpriteObject(w, {.name = name, .worldAt = Vec3{point.x, point.y + kHandLift, 0}}, kHand);
    addCollider(hand, {.size = {1.0f, 1.0f}, .offset = {0, -kHandLift}, .trigger = true, .enabled = false});
    hand.add<cuttingMouseDown>();
    return hand;
}

}  // namespace

void buildClothCutting(eng::Engine& engine) {
    eng::World& w = engine.world();
    addSpriteObject(w, {.name = "Background", .worldAt = Vec3{0, 0, 0}},
                    {.image = "bg_table", .size = {15, 10}, .order = -10});

    auto& stage = w.create("cuttingclothes").add<cuttingclothes>();
    stage.ClothRolls.assign(order::Dress_Color.slots(), nullptr);
    stage.Clothes.assign(order::Dress_Color.slots(), nullptr);
    stage.Inchitap.assign(order::inchitap.slots(), nullptr);
    stage.sissors.assign(order::sissor.slots(), nullptr);

    // One roll and one unrolled length per cloth: only the ordered one is switched on.
    auto& rolls = addObject(w, {.name = "Cloth Rolls", .worldAt = kRollGroupAt});
    for (int k : order::Dress_Color.values()) {
        const std::string n = std::to_string(k);
        auto& roll = addSpriteObject(w,
                                     {.name = "cloth roll (" + n + ")",
                                      .parent = &rolls,
                                      .worldAt = kRollAt,
                                      .active = false,
                                      .tag = "roll"},
                                     {.image = "cloth_roll#" + n, .size = {2, 5}, .order = 4});
        addCollider(roll, {.size = {1.8f, 4.6f}});  // a little inside the picture, clear of the targets
        roll.add<cuttingMouseDown>();
        addAnimator(roll, {.clips = {rollUnrolling()}});
        stage.ClothRolls[static_cast<std::size_t>(k)] = &roll;

        auto& cloth = addObject(w, {.name = "cloth (" + n + ")",
                                    .worldAt = Vec3{kClothLeft, kRollAt.y, 0},
                                    .scale = {0.02f, 1, 1},
                                    .active = false});
        addSpriteObject(w, {.name = "cloth", .parent = &cloth, .at = {4.5f, 0, 0}},
                        {.image = "cloth_unrolled#" + n, .size = {9, 4}, .order = 2});
        addAnimator(cloth, {.clips = {clothUnrolling()}});
        stage.Clothes[static_cast<std::size_t>(k)] = &cloth;
    }
    addSpriteObject(w, {.name = "chalk-line", .worldAt = Vec3{kCutX, kRollAt.y, 0}},
                    {.image = "cut_line", .size = {0.3f, 4.4f}, .order = 6, .shown = false});
    addSpriteObject(w, {.name = "hand", .worldAt = Vec3{kRollAt.x, kRollAt.y + 0.6f, 0}},
                    {.image = "hand_hint", .size = {1.0f, 1.25f}, .order = 20});

    // The inch tapes in their group; each carries its own strip "tap" that runs out while measuring.
    auto& tapes = addObject(w, {.name = "InciTaps", .worldAt = kTapeGroupAt});
    const Vec3 laidLocal = kTapeLaid - kTapeGroupAt;
    for (int k : order::inchitap.values()) {
        const std::string n = std::to_string(k);
        auto& tape = addSpriteObject(w,
                                     {.name = "inch tape (" + n + ")",
                                      .parent = &tapes,
                                      .worldAt = kTapeHome,
                                      .active = false,
                                      .tag = "inchitap"},
                                     {.image = "inchtape#" + n, .size = {1, 1}, .order = 8});
        addCollider(tape, {.size = {1.4f, 1.4f}, .enabled = false});  // round the roll, for a finger
        addAnimator(tape, {.clips = {tapeLaying(laidLocal)}});
        tape.add<Drag>();
        auto& tap =
            addObject(w, {.name = "tap", .parent = &tape, .at = {0, 0.1f, 0}, .scale = {0.02f, 1, 1}});
        addSpriteObject(w, {.name = "strip", .parent = &tap, .at = {4, 0, 0}},
                        {.image = "inchtape_open#" + n, .size = {8, 0.6f}, .order = 7});
        addAnimator(tap, {.clips = {tapeMeasuring()}});
        stage.Inchitap[static_cast<std::size_t>(k)] = &tape;
    }
    addSpriteObject(w, {.name = "hand-inchitap", .worldAt = Vec3{kTapeHome.x, kTapeHome.y + kHandLift, 0}},
                    kHand);
    targetHand(w, "hand (1)", kTapeLaid);

    // The scissors: the chosen picture is hung under "SissorMain"; its first child sparkles while it cuts.
    auto& scissors = addObject(w, {.name = "SissorMain", .worldAt = kScissorsHome});
    addCollider(scissors, {.size = {1.6f, 1.6f}, .enabled = false});
    addAnimator(scissors, {.clips = {scissorsCutting()}});
    scissors.add<Drag>();
    auto& sparkle = addSpriteObject(w, {.name = "snip", .parent = &scissors, .at = {0, 0.75f, 0}},
                                    {.image = "sparkle", .size = {0.6f, 0.6f}, .order = 12, .alpha = 0});
    addAnimator(sparkle, {.clips = {snipSparkles()}});
    for (int k : order::sissor.values()) {
        const std::string n = std::to_string(k);
        stage.sissors[static_cast<std::size_t>(k)] =
            &addSpriteObject(w, {.name = "scissors (" + n + ")", .worldAt = kScissorsHome, .active = false},
                             {.image = "scissors_big#" + n, .size = {1.8f, 1.8f}, .order = 11});
    }
    targetHand(w, "hand (2)", kScissorsLaid);

    addSound(w, {.name = "btnclick", .clip = "click"});
    addSound(w, {.name = "roll_sound", .clip = "slide"});
    addSound(w, {.name = "scissor_cutting sound", .clip = "scissors", .loop = true});
    addSound(w, {.name = "note", .clip = "pop"});

    addBackButton(w);
    addNextButton(w, {.at = kNextButtonAt, .toStage = 5});

    // A touch on the tape or the scissors before their turn: "not now".
    addNotNowSound(w);
    addWaitingCatcher(w, "tape waiting", kTapeHome, {1.4f, 1.4f},
                      [] { return eng::FindWithTag("inchitap"); });
    addWaitingCatcher(w, "scissors waiting", kScissorsHome, {1.6f, 1.6f},
                      [] { return eng::Find("SissorMain"); });

    // The idle hint, for a child who waits: the roll to tap; then the tape (onto its place once picked
    // up has armed it); then the scissors onto the line. Each only while it answers a touch. The stage's
    // own hands on the roll and on the tape step aside while it shows.
    IdleHint& idle = addIdleHint(w, [] {
        IdleHint::Step step;
        if (eng::GameObject* roll = eng::FindWithTag("roll"); IdleHint::usable(roll)) {
            step.touch = roll;
            return step;
        }
        if (eng::GameObject* tape = eng::FindWithTag("inchitap"); IdleHint::usable(tape)) {
            step.touch = tape;
            if (IdleHint::usable(eng::Find("hand (1)"))) step.bringTo = eng::Find("tape place");
            return step;
        }
        if (eng::GameObject* scissors = eng::Find("SissorMain"); IdleHint::usable(scissors)) {
            step.touch = scissors;
            if (IdleHint::usable(eng::Find("hand (2)"))) step.bringTo = eng::Find("scissors place");
        }
        return step;
    });
    // The hand glides to the very point a target hand shows (its trigger's middle), and the stage's own
    // hands there step aside meanwhile.
    addObject(w, {.name = "tape place", .worldAt = kTapeLaid});
    addObject(w, {.name = "scissors place", .worldAt = kScissorsLaid});
    idle.quiet = {w.find("hand"), w.findIncludingInactive("hand-inchitap"), w.find("hand (1)"),
                  w.find("hand (2)")};
}

}  // namespace scenes

namespace scenes {

namespace {
bool hasTrigger(const eng::GameObject& o) {
    auto* c = o.get<eng::BoxCollider>();
    return c && c->isTrigger;
}
}  // namespace

void checkClothCutting(SceneChecker& c) {
    auto set = [](const eng::GameObject* o) { return o != nullptr; };
    if (auto* stage = c.script<cuttingclothes>()) {
        c.coversEntries("cuttingclothes.ClothRolls", stage->ClothRolls, order::Dress_Color, set);
        c.coversEntries("cuttingclothes.Clothes", stage->Clothes, order::Dress_Color, set);
        c.coversEntries("cuttingclothes.Inchitap", stage->Inchitap, order::inchitap, set);
        c.coversEntries("cuttingclothes.sissors", stage->sissors, order::sissor, set);
        for (std::int32_t v : order::Dress_Color.values()) {
            const auto i = static_cast<std::size_t>(v);
            if (i < stage->ClothRolls.size() && stage->ClothRolls[i]) {
                const eng::GameObject& roll = *stage->ClothRolls[i];
                c.require(
                    roll.tag == "roll" && roll.get<cuttingMouseDown>() && roll.get<eng::BoxCollider>() &&
                        roll.get<eng::Animator>(),
                    "roll " + std::to_string(v) + " lacks its tag, cuttingMouseDown, collider or animator");
            }
            if (i < stage->Clothes.size() && stage->Clothes[i])
                c.require(stage->Clothes[i]->get<eng::Animator>() != nullptr,
                          "cloth " + std::to_string(v) + " has no animator");
        }
        for (std::int32_t v : order::inchitap.values()) {
            const auto i = static_cast<std::size_t>(v);
            if (i >= stage->Inchitap.size() || !stage->Inchitap[i]) continue;
            const eng::GameObject& tape = *stage->Inchitap[i];
            c.require(tape.tag == "inchitap" && tape.get<eng::BoxCollider>() && tape.get<eng::Animator>() &&
                          tape.get<Drag>(),
                      "inch tape " + std::to_string(v) + " lacks its tag, collider, animator or Drag");
        }
    }
    // Looked up by name while the stage runs ("tap" is the strip of the ordered tape).
    c.acrossRange(order::inchitap, [&](std::int32_t) {
        if (eng::GameObject* tap = c.object("tap"))
            c.require(tap->get<eng::Animator>() != nullptr, "tap has no animator");
    });
    for (const char* name : {"hand", "chalk-line", "hand-inchitap"}) c.component<eng::SpriteRenderer>(name);
    for (const char* name : {"btnclick", "roll_sound", "scissor_cutting sound", "note"})
        c.component<eng::AudioSource>(name);
    for (const char* name : {"hand (1)", "hand (2)"}) {
        c.component<cuttingMouseDown>(name);
        c.component<eng::SpriteRenderer>(name);
        if (eng::GameObject* hand = c.object(name))
            c.require(hasTrigger(*hand), std::string(name) + " has no trigger");
    }
    c.object("InciTaps");
    c.object("Cloth Rolls");
    if (eng::GameObject* scissors = c.object("SissorMain")) {
        c.require(
            scissors->get<eng::BoxCollider>() && scissors->get<eng::Animator>() && scissors->get<Drag>(),
            "SissorMain lacks its collider, animator or Drag");
        c.require(scissors->child(0) && scissors->child(0)->get<eng::Animator>(),
                  "SissorMain's first child has no animator");
    }
}

}  // namespace scenes
