#include "scenes/stitching.hpp"

#include <string>

#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Order.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/tailoring/stiching.hpp"
#include "game/stages/tailoring/stichingTrigger.hpp"
#include "scenes/dress_seams.hpp"
#include "scenes/kit.hpp"
#include "scenes/trace_hint.hpp"
#include "scenes/validate.hpp"

namespace scenes {

namespace {

// Layout (world units; the camera shows x -7.5..7.5, y -5..5). Sorting, back to front: table -10,
// machine 6, take-up lever and wheel 7, dress patterns 8, stitches 9, needle and machine thread 10 (the
// needle goes down into the cloth), the dress's own pick-up renderer 12, the hint hand 20. The dress lies
// on the machine's bed where it is sewn, so the child sees the seam go under the needle.
constexpr eng::Vec3 kDressRest{-4.6f, -0.4f, 0.0f};
constexpr float kDressScale = 1.5f;  // the 3 x 4 picture drawn 4.5 x 6
// Where the machine's picture is drawn while sewing.
constexpr eng::Vec3 kMachineBodyAt{3.4f, 1.2f, 0.0f};
// The picture reaches 2.42 units below its centre (the base's shadow). "machine" is lifted to y 7 when
// the dress is sewn; were the picture centred on it, its base would still show as a strip under the top
// edge (y 4.58 < 5). So "machine" stands 1.2 below the picture, which hangs from it as "machine_body":
// lifted, the picture's lowest edge is at 7 + 1.2 - 2.42 = 5.78, all of it above the view.
constexpr float kBodyAboveMachine = 1.2f;
constexpr eng::Vec3 kMachineAt{kMachineBodyAt.x, kMachineBodyAt.y - kBodyAboveMachine, 0.0f};
// In the machine's own frame (see the machine art): the needle axis at x -1.8, the head's bottom at
// y -0.74, the bed's top at -1.3. The needle hangs from a bar so that Drag's local heights work: at rest
// (-1.4) its tip is just under the head, at the bottom of its stroke (-1.75) it goes into the bed.
constexpr eng::Vec3 kNeedleBar{-1.8f, 1.3f, 0.0f};
constexpr eng::Vec3 kStitchingPoint{-1.8f, -1.05f, 0.0f};  // just above the bed, under the needle
// Wide enough for a child's hand: a stitch within about 0.7 units of the needle is sewn.
constexpr eng::Vec2 kStitchingCatch{1.4f, 1.4f};
constexpr eng::Vec2 kStitchSize{0.06f, 0.045f};  // a stitch at dress scale 1 (stretched per dress)

// A dress model: tagged "dress", carried by Drag, with its twelve cloth patterns (inactive) followed by
// the hidden stitch dots of its seams. Its own renderer has no picture: its sorting order, above the
// stitches, makes a press anywhere on the dress pick up the dress rather than one of its dots.
eng::GameObject& dress(eng::World& w, int n) {
    eng::GameObject& d = addSpriteObject(w,
                                         {.name = "Dress (" + std::to_string(n) + ")",
                                          .at = kDressRest,
                                          .scale = {kDressScale, kDressScale, 1.0f},
                                          .active = false,
                                          .tag = "dress"},
                                         {.size = {3, 4}, .order = 12});
    // The hem's last 0.3 units take no press: at rest it would lie within reach of the banner at the
    // bottom left, which takes the taps there.
    addCollider(d, {.size = {3, 3.7f}, .offset = {0.0f, 0.15f}});
    d.add<Drag>();
    for (const Variant& v : variants(
             {.name = "pattern", .image = "dress" + std::to_string(n), .numbers = order::kDressPatterns}))
        addSpriteObject(w, {.name = v.name, .parent = &d, .active = false},
                        {.image = v.image, .size = {3, 4}, .order = 8});
    addSeamDots(w, d, n, eng::Sprite{"stitch#1", kStitchSize}, 9);
    return d;
}

}  // namespace

void buildStitching(eng::Engine& engine) {
    eng::World& w = engine.world();
    addSpriteObject(w, {.name = "table"}, {.image = "bg_table", .size = {15, 10}, .order = -10});

    std::vector<eng::GameObject*> dresses(order::Dress.slots(), nullptr);
    for (int n : order::Dress.values()) dresses[static_cast<std::size_t>(n)] = &dress(w, n);

    eng::GameObject& carrier = addObject(w, {.name = "machine", .at = kMachineAt});
    // The picture and every part of the machine hang from the body, in the picture's own frame.
    eng::GameObject& machine =
        addSpriteObject(w, {.name = "machine_body", .parent = &carrier, .at = {0, kBodyAboveMachine, 0}},
                        {.image = "machine", .size = {7, 5}, .order = 6});
    eng::GameObject& bar = addObject(w, {.name = "needle_bar", .parent = &machine, .at = kNeedleBar});
    addSpriteObject(w, {.name = "needle", .parent = &bar, .at = {0, -1.4f, 0}},
                    {.image = "machine_needle#1", .size = {0.4f, 2}, .order = 10});
    addSpriteObject(w, {.name = "thread_dori", .parent = &machine, .at = {-1.23f, 0.8f, 0}},
                    {.image = "thread_dori#1", .size = {0.3f, 1}, .order = 7});
    // The machine thread at its rest angle.
    addSpriteObject(
        w, {.name = "machineThread", .parent = &machine, .at = {-1.66f, -0.3f, 0}, .angles = {0, 0, 3}},
        {.image = "machine_thread#1", .size = {0.2f, 2}, .order = 10});
    addSpriteObject(w, {.name = "wheel", .parent = &machine, .at = {3.0f, 0.7f, 0}},
                    {.image = "machine_wheel", .size = {1.4f, 1.4f}, .order = 7});
    eng::GameObject& point =
        addObject(w, {.name = "stitchingPoint", .parent = &machine, .at = kStitchingPoint});
    addCollider(point, {.size = kStitchingCatch, .trigger = true});
    point.add<stichingTrigger>();

    addSound(w, {.name = "stitching_sound", .clip = "sewing", .loop = true});

    // The hint hand, shown by the stage script: it shows which part of the dress to take to the needle.
    eng::GameObject& hint = addSpriteObject(w, {.name = "hand", .at = kDressRest, .active = false},
                                            {.image = "hand_hint", .size = {0.8f, 1.0f}, .order = 20});

    // Above the view; drops to y 0 when the dress is sewn.
    addNextButton(w, {.at = {5.0f, 7.0f, 0}, .toStage = 8});

    // The idle hint, for a child who waits: the dress's way that takes the next stretch of its seams
    // still to sew under the needle.
    w.create("stitchAim");
    IdleHint& idle = addIdleHint(w, [trace = TraceHint{}]() mutable {
        if (!trace.held) {
            trace.held = eng::Find("Dress (" + std::to_string(GameManager::Instance().Dress) + ")");
            trace.marker = eng::Find("stitchingPoint");
            trace.aim = eng::Find("stitchAim");
            trace.markerMovesWithHeld = false;
            trace.reach = kStitchingCatch.x * 0.35f;
            if (trace.held)
                for (eng::GameObject* c : trace.held->children())
                    if (c->tag == "dots") trace.dots.push_back(c);
        }
        return trace.step();
    });
    idle.quiet = {&hint};  // the stage's own hand steps aside while the idle hint shows

    addBackButton(w);

    auto& script = w.create("stichingScript").add<stiching>();
    script.Dresses = dresses;
    const order::Values threads = order::thread_color.values();
    script.thread_dot_Sprite = variantSprites({.image = "stitch", .numbers = threads}, kStitchSize);
    script.machineThread = variantSprites({.image = "machine_thread", .numbers = threads}, {0.2f, 2});
    script.Thread_dori = variantSprites({.image = "thread_dori", .numbers = threads}, {0.3f, 1});
    script.Needle = variantSprites({.image = "machine_needle", .numbers = order::needle.values()}, {0.4f, 2});
}

}  // namespace scenes

namespace scenes {

void checkStitching(SceneChecker& c) {
    if (auto* stage = c.script<stiching>()) {
        auto picture = [](const eng::Sprite& s) { return !s.empty(); };
        c.coversEntries("stiching.Dresses", stage->Dresses, order::Dress,
                        [](const eng::GameObject* o) { return o != nullptr; });
        c.coversEntries("stiching.thread_dot_Sprite", stage->thread_dot_Sprite, order::thread_color, picture);
        c.coversEntries("stiching.machineThread", stage->machineThread, order::thread_color, picture);
        c.coversEntries("stiching.Thread_dori", stage->Thread_dori, order::thread_color, picture);
        c.coversEntries("stiching.Needle", stage->Needle, order::needle, picture);
        c.dressPatterns("stiching.Dresses", stage->Dresses);
    }
    // Once the ordered dress is out: it is found by name, and carries exactly its stitches.
    c.acrossRange(order::Dress, [&](std::int32_t dress) {
        if (eng::GameObject* d = c.object("Dress (" + std::to_string(dress) + ")"))
            c.require(d->get<Drag>() && d->get<eng::BoxCollider>(), "the dress lacks its Drag or collider");
        const auto dots = c.engine().world().findAllWithTag("dots");
        c.require(static_cast<int>(dots.size()) == order::dotsOf(dress),
                  "dress " + std::to_string(dress) + " carries " + std::to_string(dots.size()) +
                      " stitches, not " + std::to_string(order::dotsOf(dress)));
        for (eng::GameObject* dot : dots) {
            const auto* box = dot->get<eng::BoxCollider>();
            if (!dot->get<eng::SpriteRenderer>() || !box || !box->isTrigger) {
                c.problem("a stitch lacks its sprite or trigger");
                break;
            }
        }
    });
    for (const char* part : {"machine", "needle", "thread_dori", "machineThread", "wheel"}) c.object(part);
    c.components<eng::SpriteRenderer>({"needle", "thread_dori", "machineThread"});
    if (eng::GameObject* point = c.trigger("stitchingPoint"))
        c.require(point->get<stichingTrigger>() != nullptr, "stitchingPoint has no stichingTrigger");
    c.component<eng::AudioSource>("stitching_sound");
    c.component<eng::SpriteRenderer>("hand");
}

}  // namespace scenes
