// Faults that the reliability runs (seeds, monkey, ad faults, soak) found, each pinned by the shortest
// game that shows it.
#include <gtest/gtest.h>

#include <string>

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
