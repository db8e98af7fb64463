// A game that asks to quit (the exit dialog's "yes") ends a headless run at once, successfully: the plain
// run of frames and the autoplay alike.
#include <gtest/gtest.h>

#include <string>

#include "app/game_setup.hpp"
#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/ui/ui.hpp"
#include "tests/game/game_fixture.hpp"

namespace {

app::Options options(std::vector<std::string> args) {
    app::ParseResult parsed = app::parseOptions(args);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    return parsed.options;
}

// What the run printed, and its exit code.
struct Ran {
    int rc = -1;
    std::string out;
};

Ran play(app::GameSetup& game, const app::Options& o) {
    testing::internal::CaptureStdout();
    Ran r;
    r.rc = app::playHeadless(game, o);
    r.out = testing::internal::GetCapturedStdout();
    return r;
}

struct HeadlessQuit : ::testing::Test {
    void SetUp() override {
        gametest::freshProcess();
        platform::Log::capture(true);
    }
    void TearDown() override { platform::Log::capture(false); }
};

TEST_F(HeadlessQuit, TheExitDialogsYesEndsTheRunInTheFrameItIsTappedWithExitCodeZero) {
    app::Options o = options({"--headless", "--scene", "0MainScene", "--seconds", "60"});
    app::GameSetup game(o, app::GameSetup::Store::Memory);
    eng::Engine& e = game.engine();
    e.settings().SetInt("Consent_Accepted", 1);
    // A player's hand, between frames as a window's events come: the back key once the menu has come to
    // life, then a tap on "yes".
    int step = 0;
    std::uint64_t quitFrame = 0;
    e.addFrameHook([&](double) {
        if (e.device().quitRequested() && quitFrame == 0) quitFrame = e.frameCount();
        if (step == 0 && e.time() > 3.0) {
            e.input().setBackKey(true);
            step = 1;
        } else if (eng::GameObject* yes = e.world().find("YesButton"); yes && step == 1) {
            e.input().setBackKey(false);
            eng::Rect r = yes->get<eng::UIButton>()->worldBounds();
            eng::Vec2 at = e.camera().worldToScreen({(r.minX + r.maxX) / 2, (r.minY + r.maxY) / 2});
            e.input().push({eng::PointerEvent::Kind::Down, at});
            e.input().push({eng::PointerEvent::Kind::Up, at});
            step = 2;
        }
    });
    Ran r = play(game, o);
    EXPECT_EQ(r.rc, 0) << r.out;
    ASSERT_TRUE(e.device().quitRequested());
    EXPECT_EQ(e.frameCount(), quitFrame);  // no frame after the one that quit
    EXPECT_LT(e.time(), 3.2);
    EXPECT_NE(r.out.find("the game quit"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("stopped after"), std::string::npos) << r.out;
}

// A stand-in order counter that quits half a second after it starts.
class QuitsSoon : public eng::Behaviour {
  public:
    QuitsSoon() {
        bind("quit", [] { eng::Engine::current().device().requestQuit(); });
    }
    void Start() override { Invoke("quit", 0.5); }
};

TEST_F(HeadlessQuit, TheAutoplayStopsWhenTheGameQuitsAndTheRunEndsWell) {
    app::Options o = options({"--headless", "--autoplay"});
    app::GameSetup game(o, app::GameSetup::Store::Memory);
    eng::Engine& e = game.engine();
    e.registerScene("1CounterScene", [](eng::Engine& en) { en.world().create("quitter").add<QuitsSoon>(); });
    double counterAt = -1.0;
    e.onSceneLoaded([&](const std::string& name) {
        if (name == "1CounterScene") counterAt = e.time();
    });
    Ran r = play(game, o);
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(e.activeScene(), "1CounterScene");
    ASSERT_GE(counterAt, 0.0);
    // The counter's player waited for its customer; it stopped with the game, not after its own time-out.
    EXPECT_NEAR(e.time(), counterAt + 0.5, 0.1);
    EXPECT_NE(r.out.find("the game quit"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("stuck"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("autoplay done"), std::string::npos) << r.out;
}

}  // namespace
