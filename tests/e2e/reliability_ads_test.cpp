// The ad networks misbehaving, through whole games played by the autoplay.
//
// The matrix: every combination of the three simulated networks' behaviours (fill, no fill, failure,
// slow: fills 8 s after the request, so the loading screen's 80 % comes first), online, and with the
// device offline (where only the latency still differs), each with the first network's events waited
// for at the end of each frame and raised from its own thread whenever that thread gets to them (as in
// the window). Plus the connection dropping during a game and coming back. In every game:
// - the game finishes, and its menu holds one ad object;
// - in every minute of game time the requests stay within what the retry rules allow: an interstitial
//   is requested once at start, again after each show, and again 5 s after a failure; the rewarded
//   video again after each show and each failure (one request in flight at a time, so at most one per
//   latency); a banner once per scene that asks for one. Anything above is a retry storm.
// Then 100 games in one process with the behaviours changing between games: one ad object throughout.
//
// The sanitized builds play the matrix with the first network on its own thread only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/reliability_support.hpp"

namespace {

using namespace reliability;
using sim::AdKind;
using sim::CallType;
using sim::NetworkId;

enum class Kind { Fill, NoFill, Failure, Slow };
constexpr Kind kKinds[] = {Kind::Fill, Kind::NoFill, Kind::Failure, Kind::Slow};
constexpr double kSlowLatency = 8.0;
constexpr NetworkId kNetworks[] = {NetworkId::First, NetworkId::Second, NetworkId::Video};

const char* name(Kind k) {
    switch (k) {
        case Kind::Fill:
            return "fill";
        case Kind::NoFill:
            return "nofill";
        case Kind::Failure:
            return "fail";
        case Kind::Slow:
            return "slow";
    }
    return "?";
}

struct AdCase {
    Kind net[3] = {Kind::Fill, Kind::Fill, Kind::Fill};
    bool offline = false;
    bool dropsDuringTheGame = false;  // offline from the shop to the stitching, online before and after
    bool ownThread = false;

    std::string label() const {
        std::string s = std::string(name(net[0])) + "/" + name(net[1]) + "/" + name(net[2]);
        if (offline) s += " offline";
        if (dropsDuringTheGame) s += " connection drops";
        s += ownThread ? " thread" : " waited";
        return s;
    }
};

std::vector<AdCase> matrix() {
    std::vector<AdCase> cases;
    for (bool thread : {true, false}) {
        if (kSanitized && !thread) continue;
        for (Kind a : kKinds)
            for (Kind b : kKinds)
                for (Kind c : kKinds) cases.push_back({{a, b, c}, false, false, thread});
        // Offline every load fails whatever the network would do: only the latency differs.
        for (Kind a : {Kind::Fill, Kind::Slow})
            for (Kind b : {Kind::Fill, Kind::Slow})
                for (Kind c : {Kind::Fill, Kind::Slow}) cases.push_back({{a, b, c}, true, false, thread});
        cases.push_back({{Kind::Fill, Kind::Fill, Kind::Fill}, false, true, thread});
        cases.push_back({{Kind::Failure, Kind::NoFill, Kind::Fill}, false, true, thread});
    }
    return cases;
}

void apply(WholeGame& game, const AdCase& c) {
    for (int n = 0; n < 3; ++n) {
        sim::Behaviour b = game.ads.sims().behaviour(kNetworks[n]);
        b.outcome = sim::Outcome::Fill;
        b.latency = 0.5;
        if (c.net[n] == Kind::NoFill) b.outcome = sim::Outcome::NoFill;
        if (c.net[n] == Kind::Failure) b.outcome = sim::Outcome::Failure;
        if (c.net[n] == Kind::Slow) b.latency = kSlowLatency;
        game.ads.sims().setBehaviour(kNetworks[n], b);
    }
    game.ads.sims().setReachable(!c.offline);
}

// What a game asked of the networks, minute by minute of game time.
using Key = std::tuple<NetworkId, AdKind>;
struct Minute {
    std::map<Key, int> loads;
    std::map<Key, int> shows;
    int sceneLoads = 0;
};

class RequestMeter {
  public:
    RequestMeter(WholeGame& game, double latency) : game_(game), latency_(latency) {
        game.engine.onSceneLoaded([this](const std::string&) { ++current_.sceneLoads; });
        game.engine.addFrameHook([this](double) {
            take();
            if (game_.engine.time() >= start_ + 60.0) {
                minutes_.push_back(current_);
                current_ = {};
                start_ += 60.0;
            }
        });
    }

    void finish() {
        take();
        minutes_.push_back(current_);
    }

    // The first minute above the rules, described; empty when every minute keeps to them.
    std::string storm() const {
        for (std::size_t m = 0; m < minutes_.size(); ++m) {
            const Minute& w = minutes_[m];
            for (const auto& [key, loads] : w.loads) {
                int allowed = allowedLoads(key, w);
                if (loads > allowed) {
                    std::ostringstream s;
                    s << sim::name(std::get<0>(key)) << ' ' << sim::name(std::get<1>(key)) << ": " << loads
                      << " loads in minute " << m + 1 << " (the rules allow " << allowed << ")";
                    return s.str();
                }
            }
        }
        return {};
    }

    // The most loads of any kind in one minute.
    int busiestMinute() const {
        int most = 0;
        for (const Minute& w : minutes_) {
            int all = 0;
            for (const auto& [key, loads] : w.loads) all += loads;
            most = std::max(most, all);
        }
        return most;
    }

  private:
    int allowedLoads(const Key& key, const Minute& w) const {
        auto shows = [&](const Key& k) {
            auto it = w.shows.find(k);
            return it == w.shows.end() ? 0 : it->second;
        };
        switch (std::get<1>(key)) {
            case AdKind::Interstitial:
                // One at start, one after each show, one every 5 s of failing (a load takes time too).
                return 1 + shows(key) + 12 + 1;
            case AdKind::RewardedVideo:
                // Asked again at once after each failure: one request in flight, so one per latency.
                return static_cast<int>(60.0 / latency_) + shows(key) + 2;
            case AdKind::Banner:
                // One for the first network's hidden default banner, then one per scene that asks.
                return 1 + w.sceneLoads + 1;
            default:
                return 2;
        }
    }

    void take() {
        for (const sim::AdCall& c : game_.ads.sims().takeCalls()) {
            Key k{c.network, c.kind};
            if (c.type == CallType::Load) ++current_.loads[k];
            if (c.type == CallType::Show) ++current_.shows[k];
        }
    }

    WholeGame& game_;
    double latency_;
    double start_ = 0.0;
    Minute current_;
    std::vector<Minute> minutes_;
};

// One game of the matrix: "ok <busiest minute>" or what went wrong.
std::string playAdCase(const AdCase& c, std::uint64_t seed) {
    WholeGame game({.seed = seed, .firstNetworkOnItsThread = c.ownThread});
    apply(game, c);
    double fastest = 0.5;
    RequestMeter meter(game, fastest);
    if (c.dropsDuringTheGame) {
        game.engine.onSceneLoaded([&](const std::string& scene) {
            if (scene == "2shopping") game.ads.sims().setReachable(false);
            if (scene == "7stichingDress") game.ads.sims().setReachable(true);
        });
    }
    autoplay::RunResult r = game.play();
    meter.finish();
    if (!r.ok) return "stuck: " + r.reason;
    Census census = censusOf(game.engine);
    if (census.adObjects != 1 || census.bgsound != 1) return "at the final menu: " + describe(census);
    std::string storm = meter.storm();
    if (!storm.empty()) return "retry storm: " + storm;
    return "ok " + std::to_string(meter.busiestMinute());
}

TEST(ReliabilityAds, EveryCombinationOfNetworkBehavioursFinishesTheGameWithoutARetryStorm) {
    const std::vector<AdCase> cases = matrix();
    std::vector<std::string> results = inWorkers(static_cast<int>(cases.size()), [&cases](int i) {
        return playAdCase(cases[static_cast<std::size_t>(i)], static_cast<std::uint64_t>(i) + 1);
    });
    int busiest = 0;
    std::string busiestCase;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string& r = results[i];
        if (r.rfind("ok ", 0) != 0) {
            ADD_FAILURE() << cases[i].label() << ": " << r;
            continue;
        }
        int n = std::stoi(r.substr(3));
        if (n > busiest) busiest = n, busiestCase = cases[i].label();
    }
    std::printf("Ad fault matrix: %zu whole games; the busiest game-minute asked for %d loads (%s)\n",
                cases.size(), busiest, busiestCase.c_str());
    std::fflush(stdout);
}

// The ad object is made once per process and kept; every later menu's copy destroys itself. Over many
// games, with the networks' behaviour changing between them, there is always exactly one.
TEST(ReliabilityAds, OneAdObjectThroughAHundredGamesInOneProcess) {
    const long games = gamesFor("DRESSMAKER_AD_GAMES", 100, 10);
    WholeGame game;
    const std::vector<AdCase> cases = matrix();
    std::vector<int> adObjectsAtMenus;
    game.engine.onSceneLoaded([&](const std::string& scene) {
        if (scene == "LoadingScene" && game.engine.sceneLoads() > 2)
            adObjectsAtMenus.push_back(censusOf(game.engine).adObjects);
    });
    game.start();
    for (long g = 0; g < games; ++g) {
        apply(game, cases[static_cast<std::size_t>(g * 7) % cases.size()]);
        autoplay::RunResult r = autoplay::run(game.bot);
        ASSERT_TRUE(r.ok) << "game " << g + 1 << ": " << r.reason;
        platform::Log::take();
        Census c = censusOf(game.engine);
        ASSERT_EQ(c.adObjects, 1) << "game " << g + 1 << ": " << describe(c);
        // At most one banner of each banner network on screen.
        std::map<NetworkId, int> banners;
        for (const sim::ShowingAd& ad : game.ads.sims().showing())
            if (ad.kind == AdKind::Banner) ++banners[ad.network];
        for (const auto& [network, n] : banners) EXPECT_LE(n, 1) << sim::name(network) << ", game " << g + 1;
    }
    for (int n : adObjectsAtMenus) EXPECT_EQ(n, 1);
}

}  // namespace
