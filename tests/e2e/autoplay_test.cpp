// The whole loop, played by the autoplay through pointer input only: the menu, the nine stages and back
// to the menu, with each ad mode of the simulated networks.
#include "app/autoplay/autoplay.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ad_runtime.hpp"
#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/ui/ui.hpp"
#include "scenes/scenes.hpp"
#include "tests/game/game_fixture.hpp"

namespace {

std::vector<std::string> oneLap() {
    std::vector<std::string> s = {"LoadingScene", "0MainScene"};
    for (int stage = 1; stage <= 10; ++stage) {
        s.push_back("LoadingScene");
        s.push_back(LoadingScene::sceneFor(stage));
    }
    return s;
}

// The game as the headless app runs it, with the autoplay's bot.
struct Autoplayed {
    app::AdRuntime ads;
    eng::Engine engine;
    eng::Headless h{engine};
    autoplay::Bot bot{h};
    int fullScreenAds = 0;
    int tapsUnderAnAd = 0;  // scenes left by a tap while a full-screen ad covered the screen
    // How often the menu's exit dialog and rewarded-video offer panel opened, and whether each was closed
    // again before the menu was left.
    int exitOpenings = 0, offerOpenings = 0;
    bool exitShown = false, offerShown = false;
    int leftWithADialogOpen = 0;

    explicit Autoplayed(const std::string& mode) : ads(mode, true) {
        gametest::freshProcess();
        platform::Log::capture(true);
        ads.attach(engine);
        ads.onAdShown([this](const std::string& what) {
            if (what.find("full-screen") != std::string::npos) ++fullScreenAds;
        });
        bot.screenCovered = [this] { return ads.fullScreenShowing(); };
        scenes::registerAll(engine);
        // The loading screen is opened only by a tap (a next or play button); a player cannot tap under an
        // ad.
        engine.onSceneLoaded([this](const std::string& name) {
            if (name == "LoadingScene" && ads.fullScreenShowing()) ++tapsUnderAnAd;
        });
        engine.addFrameHook([this](double) { watchDialogs(); });
    }
    void watchDialogs() {
        auto shown = [this](const char* name) {
            eng::GameObject* o = engine.world().findIncludingInactive(name);
            return o && o->activeSelf();
        };
        const bool exitNow = shown("ExitPopBg"), offerNow = shown("offerPanel");
        exitOpenings += exitNow && !exitShown ? 1 : 0;
        offerOpenings += offerNow && !offerShown ? 1 : 0;
        if (engine.activeScene() != "0MainScene" && (exitShown || offerShown)) ++leftWithADialogOpen;
        exitShown = exitNow;
        offerShown = offerNow;
    }
    ~Autoplayed() { platform::Log::capture(false); }

    autoplay::RunResult play(int laps = 1) {
        engine.loadSceneNow(scenes::firstScene());
        autoplay::RunSettings settings;
        settings.laps = laps;
        return autoplay::run(bot, settings);
    }
};

struct ModeCase {
    const char* mode;
    int interstitials;  // full-screen ads seen in one lap
    int offerOpenings;  // the offer opens only when a network has a video
};

TEST(Autoplay, PlaysTheMenuTheNineStagesAndBackToTheMenuInEveryAdMode) {
    const ModeCase cases[] = {{"fill", 6, 1}, {"nofill", 0, 0}, {"fail", 0, 0}, {"offline", 0, 0}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        Autoplayed game(c.mode);
        autoplay::RunResult result = game.play();
        ASSERT_TRUE(result.ok) << result.reason;
        EXPECT_EQ(result.scenes, oneLap());
        EXPECT_EQ(game.engine.activeScene(), "0MainScene");
        EXPECT_EQ(game.fullScreenAds, c.interstitials);
        EXPECT_EQ(game.tapsUnderAnAd, 0);
        // The menu's two dialogs, each opened and closed again (no video was watched: the ad count holds).
        EXPECT_EQ(game.exitOpenings, 1);
        EXPECT_EQ(game.offerOpenings, c.offerOpenings);
        EXPECT_EQ(game.leftWithADialogOpen, 0);
        EXPECT_FALSE(game.engine.device().quitRequested());
        // The loading screen asked on the way to 1, 3, 5, 7, 9 and 10 whatever the networks had.
        auto lines = platform::Log::take();
        EXPECT_EQ(gametest::count(lines, LoadingScene::kGoogleInterstitialLine), 5);
        EXPECT_EQ(gametest::count(lines, LoadingScene::kVidloInterstitialLine), 1);
        EXPECT_EQ(game.engine.settings().GetInt("Consent_Accepted"), 1);
        // Every object a script looks up on the way is there when it looks (a miss would be logged in
        // debug builds: a scene built without an object its scripts need, or a misspelt name).
        for (const std::string& line : lines) EXPECT_EQ(line.rfind("lookup: ", 0), std::string::npos) << line;
    }
}

TEST(Autoplay, ASecondPlayThroughStartsWithoutTheNoticeAndKeepsOneAdObject) {
    Autoplayed game("fill");
    std::vector<bool> noticeShown;  // at each visit of the menu
    game.engine.onSceneLoaded([&](const std::string& name) {
        if (name == "0MainScene") noticeShown.push_back(game.engine.world().find("privacyNotice") != nullptr);
    });
    autoplay::RunResult result = game.play(2);
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.laps, 2);
    std::vector<std::string> expected = oneLap();
    std::vector<std::string> second = oneLap();
    expected.insert(expected.end(), second.begin() + 2, second.end());
    EXPECT_EQ(result.scenes, expected);
    EXPECT_EQ(game.fullScreenAds, 12);
    EXPECT_EQ(game.exitOpenings, 2);
    EXPECT_EQ(game.offerOpenings, 2);
    EXPECT_EQ(noticeShown, (std::vector<bool>{true, false, false}));
    int managers = 0;
    for (eng::GameObject* o : game.engine.world().objects())
        if (!o->destroyed() && o->get<AdsManager>()) ++managers;
    EXPECT_EQ(managers, 1);
}

TEST(Autoplay, SaysWhereItIsStuck) {
    Autoplayed game("fill");
    // A stage that offers nothing its player can use: the reason names the scene it is stuck in.
    game.engine.registerScene("3cashRgister", [](eng::Engine& e) {
        auto& next = e.world().create("nextButton");
        next.add<eng::UIButton>(eng::Vec2{1, 1}, eng::ButtonAction{}).interactable = false;
    });
    autoplay::RunResult result = game.play();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.reason.find("3cashRgister"), std::string::npos) << result.reason;
}

app::Options autoplayOptions() {
    app::ParseResult parsed = app::parseOptions({"--headless", "--autoplay"});
    EXPECT_TRUE(parsed.error.empty());
    return parsed.options;
}

TEST(Autoplay, TheHeadlessRunPrintsOneLinePerSceneAndEndsWellAtTheMenu) {
    gametest::freshProcess();
    platform::Log::capture(true);
    testing::internal::CaptureStdout();
    int rc = app::runHeadless(autoplayOptions());
    std::string out = testing::internal::GetCapturedStdout();
    platform::Log::capture(false);
    EXPECT_EQ(rc, 0) << out;
    std::istringstream lines(out);
    std::string line, last;
    int scenes = 0;
    while (std::getline(lines, line)) {
        if (line.find("] scene ") != std::string::npos) ++scenes;
        last = line;
    }
    EXPECT_EQ(scenes, static_cast<int>(oneLap().size()));
    EXPECT_NE(last.find("autoplay done"), std::string::npos) << last;
}

TEST(Autoplay, TheHeadlessRunFailsWithTheReasonWhenItCannotGoOn) {
    gametest::freshProcess();
    platform::Log::capture(true);
    app::Options o = autoplayOptions();
    o.scene = "TestScene";  // no player knows it
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int rc = app::runHeadless(o);
    std::string err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    platform::Log::capture(false);
    EXPECT_NE(rc, 0);
    EXPECT_NE(out.find("no player for scene TestScene"), std::string::npos) << out;
    EXPECT_NE(err.find("no player for scene TestScene"), std::string::npos) << err;
}

}  // namespace
