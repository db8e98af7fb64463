// Several games in one recording: the autoplay plays game after game in one process, the recording is
// written and read back as a file is, and a fresh game replays it frame for frame. The world must be the
// recorded one at every return to the menu, not only at the end: between games the ad networks' events
// (loads, fills, shows, closes) are what keeps two runs of one recording apart if anything does.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/headless/replay.hpp"
#include "tests/e2e/reliability_support.hpp"

namespace {

using reliability::WholeGame;

// The world hash at each frame that opened the menu, with the frame's number.
struct MenuHashes {
    std::vector<std::pair<std::size_t, std::uint64_t>> at;
    void watch(eng::Engine& engine, const std::size_t& frame) {
        engine.onSceneLoaded([this, &engine, &frame](const std::string& scene) {
            if (scene == "0MainScene") at.emplace_back(frame, eng::worldHash(engine.world()));
        });
    }
};

struct SeveralGamesCase {
    std::uint64_t seed;
    int games;
};

class ReplayGames : public ::testing::TestWithParam<SeveralGamesCase> {};

TEST_P(ReplayGames, ARecordingOfSeveralGamesReplaysOnTheRecordedWorldAtEveryReturnToTheMenu) {
    const SeveralGamesCase c = GetParam();
    std::size_t frame = 0;
    MenuHashes recorded;
    std::string file;
    std::uint64_t endHash = 0;
    {
        WholeGame game({.seed = c.seed});
        game.engine.addFrameHook([&frame](double) { ++frame; });
        recorded.watch(game.engine, frame);
        eng::Recorder recorder(c.seed, scenes::firstScene(), game.engine.camera().screenSize);
        game.h.setRecorder(&recorder);
        autoplay::RunResult result = game.play(c.games);
        game.h.setRecorder(nullptr);
        ASSERT_TRUE(result.ok) << result.reason;
        ASSERT_EQ(result.laps, c.games);
        endHash = eng::worldHash(game.engine.world());
        recorder.finish(endHash);
        std::ostringstream out;
        recorder.recording().write(out);
        file = out.str();
    }
    std::istringstream in(file);
    std::string error;
    std::optional<eng::Recording> read = eng::Recording::read(in, error);
    ASSERT_TRUE(read) << error;

    frame = 0;
    MenuHashes replayed;
    WholeGame game({.seed = read->seed});
    game.engine.addFrameHook([&frame](double) { ++frame; });
    replayed.watch(game.engine, frame);
    game.engine.camera().screenSize = read->screen;
    game.engine.loadSceneNow(read->scene);
    eng::Replayer replay(std::move(*read));
    while (!replay.done()) game.engine.step(replay.beforeStep(game.engine));

    // The menu opens once at start-up and once after each game.
    ASSERT_EQ(recorded.at.size(), static_cast<std::size_t>(c.games) + 1);
    for (std::size_t i = 0; i < recorded.at.size(); ++i) {
        SCOPED_TRACE("visit " + std::to_string(i) + " of the menu");
        ASSERT_LT(i, replayed.at.size());
        EXPECT_EQ(replayed.at[i].first, recorded.at[i].first);
        ASSERT_EQ(replayed.at[i].second, recorded.at[i].second);
    }
    EXPECT_EQ(eng::worldHash(game.engine.world()), endHash);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReplayGames,
                         ::testing::Values(SeveralGamesCase{1, 3}, SeveralGamesCase{7, 4}),
                         [](const auto& info) {
                             return "seed" + std::to_string(info.param.seed) + "_" +
                                    std::to_string(info.param.games) + "games";
                         });

}  // namespace
