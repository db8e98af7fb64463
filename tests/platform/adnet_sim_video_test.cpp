// The simulated video ad network: placements that fill by themselves, finish results through pump().

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "adnet_test_support.hpp"
#include "platform/adnet/sim/sim_video.hpp"

namespace {

using namespace platform::adnet;
using sim::Behaviour;
using video::ShowResult;

class VideoNetwork : public testing::Test {
  protected:
    // Leaves both placements filled if the behaviour and connection allow it. The behaviour is set
    // before the start-up so that it governs the first fill.
    void start(const Behaviour& b = {}) {
        net.setBehaviour(b);
        net.initialize("game", false);
        net.advance(b.latency);
    }

    // The callback refers to the vector and does not copy it, so the vector must still exist when
    // pump() runs the callback.
    video::FinishCallback recordInto(std::vector<std::string>& results) {
        return [&results](ShowResult result) { results.push_back(adnet_test::name(result)); };
    }

    sim::SimReachability reachability;
    sim::CallLog log;
    sim::SimVideo net{reachability, log};
    std::vector<std::string> results;
};

TEST_F(VideoNetwork, PlacementsFillAfterStartUp) {
    EXPECT_FALSE(net.isReady("video"));
    net.initialize("game", true);
    EXPECT_TRUE(net.isInitialized());
    // The default latency is 0.5, approached in two steps: not ready at 0.49, ready at 0.5.
    net.advance(0.49);
    EXPECT_FALSE(net.isReady("video"));
    net.advance(0.01);
    EXPECT_TRUE(net.isReady("video"));
    EXPECT_TRUE(net.isReady("rewardedVideo"));
    EXPECT_FALSE(net.isReady("somethingElse")) << "not a placement of this game";
    // An unknown placement still yields a content object to ask, one that is simply not showable.
    EXPECT_FALSE(net.placementContent("somethingElse")->isShowableAd());
}

TEST_F(VideoNetwork, NothingFillsWithoutStartUpOrWithAnEmptyGameId) {
    net.advance(10.0);
    EXPECT_FALSE(net.isReady("video"));
    // An empty game id is not accepted as a start-up, so isInitialized() stays false and waiting
    // longer changes nothing.
    net.initialize("", false);
    net.advance(10.0);
    EXPECT_FALSE(net.isInitialized());
    EXPECT_FALSE(net.isReady("video"));
}

struct FinishCase {
    const char* name;
    std::optional<double> autoCloseAfter;
    double closeAfter;  // when autoCloseAfter is unset: the window's close control
    const char* result;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// FinishCase. It prints the case's name in place of the raw bytes of the struct.
void PrintTo(const FinishCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the plain fixture, so the TEST_F tests can go on using VideoNetwork
// without one.
class VideoFinish : public VideoNetwork, public testing::WithParamInterface<FinishCase> {};

TEST_P(VideoFinish, ResultDependsOnHowLongTheVideoPlayed) {
    const FinishCase& c = GetParam();
    Behaviour b;
    b.videoLength = 3.0;
    b.autoCloseAfter = c.autoCloseAfter;
    start(b);
    auto content = net.placementContent("rewardedVideo");
    ASSERT_TRUE(content->isShowableAd());
    content->show(recordInto(results));
    // An ASSERT, because the lines after it index the first entry.
    ASSERT_EQ(net.showing().size(), 1u);
    EXPECT_EQ(net.showing()[0].kind, sim::AdKind::Video);
    EXPECT_EQ(net.showing()[0].adId, "rewardedVideo");
    EXPECT_FALSE(net.isReady("rewardedVideo")) << "its content is on screen";

    // With a video of 3.0 seconds, closing at 3.0 counts as finished and at 2.99 as skipped;
    // auto-closing follows the same rule, so 5.0 finishes and 1.0 skips.
    if (c.autoCloseAfter) {
        net.advance(*c.autoCloseAfter);
    } else {
        net.advance(c.closeAfter);
        EXPECT_TRUE(net.close(net.showing()[0].id));
    }
    EXPECT_TRUE(net.showing().empty());
    EXPECT_TRUE(results.empty()) << "posted, not called";
    net.pump();
    EXPECT_EQ(results, std::vector<std::string>{c.result});
}

INSTANTIATE_TEST_SUITE_P(Results, VideoFinish,
                         testing::Values(FinishCase{"ClosedAtItsEnd", std::nullopt, 3.0, "finished"},
                                         FinishCase{"ClosedEarly", std::nullopt, 2.99, "skipped"},
                                         FinishCase{"AutoClosedAfterItsEnd", 5.0, 0.0, "finished"},
                                         FinishCase{"AutoClosedEarly", 1.0, 0.0, "skipped"}),
                         [](const testing::TestParamInfo<FinishCase>& info) { return info.param.name; });

TEST_F(VideoNetwork, ShowFailsUnlessTheContentIsAShowableAd) {
    auto early = net.placementContent("video");  // fetched before the placement was ready
    start();
    // Content keeps the state it was fetched with: the placement has filled since, but this object
    // stays unshowable.
    EXPECT_FALSE(early->isShowableAd());
    early->show(recordInto(results));

    auto content = net.placementContent("video");
    // Fetched before the first show, so it stands for the same fill as content and cannot be shown
    // once that fill is used.
    auto sameFill = net.placementContent("video");
    content->show(recordInto(results));
    EXPECT_FALSE(content->isShowableAd());
    content->show(recordInto(results));   // the same content twice
    sameFill->show(recordInto(results));  // another copy of the fill already on screen
    net.pump();
    // Four shows but three results: the one that succeeded is still on screen and has nothing to
    // report until it closes.
    EXPECT_EQ(results, (std::vector<std::string>{"failed", "failed", "failed"}));
    EXPECT_EQ(net.showing().size(), 1u);
}

TEST_F(VideoNetwork, ShowWhileOfflineFails) {
    start();
    auto content = net.placementContent("video");
    reachability.setReachable(false);
    // The content was showable when fetched, so the connection is checked again at the moment of
    // showing. The failure still comes through pump().
    content->show(recordInto(results));
    net.pump();
    EXPECT_EQ(results, std::vector<std::string>{"failed"});
    EXPECT_TRUE(net.showing().empty());
}

TEST_F(VideoNetwork, ShowWithoutCallbackTellsNobody) {
    start();
    net.placementContent("video")->show({});
    ASSERT_EQ(net.showing().size(), 1u);
    net.close(net.showing()[0].id);
    net.pump();
    // Getting here is the check: closing and pumping a video shown with an empty callback must not
    // throw or crash.
    SUCCEED();
}

TEST_F(VideoNetwork, PlacementRefillsAfterItsVideoCloses) {
    start();
    net.placementContent("video")->show(recordInto(results));
    // Refilling is timed from the close and not from the show, so even 100 seconds on screen bring
    // no new fill.
    net.advance(100.0);
    EXPECT_FALSE(net.isReady("video")) << "on screen until closed";
    net.close(net.showing()[0].id);
    net.advance(0.49);
    EXPECT_FALSE(net.isReady("video"));
    net.advance(0.01);
    EXPECT_TRUE(net.isReady("video"));
    EXPECT_TRUE(net.isReady("rewardedVideo")) << "the other placement was never shown";
}

TEST_F(VideoNetwork, PlacementThatCannotFillTriesAgainLater) {
    reachability.setReachable(false);
    Behaviour b;
    b.retryAfter = 5.0;
    // The first attempt fails inside start(), and the retry wait of 5.0 counts from there: 4.99 is
    // too early, 5.0 is enough.
    start(b);
    EXPECT_FALSE(net.isReady("video"));
    reachability.setReachable(true);
    net.advance(4.99);
    EXPECT_FALSE(net.isReady("video")) << "waits for its retry";
    net.advance(0.01);
    EXPECT_TRUE(net.isReady("video"));

    Behaviour noFill;
    noFill.outcome = sim::Outcome::NoFill;
    net.setBehaviour(noFill);
    // The fill obtained earlier can still be shown; the new behaviour only affects the fill that
    // should follow the close.
    net.placementContent("video")->show({});
    net.close(net.showing()[0].id);
    net.advance(60.0);
    EXPECT_FALSE(net.isReady("video"));
    net.setBehaviour(Behaviour{});
    // No new start-up is needed: the placement has kept retrying through the 60 seconds without a
    // fill, and its next attempt succeeds.
    net.advance(5.0);
    EXPECT_TRUE(net.isReady("video"));
}

TEST_F(VideoNetwork, OnlyTheFirstStartUpCounts) {
    net.initialize("game", false);
    net.initialize("other", true);
    net.advance(0.5);
    EXPECT_TRUE(net.isReady("video"));
    // The log records calls as they were made, so the second initialize is listed although it does
    // not count.
    const auto calls = sim::describe(log.take());
    EXPECT_EQ(calls, (std::vector<std::string>{R"(video initialize "game")",
                                               R"(video initialize "other" test-mode)"}));
}

}  // namespace
