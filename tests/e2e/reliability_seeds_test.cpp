// Whole games for many seeds, played by the autoplay through pointer input only: every game comes back
// to the menu, the order it drew keeps the fields that are drawn together equal, and over all the games
// every value of every order field occurs. A table of the values seen is printed.
//
// DRESSMAKER_SEEDS sets the number of games (tools/soak.sh runs 5,000); the default is 200, and 60 in
// the sanitized build, where a game takes several times as long.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/reliability_support.hpp"

namespace {

using namespace reliability;

// One game: "ok <order values> | <census at the final menu>" or why it did not finish.
std::string playSeed(std::uint64_t seed) {
    WholeGame game({.seed = seed});
    std::vector<int> order;
    game.engine.onSceneLoaded([&](const std::string& name) {
        if (name == "2shopping") order = orderNow();  // the order counter has drawn and handed over
    });
    autoplay::RunResult result = game.play();
    if (!result.ok) return "stuck: " + result.reason;
    if (order.empty()) return "stuck: the shop was never entered";
    std::ostringstream out;
    out << "ok";
    for (int v : order) out << ' ' << v;
    out << " | " << describe(censusOf(game.engine));
    return out.str();
}

struct Tally {
    std::vector<std::map<int, int>> seen = std::vector<std::map<int, int>>(orderFields().size());
    std::vector<std::string> failures;
};

void printTable(const Tally& t, long games) {
    std::printf("Order fields over %ld whole games (value:games)\n", games);
    for (std::size_t f = 0; f < orderFields().size(); ++f) {
        const OrderField& field = orderFields()[f];
        std::printf("  %-13s %2d..%-2d ", field.name, field.lo, field.hi);
        for (int v = field.lo; v <= field.hi; ++v) {
            auto it = t.seen[f].find(v);
            std::printf(" %d:%d", v, it == t.seen[f].end() ? 0 : it->second);
        }
        for (const auto& [v, n] : t.seen[f])
            if (v < field.lo || v > field.hi) std::printf("  OUT OF RANGE %d:%d", v, n);
        std::printf("\n");
    }
    std::fflush(stdout);
}

TEST(ReliabilitySeeds, EveryGameFinishesAndEveryValueOfEveryOrderFieldOccurs) {
    const long games = gamesFor("DRESSMAKER_SEEDS", 200, 60);
    std::vector<std::string> results =
        inWorkers(static_cast<int>(games), [](int i) { return playSeed(static_cast<std::uint64_t>(i) + 1); });
    const std::string kMenuCensus = "1 ad objects, 1 bgsound";

    Tally tally;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::string& r = results[i];
        SCOPED_TRACE("seed " + std::to_string(i + 1));
        if (r.rfind("ok ", 0) != 0) {
            ADD_FAILURE() << r;
            continue;
        }
        std::istringstream in(r.substr(3));
        std::vector<int> v(orderFields().size());
        for (int& x : v) in >> x;
        for (std::size_t f = 0; f < v.size(); ++f) ++tally.seen[f][v[f]];
        // Drawn together: the customer and her dress; the thread and the four colour supplies; the
        // needle and its button.
        EXPECT_EQ(v[0], v[1]) << r;
        for (std::size_t f = 4; f <= 7; ++f) EXPECT_EQ(v[3], v[f]) << orderFields()[f].name << ": " << r;
        EXPECT_EQ(v[8], v[9]) << r;
        // The final menu holds one ad object and one music object.
        EXPECT_NE(r.find(kMenuCensus), std::string::npos) << r;
    }
    printTable(tally, games);
    for (std::size_t f = 0; f < orderFields().size(); ++f) {
        const OrderField& field = orderFields()[f];
        for (int v = field.lo; v <= field.hi; ++v)
            EXPECT_TRUE(tally.seen[f].count(v)) << field.name << " never took the value " << v;
        for (const auto& [v, n] : tally.seen[f])
            EXPECT_TRUE(v >= field.lo && v <= field.hi)
                << field.name << " took " << v << " " << n << " times";
    }
}

}  // namespace
