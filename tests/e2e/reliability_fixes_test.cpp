// Faults that the reliability runs (seeds, monkey, ad faults, soak) found, each pinned by the shortest
// game that shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/audio.hpp"
#include "tests/e2e/reliability_support.hpp"

namespace {

using namespace reliability;

// Plays scenes with the autoplay's players until `scene` is open.
bool playUntil(WholeGame& game, const std::string& scene) {
    for (int visits = 0; visits < 20 && game.engine.activeScene() != scene; ++visits) {
        autoplay::ScenePlayer player = autoplay::playerFor(game.engine.activeScene());
        if (!player || !player(game.bot)) return false;
    }
    return game.engine.activeScene() == scene;
}

std::vector<eng::GameObject*> music(eng::Engine& engine) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* o : engine.world().objects())
        if (!o->destroyed() && o->name == "bgsound") out.push_back(o);
    return out;
}

// The back key from a stage leads straight to the menu while the music kept since the menu still plays;
// the menu brought a second "bgsound", and two copies of the music played over each other.
TEST(ReliabilityFixes, BackToTheMenuFromAStageKeepsOneMusicPlayingOn) {
    for (const char* stage : {"1CounterScene", "2shopping", "3cashRgister"}) {
        SCOPED_TRACE(stage);
        WholeGame game;
        game.start();
        ASSERT_TRUE(playUntil(game, stage)) << game.bot.reason;
        std::vector<eng::GameObject*> before = music(game.engine);
        ASSERT_EQ(before.size(), 1u);
        const eng::ObjectId kept = before[0]->id();
        game.h.holdBack(true);
        game.h.frames(2);
        game.h.holdBack(false);
        ASSERT_TRUE(game.h.runUntil([&] { return game.engine.activeScene() == "0MainScene"; }, 2.0));
        game.h.run(3.0);
        std::vector<eng::GameObject*> after = music(game.engine);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0]->id(), kept);  // the music did not restart
        EXPECT_TRUE(after[0]->get<eng::AudioSource>()->isPlaying());
        EXPECT_EQ(censusOf(game.engine).adObjects, 1);
        // And the next play-through still finishes, with one music object at its menu.
        autoplay::RunResult r = autoplay::run(game.bot);
        ASSERT_TRUE(r.ok) << r.reason;
        EXPECT_EQ(music(game.engine).size(), 1u);
    }
}

}  // namespace

// The app never reads the simulated networks' call log and the headless backend's audio device keeps
// every play: both grew by some kilobytes per game, without end, in a process playing game after game.
// Both now keep only their most recent entries, in order.
TEST(ReliabilityFixes, TheLogsOfALongSessionKeepOnlyTheirRecentEntries) {
    sim::CallLog log;
    const int calls = static_cast<int>(3 * sim::CallLog::kKeptCalls) + 5;
    for (int i = 0; i < calls; ++i) {
        sim::AdCall call;
        call.id = std::to_string(i);
        log.record(call);
    }
    std::vector<sim::AdCall> kept = log.take();
    ASSERT_LE(kept.size(), sim::CallLog::kKeptCalls);
    ASSERT_GE(kept.size(), sim::CallLog::kKeptCalls / 2);
    for (std::size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(kept[k].id, std::to_string(calls - static_cast<int>(kept.size()) + static_cast<int>(k)));

    eng::RecordingAudioDevice audio;
    const int plays = static_cast<int>(3 * eng::RecordingAudioDevice::kKeptEvents) + 5;
    for (int i = 0; i < plays; ++i) audio.play(1, std::to_string(i), false, 1.0f);
    ASSERT_LE(audio.events.size(), eng::RecordingAudioDevice::kKeptEvents);
    ASSERT_GE(audio.events.size(), eng::RecordingAudioDevice::kKeptEvents / 2);
    EXPECT_EQ(audio.events.back().clip, std::to_string(plays - 1));
    EXPECT_EQ(audio.events.front().clip, std::to_string(plays - static_cast<int>(audio.events.size())));
}
