// Soak: many whole games in one process, as a child playing all afternoon. After every game the menu
// must look to the engine exactly as after the first (objects, tweens, routines, the kept ad object and
// music), and the process's memory must stop growing once the first games have warmed it up.
//
// DRESSMAKER_SOAK_GAMES sets the number of games (default 50; 10 in the sanitized build) and
// DRESSMAKER_SOAK_REPORT how often the memory is printed (default every 10 games); tools/soak.sh runs
// 1,000 games reporting every 100.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/reliability_support.hpp"

namespace {

using namespace reliability;

TEST(ReliabilitySoak, ManyGamesInOneProcessComeBackToTheSameMenu) {
    const long games = gamesFor("DRESSMAKER_SOAK_GAMES", 50, 10);
    const long every = envNumber("DRESSMAKER_SOAK_REPORT", 10);
    WholeGame game;
    game.start();
    Census baseline;
    long peakAfterWarmUp = 0;
    for (long g = 1; g <= games; ++g) {
        autoplay::RunResult r = autoplay::run(game.bot);
        ASSERT_TRUE(r.ok) << "game " << g << ": " << r.reason;
        platform::Log::take();  // the captured log lines of one game are not kept
        Census now = censusOf(game.engine);
        if (g == 1) {
            baseline = now;
            EXPECT_EQ(baseline.adObjects, 1);
            EXPECT_EQ(baseline.bgsound, 1);
        } else {
            ASSERT_EQ(now, baseline) << "game " << g << ": " << describe(now) << "; after the first game "
                                     << describe(baseline);
        }
        if (g == std::min(games, 10L)) peakAfterWarmUp = peakRssKb();
        if (g % every == 0 || g == games) {
            std::printf("  soak: %5ld games, game time %9.0f s, peak memory %7ld kB, now %7ld kB\n", g,
                        game.engine.time(), peakRssKb(), currentRssKb());
            std::fflush(stdout);
        }
    }
    std::printf("  soak: the menu after every game: %s\n", describe(baseline).c_str());
    // The sanitizers hold freed memory back for a while, so only the plain build's figure is judged.
    if (!kSanitized && games > 10) {
        EXPECT_LE(peakRssKb(), peakAfterWarmUp + 4096) << "kB after " << games;
    }
}

}  // namespace
