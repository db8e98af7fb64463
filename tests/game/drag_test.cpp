/*
 * Picks up, drags and drops a box in a headless engine, then checks where it ends, which events it
 * raises and which effects it starts and stops in the scene. Two fixtures build a small scene in
 * code, load it and run one frame before any pointer input. The first serves the tests of
 * movement, events, the cart catcher and the sewing machine. The second reads hints, sounds,
 * particles and animator into one snapshot, compared with a table row while the object is held and
 * again after release. Name and tag select the effects, so tests set them between loading and
 * pressing.
 */
#include "game/input/Drag.hpp"

#include <gtest/gtest.h>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "game/flow/GameManager.hpp"
#include "game/stages/tailoring/PressingScene.hpp"

namespace {

// A scene with one draggable box and, optionally, the sewing machine's parts.
struct DragFixture : ::testing::Test {
    eng::Engine engine;
    // Must stay declared after engine: members are built in declaration order, and this one takes
    // a reference to the engine.
    eng::Headless h{engine};
    // Null until the scene builder runs inside loadSceneNow; the world owns the object, so the
    // pointer is good only while that scene is loaded.
    eng::GameObject* item = nullptr;

    void SetUp() override {
        // The game state is one instance shared by the whole process, so values left by an earlier
        // test must be cleared before the scene is built.
        GameManager::resetForTests();
        engine.registerScene("t", [this](eng::Engine& e) {
            auto& w = e.world();
            auto& o = w.create("item");
            // Off the origin and with a depth of 2, so that a drag or a release that loses z, or
            // returns to zero, fails the position checks.
            o.setLocalPosition({1, 1, 2});
            o.add<eng::SpriteRenderer>(eng::Sprite{"x", {1, 1}});
            o.add<eng::BoxCollider>(eng::Vec2{2, 2});
            o.add<Drag>();
            item = &o;
            auto& cart = w.create("objectCollider");
            cart.add<eng::BoxCollider>(eng::Vec2{1, 1}, true).setEnabled(false);
            cart.setLocalPosition({-5, -3, 0});
            for (const char* part : {"needle", "thread_dori", "wheel", "machineThread"}) w.create(part);
            w.find("needle")->setLocalPosition({0, -1.4f, 0});
            // A rest angle other than zero, so that putting every part back to 0 on release would
            // not pass the sewing machine test.
            w.find("machineThread")->setLocalEulerAngles({0, 0, 3});
            w.create("stitching_sound").add<eng::AudioSource>("sewing", true);
        });
        engine.loadSceneNow("t");
        h.frames(1);
    }
};

TEST_F(DragFixture, PickUpAndReleaseWithoutMovingKeepsThePosition) {
    // The press lands half a unit off the centre (1, 1), so taking the home position from the
    // pointer instead of the object would show here.
    h.press({1.5f, 1.5f});
    h.release();
    EXPECT_EQ(item->position(), (eng::Vec3{1, 1, 2}));
}

TEST_F(DragFixture, GrabPointStaysUnderTheFingerAndReleaseReturnsIncludingZ) {
    // The box spans 0 to 2 on both axes, so this is inside it, 0.9 right of and 0.8 below the
    // centre. The pointer then travels (3, -3), which carries the centre from (1, 1) to (4, -2); a
    // centre snapped to the finger would end at (4.9, -2.8).
    h.press({1.9f, 0.2f});  // near the corner
    h.dragTo({4.9f, -2.8f}, 0.5);
    EXPECT_NEAR(item->position().x, 4.0f, 1e-4);
    EXPECT_NEAR(item->position().y, -2.0f, 1e-4);
    EXPECT_FLOAT_EQ(item->position().z, 2.0f);
    h.release();
    EXPECT_EQ(item->position(), (eng::Vec3{1, 1, 2}));
    // It can be picked up again.
    h.press({1.0f, 1.0f});
    h.dragTo({0.0f, 1.0f}, 0.1);
    EXPECT_NEAR(item->position().x, 0.0f, 1e-4);
}

TEST_F(DragFixture, DestroyedMidDragStaysWhereItIs) {
    h.press({1, 1});
    h.dragTo({3, 3}, 0.2);
    // Only the component goes, not the object. The box has reached (3, 3) by now; the later move
    // to x = 5 must not pull it along, and the release must not send it home to (1, 1).
    eng::Destroy(item->get<Drag>());
    h.dragTo({5, 3}, 0.2);
    h.release();
    EXPECT_NEAR(item->position().x, 3.0f, 1e-4);
    EXPECT_NEAR(item->position().y, 3.0f, 1e-4);
}

TEST_F(DragFixture, ThingsEnableTheCartCatcherOnlyWhileHeld) {
    item->tag = "things";
    // The fixture creates this collider disabled, so finding it enabled after the press means the
    // pick-up switched it on.
    auto* catcher = engine.world().find("objectCollider")->get<eng::BoxCollider>();
    h.press({1, 1});
    EXPECT_TRUE(catcher->enabled());
    h.release();
    EXPECT_FALSE(catcher->enabled());
}

TEST_F(DragFixture, DressRunsTheSewingMachineAndRestsItOnRelease) {
    item->tag = "dress";
    auto* sound = engine.world().find("stitching_sound")->get<eng::AudioSource>();
    h.press({1, 1});
    // Gives the animation time to take the needle below its rest height of -1.4, which a check
    // right at the press could miss.
    h.frames(10);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(eng::Tween::IsTweening(*engine.world().find("wheel")));
    EXPECT_LT(engine.world().find("needle")->localPosition().y, -1.4f);
    h.release();
    h.frames(1);
    EXPECT_FALSE(sound->isPlaying());
    // The rest pose is the one the fixture set up: needle at -1.4, thread and wheel at 0, machine
    // thread at 3 degrees.
    EXPECT_FLOAT_EQ(engine.world().find("needle")->localPosition().y, -1.4f);
    EXPECT_FLOAT_EQ(engine.world().find("thread_dori")->eulerAngles().y, 0.0f);
    EXPECT_FLOAT_EQ(engine.world().find("wheel")->eulerAngles().z, 0.0f);
    EXPECT_FLOAT_EQ(engine.world().find("machineThread")->eulerAngles().z, 3.0f);
}

// The events: down at pick-up, move per drag step, up at release while the object is still where it was
// dropped; a removed handler is skipped.
TEST_F(DragFixture, EventsAreRaisedInOrderAndUpSeesTheDropPoint) {
    // Fetched after loading, since the handlers must be attached to the component of the live
    // scene.
    Drag& drag = *item->get<Drag>();
    std::vector<std::string> seen;
    eng::Vec3 atUp{};
    drag.ActionDownEvent.add([&] { seen.push_back("down"); });
    drag.ActionMoveEvent.add([&] { seen.push_back("move"); });
    drag.ActionUpEvent.add([&] {
        seen.push_back("up");
        // Has to be read inside the handler: once release returns, the object is back home and the
        // drop point is lost.
        atUp = item->position();
    });
    const int removed = drag.ActionUpEvent.add([&] { seen.push_back("removed"); });
    drag.ActionUpEvent.remove(removed);
    // Pressing the exact centre makes the object follow the pointer without an offset, so the last
    // move to (3, 2) is also the expected drop point.
    h.press({1, 1});
    h.moveTo({2, 1});
    h.moveTo({3, 2});
    h.release();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "move", "move", "up"}));
    EXPECT_NEAR(atUp.x, 3.0f, 1e-4);
    EXPECT_NEAR(atUp.y, 2.0f, 1e-4);
    EXPECT_EQ(item->position(), (eng::Vec3{1, 1, 2}));
}

// The tool rows of the effect table, each against every effect, so that a row firing for the wrong
// object shows too.
struct Effects {
    // The defaults describe the scene before any press: only the first hint hand is visible. A row
    // therefore sets just what differs, and Effects{} means that nothing happened or everything
    // stopped.
    bool handInchitap = true, hand1 = false, hand1Collider = false;
    int clicks = 0;
    bool animator = false, spray = false, spraySound = false, steam = false, ironSound = false;
    // Compares every field, so an effect that starts for the wrong tool fails the row even though
    // the row never mentions it.
    friend bool operator==(const Effects&, const Effects&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Effects& e) {
        return os << "hand-inchitap " << e.handInchitap << ", hand (1) " << e.hand1 << "/" << e.hand1Collider
                  << ", clicks " << e.clicks << ", animator " << e.animator << ", spray " << e.spray << "/"
                  << e.spraySound << ", steam " << e.steam << "/" << e.ironSound;
    }
};

struct DragEffects : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};
    eng::GameObject* tool = nullptr;

    void SetUp() override {
        GameManager::resetForTests();
        engine.registerScene("t", [this](eng::Engine& e) {
            auto& w = e.world();
            auto& o = w.create("tool");
            o.add<eng::SpriteRenderer>(eng::Sprite{"x", {1, 1}});
            o.add<eng::BoxCollider>(eng::Vec2{2, 2});
            // Starts disabled, so that an enabled animator in the snapshot is the work of the
            // drag.
            o.add<eng::Animator>().setEnabled(false);
            o.add<Drag>();
            // A child of the tool, unlike the spray, which is a separate object handed to the
            // pressing scene by pointer.
            w.create("steam", &o).add<eng::ParticleSystem>();
            tool = &o;
            w.create("hand-inchitap").add<eng::SpriteRenderer>(eng::Sprite{"hand_hint", {1, 1}});
            auto& hand = w.create("hand (1)");
            hand.setLocalPosition({-5, 3, 0});
            hand.add<eng::SpriteRenderer>(eng::Sprite{"hand_hint", {1, 1}}).setEnabled(false);
            hand.add<eng::BoxCollider>(eng::Vec2{1, 1}).setEnabled(false);
            w.create("btnclick").add<eng::AudioSource>("click");
            w.create("spray_sound").add<eng::AudioSource>("spray", true);
            w.create("iron_sound").add<eng::AudioSource>("iron", true);
            auto& pressing = w.create("pressing");
            pressing.add<PressingScene>().showrParticle = &w.create("spray").add<eng::ParticleSystem>();
        });
        engine.loadSceneNow("t");
        h.frames(1);
    }
    bool playing(const char* sound) const {
        // The name must belong to an object with an audio source in this fixture; the lookups are
        // not checked for null.
        return engine.world().find(sound)->get<eng::AudioSource>()->isPlaying();
    }
    Effects now() const {
        const eng::World& w = engine.world();
        Effects e;
        e.handInchitap = w.find("hand-inchitap")->get<eng::SpriteRenderer>()->enabled();
        e.hand1 = w.find("hand (1)")->get<eng::SpriteRenderer>()->enabled();
        e.hand1Collider = w.find("hand (1)")->get<eng::BoxCollider>()->enabled();
        // A running total rather than a state: it stays at 1 after release, which is why the click
        // rows expect the same held and released.
        e.clicks = w.find("btnclick")->get<eng::AudioSource>()->playCount();
        // Reached through the pointer because the test renames the object, so a lookup by its
        // first name would fail.
        e.animator = tool->get<eng::Animator>()->enabled();
        e.spray = w.find("spray")->get<eng::ParticleSystem>()->isPlaying();
        e.spraySound = playing("spray_sound");
        e.steam = w.find("steam")->get<eng::ParticleSystem>()->isPlaying();
        e.ironSound = playing("iron_sound");
        return e;
    }
};

TEST_F(DragEffects, ToolRowsStartAndStopTheirEffects) {
    Effects inchitap;  // the tape's hint moves on to where it is laid, and stays there
    inchitap.handInchitap = false, inchitap.hand1 = inchitap.hand1Collider = true, inchitap.clicks = 1;
    Effects click;
    click.clicks = 1;
    Effects shower;
    shower.animator = shower.spray = shower.spraySound = true;
    Effects iron;
    iron.steam = iron.ironSound = true;
    struct Case {
        const char* name;
        const char* tag;
        Effects held, released;
    };
    const Case cases[] = {
        {"tape", "inchitap", inchitap, inchitap},
        {"SissorMain", "", click, click},
        {"scissors (3)", "SissorMain", click, click},
        {"SissorMain", "SissorMain", click, click},  // one click, not two
        {"shower (4)", "shower", shower, Effects{}},
        {"Main_iron", "", iron, Effects{}},
        {"iron (4)", "things", Effects{}, Effects{}},  // an iron from the shop is not the pressing iron
        {"tool", "", Effects{}, Effects{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.tag);
        // Reloads the scene for each row, so play counts and moved hints do not carry over, and
        // points tool at the new object.
        SetUp();
        // Set after the first frame has run, so the rows hold only if the drag reads name and tag
        // later than scene start.
        tool->name = c.name;
        tool->tag = c.tag;
        h.press({0, 0});
        h.frames(3);
        EXPECT_EQ(now(), c.held);
        h.release();
        h.frames(1);
        EXPECT_EQ(now(), c.released);
    }
}

}  // namespace
