// The main menu: its timeline, the music kept across loads, the privacy notice and the links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/media/audio.hpp"
#include "engine/tween/tween.hpp"
#include "game/frontend/links.hpp"
#include "game_fixture.hpp"

namespace {

using namespace gametest;
using sim::AdKind;
using sim::CallType;
using sim::NetworkId;

constexpr double kFrame = 1.0 / 60.0;

struct MainMenu : ::testing::Test {
    Game game;
    std::vector<double> bannerCreates;  // when the first network was asked for a banner

    void SetUp() override {
        game.engine.addFrameHook([this](double) {
            for (const sim::AdCall& c : game.sims.takeCalls())
                if (c.network == NetworkId::First && c.type == CallType::Create && c.kind == AdKind::Banner)
                    bannerCreates.push_back(game.engine.time());
        });
    }

    void open(bool consentGiven) {
        game.engine.settings().SetInt("Consent_Accepted", consentGiven ? 1 : 0);
        game.engine.loadSceneNow("0MainScene");
    }
    void runTo(double t) { game.h.run(t - game.engine.time()); }
    eng::GameObject& object(const char* name) {
        eng::GameObject* o = game.engine.world().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
};

TEST_F(MainMenu,
       WakesTheAdsAndBouncesTheButtonsInAtPointThreeAsksForABannerAtTwoPointThreeAndPulsesAtFourPointThree) {
    open(true);
    const eng::Vec3 rateStart = object("RateUs").position();
    const eng::Vec3 moreStart = object("MoreGames").position();

    runTo(0.29);
    EXPECT_EQ(VelqorAds::instance, nullptr);
    EXPECT_EQ(object("RateUs").position(), rateStart);

    runTo(0.3 + 3 * kFrame);
    EXPECT_NE(VelqorAds::instance, nullptr);
    for (const char* name : {"RateUs", "MoreGames"})
        EXPECT_TRUE(eng::Tween::IsTweening(object(name))) << name;

    // At speed 2 the 4.14 units up take 2.07 s: in place by 2.4 s, x and z unchanged.
    runTo(2.45);
    for (auto [name, start] : {std::pair{"RateUs", rateStart}, std::pair{"MoreGames", moreStart}}) {
        eng::Vec3 p = object(name).position();
        EXPECT_FLOAT_EQ(p.y, -2.36f) << name;
        EXPECT_FLOAT_EQ(p.x, start.x) << name;
        EXPECT_FLOAT_EQ(p.z, start.z) << name;
    }
    // The banner loaded in advance by the manager, then the menu's own request 2 s after the wake-up.
    ASSERT_EQ(bannerCreates.size(), 2u);
    EXPECT_NEAR(bannerCreates[0], 0.3, 3 * kFrame);
    EXPECT_NEAR(bannerCreates[1], 2.3, 3 * kFrame);
    game.h.run(0.6);
    auto banner = showingOf(game.sims, AdKind::Banner);
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0].position, sim::ScreenPosition::TopLeft);

    runTo(4.27);
    EXPECT_EQ(object("RateUs").localScale(), (eng::Vec3{1, 1, 1}));
    float biggest = 1.0f, smallestAfterPeak = 2.0f;
    double firstGrowth = 0.0;
    while (game.engine.time() < 5.5) {
        game.h.frames(1);
        const eng::Vec3 s = object("MoreGames").localScale();
        if (s.x > 1.0f && firstGrowth == 0.0) firstGrowth = game.engine.time();
        EXPECT_FLOAT_EQ(s.x, s.y);
        EXPECT_FLOAT_EQ(s.z, 1.0f);
        EXPECT_EQ(object("RateUs").localScale(), s);
        if (s.x > biggest) biggest = s.x;
        if (biggest > 1.14f) smallestAfterPeak = std::min(smallestAfterPeak, s.x);
    }
    EXPECT_NEAR(firstGrowth, 4.3, 4 * kFrame);  // the scale tween moves from the frame after it was made
    EXPECT_NEAR(biggest, 1.15f, 0.01f);
    EXPECT_NEAR(smallestAfterPeak, 1.0f, 0.01f);  // grows and shrinks back: ping-pong
    EXPECT_EQ(bannerCreates.size(), 2u);
}

TEST_F(MainMenu, KeepsTheMusicPlayingAcrossSceneLoads) {
    open(true);
    runTo(0.5);
    eng::GameObject& music = object("bgsound");
    EXPECT_TRUE(music.kept());
    game.engine.loadSceneNow("LoadingScene");
    game.engine.loadSceneNow("3cashRgister");
    eng::GameObject* still = game.engine.world().find("bgsound");
    ASSERT_EQ(still, &music);
    auto* source = music.get<eng::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playCount(), 1);

    // The showcase hands it back to its own scene only when the customer takes the dress (its own
    // tests cover that hand-over); until then the music plays on there too.
    game.engine.loadSceneNow("LastScene");
    game.h.frames(1);
    EXPECT_EQ(game.engine.world().find("bgsound"), &music);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MainMenu, ThePrivacyNoticeIsShownUntilAcceptedAndHoldsTheMenuBackMeanwhile) {
    open(false);
    runTo(2.6);
    ASSERT_NE(game.engine.world().find("privacyNotice"), nullptr);
    ASSERT_TRUE(game.h.tapButton("playButton"));  // the notice's backdrop takes the tap
    EXPECT_EQ(game.engine.activeScene(), "0MainScene");
    EXPECT_EQ(LoadingScene::SceneNumber, 0);
    const std::size_t requestsBefore = bannerCreates.size();

    ASSERT_TRUE(game.h.tapButton("acceptButton"));
    EXPECT_EQ(game.engine.settings().GetInt("Consent_Accepted"), 1);
    EXPECT_EQ(game.engine.world().find("privacyNotice"), nullptr);
    // Accepting runs the menu's wake-up once more: another banner request 2 s later.
    game.h.run(2.1);
    EXPECT_EQ(bannerCreates.size(), requestsBefore + 1);

    ASSERT_TRUE(game.h.tapButton("playButton"));
    EXPECT_EQ(LoadingScene::SceneNumber, 1);

    // The next visit has no notice; a player who had not accepted gets it again, and accepting stores 1.
    game.engine.loadSceneNow("0MainScene");
    EXPECT_EQ(game.engine.world().find("privacyNotice"), nullptr);
    game.engine.settings().SetInt("Consent_Accepted", 0);
    game.engine.loadSceneNow("0MainScene");
    game.h.frames(1);
    ASSERT_TRUE(game.h.tapButton("acceptButton"));
    EXPECT_EQ(game.engine.settings().GetInt("Consent_Accepted"), 1);
}

TEST_F(MainMenu, EachLinkOpensItsPage) {
    open(true);
    runTo(2.5);
    for (const char* button : {"RateUs", "MoreGames", "PrivacyPolicy"}) ASSERT_TRUE(game.h.tapButton(button));
    game.engine.settings().SetInt("Consent_Accepted", 0);
    game.engine.loadSceneNow("0MainScene");
    game.h.frames(1);
    ASSERT_TRUE(game.h.tapButton("privacyLinkButton"));
    EXPECT_EQ(game.engine.device().openedUrls(),
              (std::vector<std::string>{links::kStorePage, links::kMakerGamesPage, links::kPrivacyPolicy,
                                        links::kPrivacyPolicy}));
    for (const std::string& url : game.engine.device().openedUrls()) EXPECT_EQ(url.rfind("https://", 0), 0u);
}

TEST_F(MainMenu, ComingBackAtTheEndOfAPlayThroughRunsTheSameSequence) {
    open(true);
    runTo(3.0);
    LoadingScene::SceneNumber = 10;
    game.engine.loadSceneNow("LoadingScene");
    ASSERT_TRUE(game.runUntilScene("0MainScene", 4.0));
    const double back = game.engine.time();
    bannerCreates.clear();
    const eng::Vec3 start = object("RateUs").position();
    game.h.run(0.25);
    EXPECT_EQ(object("RateUs").position(), start);
    game.h.run(0.1);
    EXPECT_TRUE(eng::Tween::IsTweening(object("RateUs")));
    game.h.run(2.2);
    EXPECT_FLOAT_EQ(object("RateUs").position().y, -2.36f);
    ASSERT_EQ(bannerCreates.size(), 1u);
    EXPECT_NEAR(bannerCreates[0] - back, 2.3, 3 * kFrame);
}

}  // namespace

namespace {

// Play answers the finger at once: pressed, it shrinks and plays the buttons' sound; slid off and let go,
// it is its size again and nothing happens; pressed and let go on it, it sounds again and leads on.
TEST_F(MainMenu, PlayLooksPressedAndSoundsAsItIsTouched) {
    open(true);
    runTo(3.0);
    eng::GameObject& play = object("playButton");
    auto* sound = play.get<eng::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip, "button");
    const int before = sound->playCount();
    // Near its edge, where a small finger lands as often as in the middle.
    const eng::Vec2 edge{play.position().x + 1.0f, play.position().y - 1.0f};
    game.h.press(edge);
    EXPECT_LT(play.localScale().x, 1.0f);
    EXPECT_EQ(sound->playCount() - before, 1);
    game.h.frames(2);
    game.h.dragTo({-6.0f, 3.0f}, 0.2);
    game.h.release();
    game.h.frames(1);
    EXPECT_FLOAT_EQ(play.localScale().x, 1.0f);
    EXPECT_EQ(LoadingScene::SceneNumber, 0);
    game.h.press(edge);
    EXPECT_EQ(sound->playCount() - before, 2);
    game.h.release();  // the menu goes
    EXPECT_EQ(LoadingScene::SceneNumber, 1);
}

}  // namespace
