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
#include "scenes/stage_controls.hpp"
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

eng::Sprite sprite(const std::string& image, eng::Vec2 size) {
    return eng::Sprite{image, size};
}

eng::GameObject& spriteObject(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec3 at,
                              const eng::Sprite& s, int order) {
    eng::GameObject& o = w.create(name, parent);
    o.setLocalPosition(at);
    o.add<eng::SpriteRenderer>(s, order);
    return o;
}

// A dress model: tagged "dress", carried by Drag, with its twelve cloth patterns (inactive) followed by
// the hidden stitch dots of its seams. Its own renderer has no picture: its sorting order, above the
// stitches, makes a press anywhere on the dress pick up the dress rather than one of its dots.
eng::GameObject& dress(eng::World& w, int n) {
    eng::GameObject& d = w.create("Dress (" + std::to_string(n) + ")", nullptr, false);
    d.tag = "dress";
    d.setLocalPosition(kDressRest);
    d.setLocalScale({kDressScale, kDressScale, 1.0f});
    d.add<eng::SpriteRenderer>(sprite("", {3, 4}), 12);
    // The hem's last 0.3 units take no press: at rest it would lie within reach of the banner at the
    // bottom left, which takes the taps there.
    d.add<eng::BoxCollider>(eng::Vec2{3, 3.7f}).offset = {0.0f, 0.15f};
    d.add<Drag>();
    for (int k : order::kDressPatterns) {
        eng::GameObject& pattern = w.create("pattern (" + std::to_string(k) + ")", &d, false);
        pattern.add<eng::SpriteRenderer>(
            sprite("dress" + std::to_string(n) + "#" + std::to_string(k), {3, 4}), 8);
    }
    addSeamDots(w, d, n, sprite("stitch#1", kStitchSize), 9);
    return d;
}

}  // namespace

void buildStitching(eng::Engine& engine) {
    eng::World& w = engine.world();
    spriteObject(w, "table", nullptr, {0, 0, 0}, sprite("bg_table", {15, 10}), -10);

    std::vector<eng::GameObject*> dresses(order::Dress.slots(), nullptr);
    for (int n : order::Dress.values()) dresses[static_cast<std::size_t>(n)] = &dress(w, n);

    eng::GameObject& carrier = w.create("machine");
    carrier.setLocalPosition(kMachineAt);
    // The picture and every part of the machine hang from the body, in the picture's own frame.
    eng::GameObject& machine =
        spriteObject(w, "machine_body", &carrier, {0, kBodyAboveMachine, 0}, sprite("machine", {7, 5}), 6);
    eng::GameObject& bar = w.create("needle_bar", &machine);
    bar.setLocalPosition(kNeedleBar);
    spriteObject(w, "needle", &bar, {0, -1.4f, 0}, sprite("machine_needle#1", {0.4f, 2}), 10);
    spriteObject(w, "thread_dori", &machine, {-1.23f, 0.8f, 0}, sprite("thread_dori#1", {0.3f, 1}), 7);
    eng::GameObject& thread = spriteObject(w, "machineThread", &machine, {-1.66f, -0.3f, 0},
                                           sprite("machine_thread#1", {0.2f, 2}), 10);
    thread.setLocalEulerAngles({0, 0, 3});  // the machine thread's rest angle
    spriteObject(w, "wheel", &machine, {3.0f, 0.7f, 0}, sprite("machine_wheel", {1.4f, 1.4f}), 7);
    eng::GameObject& point = w.create("stitchingPoint", &machine);
    point.setLocalPosition(kStitchingPoint);
    point.add<eng::BoxCollider>(kStitchingCatch, true);
    point.add<stichingTrigger>();

    w.create("stitching_sound").add<eng::AudioSource>("sewing", true);

    // The hint hand, shown by the stage script: it shows which part of the dress to take to the needle.
    eng::GameObject& hint =
        spriteObject(w, "hand", nullptr, kDressRest, sprite("hand_hint", {0.8f, 1.0f}), 20);
    hint.SetActive(false);

    addNextButton(w, eng::Vec3{5.0f, 7.0f, 0}, 8);  // above the view; drops to y 0 when the dress is sewn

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
    script.thread_dot_Sprite.assign(order::thread_color.slots(), {});
    script.machineThread.assign(order::thread_color.slots(), {});
    script.Thread_dori.assign(order::thread_color.slots(), {});
    for (int c : order::thread_color.values()) {
        const std::string k = "#" + std::to_string(c);
        const auto i = static_cast<std::size_t>(c);
        script.thread_dot_Sprite[i] = sprite("stitch" + k, kStitchSize);
        script.machineThread[i] = sprite("machine_thread" + k, {0.2f, 2});
        script.Thread_dori[i] = sprite("thread_dori" + k, {0.3f, 1});
    }
    script.Needle.assign(order::needle.slots(), {});
    for (int v : order::needle.values())
        script.Needle[static_cast<std::size_t>(v)] = sprite("machine_needle#" + std::to_string(v), {0.4f, 2});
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
