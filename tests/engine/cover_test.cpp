// Covered frames (engine.hpp): while something outside the game covers the screen, the game's frame does
// not run at all, its input goes to the cover, and the game goes on from where it stopped afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/headless/headless.hpp"

namespace {

using eng::GameObject;

class Counter : public eng::Behaviour {
  public:
    int updates = 0, presses = 0, releases = 0, routineSteps = 0, delayed = 0;
    bool backSeen = false;
    void Awake() override {
        bind("later", [this] { ++delayed; });
    }
    void Start() override {
        StartCoroutine(tick());
        Invoke("later", 1.0);
    }
    void Update() override {
        ++updates;
        backSeen = backSeen || eng::Engine::current().input().backKey();
    }
    void OnMouseDown() override { ++presses; }
    void OnMouseUp() override { ++releases; }
    eng::Routine tick() {
        for (;;) {
            co_await eng::Wait(0.5);
            ++routineSteps;
        }
    }
};

struct CoverFixture : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};
    bool covering = false;
    int coverPresses = 0, coverBacks = 0;
    double hookTime = 0.0;
    GameObject* obj = nullptr;
    Counter* counter = nullptr;

    void SetUp() override {
        engine.registerScene("next", [](eng::Engine&) {});
        engine.addFrameHook([this](double dt) { hookTime += dt; });
        eng::Cover cover;
        cover.covering = [this] { return covering; };
        cover.pointer = [this](const eng::PointerEvent& e) {
            if (e.kind == eng::PointerEvent::Kind::Down) ++coverPresses;
        };
        cover.back = [this] { ++coverBacks; };
        engine.setCover(std::move(cover));
        obj = &engine.world().create("thing");
        obj->add<eng::BoxCollider>(eng::Vec2{2, 2});
        counter = &obj->add<Counter>();
        h.frames(1);
    }
};

TEST_F(CoverFixture, TheGamesClockRoutinesTweensAndLoadsStandStillWhileCovered) {
    eng::Tween::Move(*obj).x(5).time(2.0).ease(eng::Ease::linear);
    h.run(0.6);
    const double time = engine.time();
    const int updates = counter->updates, steps = counter->routineSteps;
    const float x = obj->position().x;
    ASSERT_EQ(steps, 1);
    engine.loadScene("next");
    covering = true;
    const double hookBefore = hookTime;
    h.run(3.0);
    EXPECT_TRUE(engine.covered());
    EXPECT_EQ(engine.time(), time);
    EXPECT_EQ(counter->updates, updates);
    EXPECT_EQ(counter->routineSteps, steps);
    EXPECT_EQ(counter->delayed, 0);
    EXPECT_EQ(obj->position().x, x);
    EXPECT_EQ(engine.activeScene(), "");  // the load waits
    EXPECT_NEAR(hookTime - hookBefore, 3.0, 1e-9) << "services outside the game keep the real time";

    // Uncovered, everything goes on from the frame where it stopped.
    covering = false;
    h.frames(1);
    EXPECT_EQ(engine.activeScene(), "next");
}

TEST_F(CoverFixture, PointerAndBackGoToTheCoverAndNeverReachTheGame) {
    h.press({0, 0});  // the game takes a press, then the cover comes
    ASSERT_EQ(counter->presses, 1);
    covering = true;
    h.release();
    h.tap({0, 0});
    EXPECT_EQ(counter->presses, 1);
    EXPECT_EQ(counter->releases, 0);
    EXPECT_EQ(coverPresses, 1);

    // A back press closes the cover (here: the cover goes) and the game never sees that press, even
    // while the key is still held afterwards.
    h.holdBack(true);
    h.frames(1);
    EXPECT_EQ(coverBacks, 1);
    covering = false;
    h.frames(30);
    EXPECT_FALSE(counter->backSeen);
    EXPECT_EQ(counter->releases, 1) << "the release of the game's own press comes after the cover";
    h.holdBack(false);
    h.frames(1);
    h.holdBack(true);
    h.frames(1);
    EXPECT_TRUE(counter->backSeen) << "a new press after the cover is the game's";
    EXPECT_EQ(coverBacks, 1);
}

TEST_F(CoverFixture, ABackKeyHeldFromBeforeTheCoverDoesNotCloseIt) {
    h.holdBack(true);
    h.frames(1);
    covering = true;
    h.frames(10);
    EXPECT_EQ(coverBacks, 0);
}

}  // namespace
