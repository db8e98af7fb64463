// The first ad network raises its events on a thread of its own; the manager hands them to the engine's
// thread. These run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/Net1Inbox.hpp"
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
};

TEST(AdsThread, FirstNetworkEventsWaitForTheEnginesFrameAndRunOnItsThread) {
    ThreadOfLines seen;
    Game game({}, /*stepNetworksEachFrame=*/false);
    game.startWithAdObject(0.0);
    game.h.frames(1);  // started: the first interstitial is loading
    platform::Log::take();
    game.sims.step(1.0);                         // the network has raised "loaded" on its own thread...
    EXPECT_TRUE(platform::Log::take().empty());  // ...and nothing has run yet
    game.h.frames(1);
    EXPECT_EQ(count(platform::Log::take(), "HandleAdLoaded event received"), 1);

    // Shows, clicks, closes, rewarded videos and failures: every handler runs on the engine's thread.
    AdsManager& m = *AdsManager::instance;
    m.Load_RewardBasedVideo();
    for (int round = 0; round < 3; ++round) {
        game.sims.step(1.0);
        game.h.frames(1);
        VelqorAds::instance->Show_Interstatial();
        VelqorAds::instance->Show_Rewarded_Video();
        game.sims.step(4.0);
        game.h.frames(1);
        for (const auto& ad : game.sims.showing())
            if (ad.position == sim::ScreenPosition::FullScreen) {
                game.sims.click(ad);
                game.sims.close(ad);
            }
        game.sims.step(0.1);
        game.h.frames(1);
        game.h.run(1.2);  // the delayed reload
        game.sims.step(0.0);
        game.h.frames(1);
    }
    const std::thread::id engineThread = std::this_thread::get_id();
    std::lock_guard lock(seen.mutex);
    int handled = 0;
    for (const auto& [line, thread] : seen.lines) {
        if (line.rfind("Handle", 0) != 0) continue;
        ++handled;
        EXPECT_EQ(thread, engineThread) << line;
    }
    EXPECT_GE(handled, 20);
}

TEST(AdsThread, EventsRaisedWhileTheEngineRunsItsFramesAreEachHandledOnce) {
    // As in the window: the network's thread raises events while the engine steps, without waiting.
    sim::SimAdConfig c;
    c.first.outcome = sim::Outcome::NoFill;
    c.first.latency = 0.0;  // a failure at every advance: a steady stream of events
    Game game(c, /*stepNetworksEachFrame=*/false);
    game.engine.addFrameHook([&](double dt) {
        game.sims.advance(dt);
        game.sims.pump();
    });
    game.startWithAdObject(0.0);
    game.h.frames(1);
    AdsManager::instance->CancelInvoke();  // only the rewarded video's own retries from here on
    AdsManager::instance->Load_RewardBasedVideo();
    // Frames go on while the network's thread raises the failures; each one it handles asks again.
    int loads = 0, failures = 0;
    auto tally = [&] {
        for (const auto& call : game.sims.takeCalls())
            if (call.kind == sim::AdKind::RewardedVideo && call.type == sim::CallType::Load) ++loads;
        failures += count(platform::Log::take(),
                          "HandleRewardBasedVideoFailedToLoad event received with message: No fill");
    };
    for (int frame = 0; frame < 200000 && loads < 200; ++frame) {
        game.h.frames(1);
        std::this_thread::yield();
        tally();
    }
    // Then frames that wait for the network's thread: whatever was raised is handled.
    game.engine.addFrameHook([&](double) { game.sims.flush(); });
    game.h.frames(2);
    tally();
    EXPECT_GE(loads, 200);
    // Each load fails once and each failure is handled once; the last load may still be on its way.
    EXPECT_GE(failures, loads - 1);
    EXPECT_LE(failures, loads);
}

TEST(AdsThread, TheInboxKeepsEveryEventOfEveryThreadInItsOrder) {
    Net1Inbox inbox;
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<platform::adnet::net1::Listener> listeners;
    for (int t = 0; t < kThreads; ++t) listeners.push_back(inbox.listener(Net1Inbox::Source::RewardedVideo));
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                listeners[t].onAdFailedToLoad(std::to_string(t) + ":" + std::to_string(i));
            --running;
        });
    std::vector<int> next(kThreads, 0);
    int total = 0;
    auto drain = [&] {
        for (const Net1Inbox::Event& e : inbox.take()) {
            ASSERT_EQ(e.kind, Net1Inbox::Kind::FailedToLoad);
            auto colon = e.message.find(':');
            int t = std::stoi(e.message.substr(0, colon));
            EXPECT_EQ(std::stoi(e.message.substr(colon + 1)), next[t]++);
            ++total;
        }
    };
    while (running > 0) drain();
    for (auto& th : threads) th.join();
    drain();
    EXPECT_EQ(total, kThreads * kEach);
}

}  // namespace
