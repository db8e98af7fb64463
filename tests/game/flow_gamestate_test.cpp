// The game state: its initial values and its single instance.
#include <gtest/gtest.h>

#include "game/flow/GameManager.hpp"
#include "game_fixture.hpp"

namespace {

TEST(GameState, StartsWithTheInitialOrderCountersAndFlags) {
    // Makes the result independent of test order, as other tests write to the same instance.
    GameManager::resetForTests();
    const GameManager& g = GameManager::Instance();
    EXPECT_EQ(g.is_old_position, (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(g.character, 2);
    EXPECT_EQ(g.Dress, 4);
    EXPECT_EQ(g.Dress_Color, 5);
    EXPECT_EQ(g.thread_color, 1);
    for (int variant : {g.inchitap, g.sissor, g.iron, g.shower, g.chalk, g.needle, g.button})
        EXPECT_EQ(variant, 1);
    // Counters start at 0, whereas the tool variants above start at 1.
    for (int counter : {g.things, g.ThingsCounter, g.waterDot, g.dotCounter, g.sum, g.res})
        EXPECT_EQ(counter, 0);
    for (bool flag : {g.zero, g.dollar10, g.dollar50, g.plus, g.cashRegister}) EXPECT_FALSE(flag);
}

TEST(GameState, IsOneRecordThatOutlivesSceneLoads) {
    gametest::Game game;
    GameManager& before = GameManager::Instance();
    // Values unlike the initial ones (Dress starts at 4), so a reset during loading would be
    // noticed.
    before.Dress = 3;
    before.res = 42;
    before.is_old_position = {1, 2, 3};
    game.engine.loadSceneNow("LoadingScene");
    game.h.run(4.0);  // the loading screen loads the menu
    // Stops the test unless the second load took place; otherwise the checks below would cover
    // only the first.
    ASSERT_EQ(game.engine.activeScene(), "0MainScene");
    GameManager& after = GameManager::Instance();
    // Compares addresses, so a new instance with copied values would still fail.
    EXPECT_EQ(&before, &after);
    EXPECT_EQ(after.Dress, 3);
    EXPECT_EQ(after.res, 42);
    EXPECT_EQ(after.is_old_position, (eng::Vec3{1, 2, 3}));
}

}  // namespace
