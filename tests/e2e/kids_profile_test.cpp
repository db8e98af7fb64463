// Whole games in the children's-store profile, in every ad mode: every ad request of every network is
// child-directed, none comes before the privacy notice is accepted, nothing leaves the game (no web address
// opened, no ad click) without a passed gate, interstitials come only after the first stage and at least
// the profile's interval apart; and a tap on a banner is the banner's, in both profiles.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/ads/VelqorAds.hpp"
#include "game/flow/LoadingScene.hpp"
#include "scenes/profile.hpp"
#include "tests/e2e/reliability_support.hpp"
#include "tests/game/kids_fixture.hpp"

namespace {

using namespace reliability;
using gametest::ProfileScope;
using sim::AdKind;
using sim::CallType;
using sim::NetworkId;

// A call the network can serve only as child-directed: every load of the first and second networks, the
// second network's creations and shows, the video network's start-up and shows.
bool isRequest(const sim::AdCall& c) {
    switch (c.network) {
        case NetworkId::First:
            return c.type == CallType::Load;
        case NetworkId::Second:
            return c.type == CallType::Create || c.type == CallType::Load || c.type == CallType::Show;
        case NetworkId::Video:
            return c.type == CallType::Initialize || c.type == CallType::Show;
    }
    return false;
}

bool isInterstitialShow(const sim::AdCall& c) {
    return c.type == CallType::Show && (c.kind == AdKind::Interstitial || c.kind == AdKind::Video);
}

struct Watched {
    long calls = 0;
    long requests = 0;
    std::vector<std::string> faults;
    std::vector<double> interstitials;  // game time of each interstitial or video shown
    std::vector<int> interstitialStages;
    long clicks = 0;
};

// Watches every call the game makes of the networks, frame by frame.
void watch(WholeGame& game, Watched& w) {
    game.engine.addFrameHook([&game, &w](double) {
        const bool consent = game.engine.settings().GetInt("Consent_Accepted") == 1;
        for (const sim::AdCall& c : game.ads.sims().takeCalls()) {
            ++w.calls;
            if (!consent) w.faults.push_back("before consent: " + sim::describe(c));
            if (isRequest(c)) {
                ++w.requests;
                if (!c.childDirected) w.faults.push_back("not child-directed: " + sim::describe(c));
            }
            if (c.type == CallType::Click) ++w.clicks;
            if (isInterstitialShow(c)) {
                w.interstitials.push_back(game.engine.time());
                w.interstitialStages.push_back(LoadingScene::SceneNumber);
            }
        }
    });
}

TEST(KidsProfile, WholeGamesInEveryAdModeAskOnlyForChildDirectedAdsOnlyAfterConsentAndLeaveNothing) {
    const char* modes[] = {"fill", "nofill", "fail", "offline"};
    const int seeds = kSanitized ? 1 : 3;
    std::vector<std::string> results = inWorkers(4 * seeds, [&](int i) {
        ProfileScope kids{scenes::Profile::kids};
        const char* mode = modes[i % 4];
        WholeGame game({.seed = static_cast<std::uint64_t>(1 + i / 4), .ads = mode});
        Watched w;
        watch(game, w);
        autoplay::RunResult r = game.play(2);
        std::ostringstream out;
        out << mode << " seed " << 1 + i / 4 << ": ";
        if (!r.ok) out << "FAULT the game did not finish: " << r.reason << "; ";
        for (const std::string& f : w.faults) out << "FAULT " << f << "; ";
        for (const std::string& url : game.engine.device().openedUrls())
            out << "FAULT opened " << url << "; ";
        if (w.clicks) out << "FAULT " << w.clicks << " ad clicks; ";
        for (std::size_t k = 0; k < w.interstitials.size(); ++k) {
            if (w.interstitialStages[k] == 1) out << "FAULT an interstitial before the first stage; ";
            if (k > 0 && w.interstitials[k] - w.interstitials[k - 1] < scenes::kKidsInterstitialInterval)
                out << "FAULT interstitials " << w.interstitials[k] - w.interstitials[k - 1] << " s apart; ";
        }
        out << w.calls << " calls, " << w.requests << " requests, " << w.interstitials.size()
            << " interstitials in 2 games of " << game.engine.time() << " s";
        return out.str();
    });
    for (const std::string& r : results) {
        std::printf("  %s\n", r.c_str());
        EXPECT_EQ(r.find("FAULT"), std::string::npos) << r;
    }
    // Fill mode asks and shows ads at all: the watch above saw something.
    EXPECT_EQ(results[0].find(" 0 requests"), std::string::npos) << results[0];
}

// The ads wait for the parent's consent: nothing at all is asked of any network while the notice is up,
// however long, and the ads start when it is accepted.
TEST(KidsProfile, NoAdRequestBeforeConsentAndTheAdsStartWhenItIsGiven) {
    ProfileScope kids{scenes::Profile::kids};
    WholeGame game;
    Watched w;
    watch(game, w);
    game.start();
    ASSERT_TRUE(game.h.runUntil([&] { return game.engine.activeScene() == "0MainScene"; }, 10.0));
    game.h.run(30.0);
    EXPECT_EQ(w.calls, 0);
    EXPECT_EQ(VelqorAds::instance, nullptr);
    ASSERT_TRUE(game.h.tapButton("acceptButton"));
    game.h.run(3.0);
    EXPECT_GT(w.requests, 0);
    EXPECT_TRUE(w.faults.empty()) << w.faults.front();
}

// The standard profile asks as before: the first network's banners and interstitials untagged.
TEST(KidsProfile, TheStandardProfileKeepsItsUntaggedRequests) {
    ProfileScope standard{scenes::Profile::standard};
    WholeGame game;
    game.settings.SetInt("Consent_Accepted", 1);
    Watched w;
    watch(game, w);
    game.engine.loadSceneNow("0MainScene");
    game.h.run(3.0);
    EXPECT_GT(w.requests, 0);
    EXPECT_FALSE(w.faults.empty());  // the first network's loads carry no flag here
}

// A banner takes its taps as a native view over the game: the press never reaches the game; it is an ad
// click at once in the standard profile, and only past the gate in the children's profile.
TEST(BannerTaps, ATapOnABannerIsAnAdClickAndNeverReachesTheGame) {
    for (scenes::Profile profile : {scenes::Profile::standard, scenes::Profile::kids}) {
        SCOPED_TRACE(scenes::name(profile));
        ProfileScope scope{profile};
        WholeGame game;
        game.settings.SetInt("Consent_Accepted", 1);
        Watched w;
        watch(game, w);
        game.engine.loadSceneNow("0MainScene");
        game.h.run(3.0);  // the banner asked for at 2.3 s has loaded
        ASSERT_FALSE(gametest::showingOf(game.ads.sims(), AdKind::Banner).empty());
        const eng::Rect banner = VelqorAds::bannerArea(VelqorAds::BannerPosition::TopLeft);
        const eng::Vec2 centre{(banner.minX + banner.maxX) / 2, (banner.minY + banner.maxY) / 2};
        // Beside the banner the game has the press; on it, the game sees nothing.
        game.h.press({centre.x, banner.minY - 0.3f});
        EXPECT_TRUE(game.engine.input().pointerDown());
        game.h.release();
        game.h.press(centre);
        EXPECT_FALSE(game.engine.input().pointerDown());
        game.h.release();
        game.h.frames(2);
        auto* gate = eng::FindObjectOfType<ParentalGate>();
        if (profile == scenes::Profile::standard) {
            EXPECT_EQ(gate, nullptr);
            EXPECT_EQ(w.clicks, 1);
            continue;
        }
        ASSERT_NE(gate, nullptr);
        EXPECT_TRUE(gate->isOpen());
        EXPECT_EQ(w.clicks, 0);
        // A tap on the banner while the gate is up asks nothing more; then a wrong key, and nothing.
        game.h.tap(centre);
        game.h.tapButton("gateKey (" + std::to_string((gate->answerKeys()[0] + 1) % 10) + ")");
        game.h.frames(2);
        EXPECT_FALSE(gate->isOpen());
        EXPECT_EQ(w.clicks, 0);
        game.h.tap(centre);
        ASSERT_TRUE(gate->isOpen());
        for (int d : gate->answerKeys()) game.h.tapButton("gateKey (" + std::to_string(d) + ")");
        game.h.frames(2);
        EXPECT_EQ(w.clicks, 1);
    }
}

}  // namespace
