// The autoplay passes the checkout for 50 seeds in a row, each with an order drawn at random, in one
// process whose stored settings and game state carry from one checkout to the next (the first reads
// "digit" 0, the later ones start from 11).
#include <gtest/gtest.h>

#include "app/autoplay/bot.hpp"
#include "engine/backend/headless/headless.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/Order.hpp"
#include "platform/device/settings.hpp"
#include "scenes/scenes.hpp"

namespace {

TEST(CheckoutAutoplay, PassesTheStageForFiftySeedsInARow) {
    GameManager::resetForTests();
    platform::Settings settings;
    auto player = autoplay::playerFor("3cashRgister");
    ASSERT_TRUE(player);
    for (int seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        eng::Engine engine;
        engine.setSettings(&settings);
        engine.random().seed(static_cast<std::uint64_t>(seed));
        scenes::registerAll(engine);
        if (!engine.hasScene("LoadingScene")) engine.registerScene("LoadingScene", [](eng::Engine&) {});
        order::write(order::draw(engine.random()), GameManager::Instance());
        eng::Headless h(engine);
        engine.loadSceneNow("3cashRgister");

        autoplay::Bot bot(h);
        ASSERT_TRUE(player(bot)) << bot.reason;
        EXPECT_EQ(engine.activeScene(), "LoadingScene");
        EXPECT_EQ(LoadingScene::SceneNumber, 4);
        const GameManager& g = GameManager::Instance();
        EXPECT_EQ(g.things, 0);
        EXPECT_EQ(g.res, 58);
        EXPECT_FALSE(g.plus || g.zero || g.dollar10 || g.dollar50 || g.cashRegister);
        EXPECT_EQ(settings.GetInt("digit"), 11);
    }
}

}  // namespace
