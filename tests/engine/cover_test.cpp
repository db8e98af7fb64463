// Covered frames (engine.hpp): while something outside the game covers the screen, the game's frame does
// not run at all, its input goes to the cover, and the game goes on from where it stopped afterwards.
#include <gtest/gtest.h>

#include <string>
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

// Part of the screen taken by something outside the game (a banner): the presses it claims, with their
// moves and release, never reach the game; the game's frame runs on as usual; presses beside it do.
TEST(CoverTakes, APressTheCoverClaimsNeverReachesTheGameAndOthersDo) {
    eng::Engine engine;
    eng::Headless h{engine};
    int claimed = 0;
    eng::Cover cover;
    cover.covering = [] { return false; };
    // Claims every press on the top fifth of the screen (y downwards in screen pixels).
    cover.takes = [&](const eng::PointerEvent& e) {
        const bool top = e.screen.y < engine.camera().screenSize.y * 0.2f;
        if (top) ++claimed;
        return top;
    };
    engine.setCover(std::move(cover));
    GameObject& high = engine.world().create("high");
    high.setLocalPosition({0, 4.5f, 0});
    high.add<eng::BoxCollider>(eng::Vec2{2, 1});
    auto& highCounter = high.add<Counter>();
    GameObject& low = engine.world().create("low");
    low.setLocalPosition({0, -2, 0});
    low.add<eng::BoxCollider>(eng::Vec2{2, 2});
    auto& lowCounter = low.add<Counter>();
    h.frames(1);

    // A press on the claimed part, dragged down onto the other object and let go there.
    h.press({0, 4.5f});
    EXPECT_FALSE(engine.input().pointerDown());
    h.moveTo({0, -2});
    h.release();
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(highCounter.presses + highCounter.releases + lowCounter.presses + lowCounter.releases, 0);
    // Beside it the game has its presses, and its frame ran all along.
    h.tap({0, -2});
    EXPECT_EQ(lowCounter.presses, 1);
    EXPECT_EQ(lowCounter.releases, 1);
    EXPECT_GT(highCounter.updates, 3);
}

// The two sound switches: a source switched off plays at volume 0 (a loop playing then starts again at
// its new volume), music and sounds each under their own switch.
TEST(SoundSwitches, SilenceMusicAndSoundsEachUnderTheirOwnSwitch) {
    eng::Engine engine;
    eng::Headless h{engine};
    auto& device = static_cast<eng::RecordingAudioDevice&>(engine.audio());
    GameObject& o = engine.world().create("sources");
    auto& music = o.add<eng::AudioSource>("music", true, true);
    music.music = true;
    GameObject& o2 = engine.world().create("beeps");
    auto& beep = o2.add<eng::AudioSource>("beep");
    h.frames(1);
    ASSERT_FALSE(device.events.empty());
    EXPECT_EQ(device.events.back().volume, 1.0f);

    struct Case {
        bool musicOn, soundsOn;
        float musicVolume, beepVolume;
    };
    for (Case c : {Case{false, true, 0.0f, 1.0f}, Case{true, false, 1.0f, 0.0f},
                   Case{false, false, 0.0f, 0.0f}, Case{true, true, 1.0f, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.musicOn) + std::to_string(c.soundsOn));
        device.events.clear();
        engine.setSoundSwitches(c.musicOn, c.soundsOn);
        EXPECT_EQ(engine.musicOn(), c.musicOn);
        EXPECT_EQ(engine.soundsOn(), c.soundsOn);
        beep.Play();
        float musicVolume = -1, beepVolume = -1;
        for (const auto& e : device.events) {
            if (e.play && e.clip == "music") musicVolume = e.volume;
            if (e.play && e.clip == "beep") beepVolume = e.volume;
        }
        if (musicVolume >= 0) {
            EXPECT_EQ(musicVolume, c.musicVolume);  // restarted when its switch moved
        }
        EXPECT_EQ(beepVolume, c.beepVolume);
        EXPECT_TRUE(music.isPlaying());
    }
}

}  // namespace
