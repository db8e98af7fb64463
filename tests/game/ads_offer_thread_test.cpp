// The offer hears the first ad network on the network's own thread and hands every event to the engine's
// thread. These run under ThreadSanitizer as well: the network's thread raises events while the engine
// runs its frames, as in the window (nothing waits for the network's thread between frames).
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/Velqor_Rewarded_Canvas.hpp"
#include "game_fixture.hpp"

namespace {

using namespace gametest;

// Notes the thread that writes each log line.
struct ThreadOfLines {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> lines;
    ThreadOfLines() {
        platform::Log::setSink([this](std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(std::string(line), std::this_thread::get_id());
        });
    }
    ~ThreadOfLines() { platform::Log::setSink({}); }

    // Every handler line was written on `engine`; returns how many there were.
    int handledOn(std::thread::id engine) {
        std::lock_guard lock(mutex);
        int handled = 0;
        for (const auto& [line, thread] : lines) {
            if (line.rfind("Handle", 0) != 0) continue;
            ++handled;
            EXPECT_EQ(thread, engine) << line;
        }
        return handled;
    }
    int count(const std::string& line) {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& entry : lines) n += entry.first == line ? 1 : 0;
        return n;
    }
};

// The game as the window runs it: the networks advance each frame and nobody waits for their thread.
struct WindowLikeGame {
    Game game;
    explicit WindowLikeGame(sim::SimAdConfig c) : game(std::move(c), /*stepNetworksEachFrame=*/false) {
        game.engine.addFrameHook([this](double dt) {
            game.sims.advance(dt);
            game.sims.pump();
        });
        game.engine.settings().SetInt("Consent_Accepted", 1);
    }
    int firstRequests() {
        int n = 0;
        for (const sim::AdCall& c : game.sims.takeCalls())
            if (c.network == sim::NetworkId::First && c.kind == sim::AdKind::RewardedVideo &&
                c.type == sim::CallType::Load)
                ++n;
        return n;
    }
    // Lets the network's thread catch up, then one frame to hand over what it raised.
    void settle() {
        game.sims.flush();
        game.h.frames(1);
    }
};

TEST(AdsOfferThread, RewardsRaisedOnTheNetworksThreadLeadToOneRequestEachOnTheEnginesThread) {
    ThreadOfLines seen;
    sim::SimAdConfig c;
    c.second.outcome = sim::Outcome::NoFill;
    c.video.outcome = sim::Outcome::NoFill;  // so every play goes to the first network
    WindowLikeGame w(c);
    w.game.engine.loadSceneNow("0MainScene");
    constexpr int kRounds = 6;
    int requests = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(
            w.game.h.runUntil([&] { return w.game.sims.first().rewardBasedVideo().isLoaded(); }, 10.0));
        auto* offer = eng::FindObjectOfType<Velqor_Rewarded_Canvas>();
        ASSERT_NE(offer, nullptr);
        offer->Show_Mediation_Rewarded_Ad();
        w.game.h.run(3.5);  // the reward is raised 3 s after the show
        for (const sim::ShowingAd& ad : showingOf(w.game.sims, sim::AdKind::RewardedVideo))
            w.game.sims.close(ad);
        // However late the network's thread got to the reward (during the frames above or only now), it is
        // handed over once, and the new request follows 1 s later.
        w.settle();
        w.game.h.run(1.5);
        requests += w.firstRequests();
    }
    w.settle();
    requests += w.firstRequests();
    // The offer's first request, then one per reward.
    EXPECT_EQ(requests, 1 + kRounds);
    EXPECT_EQ(seen.count("HandleRewardBasedVideoOpened event received"), kRounds);
    EXPECT_EQ(seen.count("HandleRewardBasedVideoClosed event received"), kRounds);
    EXPECT_GE(seen.handledOn(std::this_thread::get_id()), 4 * kRounds);
}

TEST(AdsOfferThread, OffersComingAndGoingWhileTheNetworksThreadRaisesEventsHearOnlyTheirOwnTime) {
    ThreadOfLines seen;
    sim::SimAdConfig c;
    c.first.outcome = sim::Outcome::NoFill;
    c.first.latency = 0.0;  // a failure at every advance once the manager asks again at each one
    WindowLikeGame w(c);
    w.game.engine.loadSceneNow("0MainScene");
    w.game.h.run(0.5);
    // The manager asks again at once after each failure: a steady stream of events on the network's
    // thread, which every offer also hears while it is subscribed.
    AdsManager::instance->Load_RewardBasedVideo();
    for (int visit = 0; visit < 12; ++visit) {
        w.game.engine.loadSceneNow("0MainScene");
        w.game.h.run(1.0 + 0.05 * (visit % 4));  // the offer subscribes at 1 s
        std::this_thread::yield();
        w.game.engine.loadSceneNow("1CounterScene");  // ...and goes, mid-stream
        w.game.h.frames(3);
    }
    w.settle();
    // Each gone offer's 5 s retry went with it: from here on only the manager asks.
    w.firstRequests();
    const int before = seen.count("HandleRewardBasedVideoFailedToLoad event received with message: No fill");
    // Each offer's first request left a chain of failures and new requests behind (the manager hears every
    // failure of the one video object and asks again): thousands of calls in six seconds, more than the
    // networks' call log keeps (CallLog::kKeptCalls, the oldest half dropped when full). Counted every
    // half second, none is lost, however fast the network's thread raises them.
    int requests = 0;
    for (int step = 0; step < 12; ++step) {
        w.game.h.run(0.5);
        requests += w.firstRequests();
    }
    w.settle();
    const int after = seen.count("HandleRewardBasedVideoFailedToLoad event received with message: No fill");
    requests += w.firstRequests();
    // One line per failure (the manager's handler alone), one failure per request.
    EXPECT_NEAR(after - before, requests, 1);
    EXPECT_GE(seen.handledOn(std::this_thread::get_id()), 20);
}

}  // namespace
