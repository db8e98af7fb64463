// The loading screen: the bar's timeline, the interstitial at 80 % and the scene table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game_fixture.hpp"

namespace {

using gametest::count;
using gametest::sim::AdKind;
using gametest::sim::CallType;
using gametest::sim::NetworkId;

constexpr const char* kGoogle = LoadingScene::kGoogleInterstitialLine;
constexpr const char* kVidlo = LoadingScene::kVidloInterstitialLine;
constexpr const char* kLoading = LoadingScene::kLoadingLine;

// What the loading screen shows at the end of each frame, seen from a frame hook (it runs after the
// scripts and before a requested scene replaces the loading screen).
struct Frame {
    float fill = 0.0f;
    std::string text;
    bool loadRequested = false;
    std::vector<std::string> lines;
};

struct LoadingScreen : ::testing::Test {
    gametest::Game game;
    std::vector<Frame> frames;

    void SetUp() override {
        game.engine.addFrameHook([this](double) {
            if (game.engine.activeScene() != "LoadingScene") return;
            Frame f;
            if (auto* bar = game.engine.world().find("LoadingBar"))
                f.fill = bar->get<eng::UIImage>()->fillAmount();
            if (auto* t = game.engine.world().find("percentageText")) f.text = t->get<eng::UIText>()->text;
            f.loadRequested = game.engine.loadPending();
            f.lines = platform::Log::take();
            frames.push_back(f);
        });
    }

    // Opens the loading screen for `stage` and runs until it has gone (or 6 s).
    void visit(int stage) {
        frames.clear();
        LoadingScene::SceneNumber = stage;
        game.engine.loadSceneNow("LoadingScene");
        game.h.runUntil([&] { return game.engine.activeScene() != "LoadingScene"; }, 6.0);
    }

    std::vector<std::string> allLines() const {
        std::vector<std::string> out;
        for (const Frame& f : frames) out.insert(out.end(), f.lines.begin(), f.lines.end());
        return out;
    }
    // The index of the first frame that wrote `line`, or -1.
    int frameOfLine(const std::string& line) const {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (count(frames[i].lines, line) > 0) return static_cast<int>(i);
        return -1;
    }
};

struct StageCase {
    int stage;
    const char* scene;
    const char* adLine;  // null: no interstitial on the way to this stage
};

TEST_F(LoadingScreen, EachStageNumberLoadsItsSceneWithTheInterstitialOnlyWhereTheTableHasOne) {
    const StageCase cases[] = {
        {0, "0MainScene", nullptr},    {1, "1CounterScene", kGoogle},   {2, "2shopping", nullptr},
        {3, "3cashRgister", kGoogle},  {4, "4cuttingClothes", nullptr}, {5, "5pressingScene", kGoogle},
        {6, "6cuttingDress", nullptr}, {7, "7stichingDress", kGoogle},  {8, "8button", nullptr},
        {9, "LastScene", kGoogle},     {10, "0MainScene", kVidlo},
    };
    game.startAtMenu();
    for (const StageCase& c : cases) {
        SCOPED_TRACE("stage number " + std::to_string(c.stage));
        game.h.run(2.0);  // the interstitial shown on the visit before has been replaced and has loaded
        ASSERT_TRUE(AdsManager::interstitial && AdsManager::interstitial->isLoaded());
        platform::Log::take();
        game.sims.takeCalls();
        const int loadsBefore = LoadingScene::loadNumber;
        visit(c.stage);
        EXPECT_EQ(game.engine.activeScene(), c.scene);
        std::vector<std::string> lines = allLines();
        EXPECT_EQ(count(lines, kGoogle), c.adLine == kGoogle ? 1 : 0);
        EXPECT_EQ(count(lines, kVidlo), c.adLine == kVidlo ? 1 : 0);
        EXPECT_EQ(count(lines, kLoading), 1);
        EXPECT_EQ(LoadingScene::loadNumber, loadsBefore + 1);
        auto shows =
            gametest::callsOf(game.sims.takeCalls(), NetworkId::First, CallType::Show, AdKind::Interstitial);
        EXPECT_EQ(shows.size(), c.adLine ? 1u : 0u);
        EXPECT_EQ(LoadingScene::SceneNumber, c.stage);  // the stage number keeps its value
    }
}

TEST_F(LoadingScreen, AsksAtEightyPercentAndLoadsOneFrameAfterTheBarIsFull) {
    game.startAtMenu();
    platform::Log::take();
    visit(5);
    ASSERT_FALSE(frames.empty());
    EXPECT_FLOAT_EQ(frames.front().fill, 0.3f / 60.0f);  // a fresh visit starts from an empty bar

    const int ad = frameOfLine(kGoogle);
    ASSERT_GT(ad, 0);
    EXPECT_GE(frames[ad].fill * 100.0f, 80.0f);
    EXPECT_LT(frames[ad - 1].fill * 100.0f, 80.0f);
    EXPECT_EQ(frames[ad].text, "80");
    EXPECT_NEAR(0.3 * (ad + 1) / 60.0, 0.8, 0.006);  // about 2.67 s in

    int full = -1;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].fill >= 1.0f) {
            full = static_cast<int>(i);
            break;
        }
    ASSERT_GE(full, 0);
    EXPECT_FLOAT_EQ(frames[full].fill, 1.0f);  // stops at exactly 1
    EXPECT_EQ(frames[full].text, "100");
    EXPECT_FALSE(frames[full].loadRequested);
    EXPECT_EQ(frameOfLine(kLoading), full + 1);
    ASSERT_EQ(static_cast<int>(frames.size()), full + 2);  // the scene is replaced at the end of that frame
    EXPECT_TRUE(frames[full + 1].loadRequested);
    EXPECT_EQ(frames[full + 1].text, "100");
    EXPECT_EQ(game.engine.activeScene(), "5pressingScene");
}

TEST_F(LoadingScreen, OneLongFrameFillsTheBarAtOnce) {
    game.startAtMenu();
    platform::Log::take();
    frames.clear();
    LoadingScene::SceneNumber = 10;
    game.engine.loadSceneNow("LoadingScene");
    game.h.frameOf(4.0);  // starts the script and fills the whole bar
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FLOAT_EQ(frames[0].fill, 1.0f);
    EXPECT_EQ(frames[0].text, "100");
    EXPECT_EQ(count(frames[0].lines, kVidlo), 1);
    game.h.frames(1);
    EXPECT_EQ(game.engine.activeScene(), "0MainScene");
}

TEST_F(LoadingScreen, AStageNumberOutsideTheTableLoadsNothingAndStaysFull) {
    for (int stage : {11, -1}) {
        SCOPED_TRACE(stage);
        const int loadsBefore = LoadingScene::loadNumber;
        visit(stage);
        game.h.run(2.0);
        EXPECT_EQ(game.engine.activeScene(), "LoadingScene");
        std::vector<std::string> lines = allLines();
        EXPECT_EQ(count(lines, kLoading), 1);
        EXPECT_EQ(count(lines, kGoogle) + count(lines, kVidlo), 0);
        EXPECT_EQ(LoadingScene::loadNumber, loadsBefore + 1);
        EXPECT_EQ(frames.back().text, "100");
        EXPECT_FLOAT_EQ(frames.back().fill, 1.0f);
    }
}

TEST_F(LoadingScreen, EveryVisitStartsAfreshAndAsksAgain) {
    game.startAtMenu();
    visit(1);
    ASSERT_EQ(game.engine.activeScene(), "1CounterScene");
    game.h.run(2.0);
    visit(1);
    EXPECT_EQ(game.engine.activeScene(), "1CounterScene");
    EXPECT_FLOAT_EQ(frames.front().fill, 0.3f / 60.0f);
    EXPECT_EQ(count(allLines(), kGoogle), 1);
}

TEST_F(LoadingScreen, WithoutAnAdObjectTheRequestIsIgnoredAndTheStageStillLoads) {
    // A loading screen opened before the menu ever woke the ad object.
    visit(3);
    EXPECT_EQ(count(allLines(), kGoogle), 1);
    EXPECT_EQ(game.engine.activeScene(), "3cashRgister");
    EXPECT_TRUE(game.sims.showing().empty() || gametest::showingOf(game.sims, AdKind::Interstitial).empty());
}

TEST_F(LoadingScreen, ShowsNothingWhenTheFirstNetworkHasNoInterstitialAndDoesNotFallBack) {
    gametest::sim::Behaviour nofill;
    nofill.outcome = gametest::sim::Outcome::NoFill;
    game.sims.setBehaviour(NetworkId::First, nofill);
    game.startAtMenu();  // the second network and the video network have theirs ready
    game.h.run(2.0);
    ASSERT_TRUE(AdsManager::instance && AdsManager::instance->isLoaded);
    game.sims.takeCalls();
    visit(7);
    EXPECT_EQ(count(allLines(), kGoogle), 1);
    for (const auto& call : game.sims.takeCalls()) EXPECT_NE(call.type, CallType::Show) << describe(call);
    EXPECT_TRUE(gametest::showingOf(game.sims, AdKind::Interstitial).empty());
    EXPECT_TRUE(gametest::showingOf(game.sims, AdKind::Video).empty());
    EXPECT_EQ(game.engine.activeScene(), "7stichingDress");
}

}  // namespace
