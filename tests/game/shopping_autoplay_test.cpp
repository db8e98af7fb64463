// The autoplay plays the order counter and the shopping aisle by pointer input alone, for many orders.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autoplay/bot.hpp"
#include "engine/backend/headless/headless.hpp"
#include "engine/media/audio.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "scenes/counter_scene.hpp"
#include "scenes/shopping_scene.hpp"

namespace {

// Counts the starts of one clip over the engine's whole life, across scene loads. The cast is
// unchecked, so the engine's audio device must be a RecordingAudioDevice.
int plays(eng::Engine& engine, const std::string& clip) {
    auto& device = static_cast<eng::RecordingAudioDevice&>(engine.audio());
    return static_cast<int>(std::count_if(device.events.begin(), device.events.end(),
                                          [&](const auto& e) { return e.play && e.clip == clip; }));
}

TEST(ShoppingAutoplay, PlaysCounterAndAisleForFiftyOrders) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // GameManager outlives each round's engine, so the last order and count would otherwise
        // carry over.
        GameManager::resetForTests();
        eng::Engine engine;
        // Seeded before the counter loads, because the order is drawn when that scene starts.
        engine.random().seed(seed);
        engine.registerScene("1CounterScene", scenes::buildCounterScene);
        engine.registerScene("2shopping", scenes::buildShoppingScene);
        engine.registerScene("LoadingScene", [](eng::Engine&) {});  // where the next buttons lead
        eng::Headless h(engine);
        autoplay::Bot bot(h);

        engine.loadSceneNow("1CounterScene");
        ASSERT_TRUE(autoplay::playerFor("1CounterScene")(bot)) << bot.reason;
        // This static is not reset in the loop, but a 3 left by the previous round cannot pass for
        // 2.
        EXPECT_EQ(LoadingScene::SceneNumber, 2);
        EXPECT_EQ(plays(engine, "pop"), 9);  // the dress and eight cells
        ASSERT_NE(engine.world().find("Grid_not_Destroy"), nullptr);

        // The same engine goes on, so the kept list and the drawn order reach the aisle.
        engine.loadSceneNow("2shopping");
        ASSERT_TRUE(autoplay::playerFor("2shopping")(bot)) << bot.reason;
        EXPECT_EQ(LoadingScene::SceneNumber, 3);
        EXPECT_EQ(plays(engine, "sparkle"), 9);  // nine catches, none twice
        EXPECT_EQ(engine.world().find("Grid_not_Destroy"), nullptr);
        // The ninth catch takes the count from 9 back to 0.
        EXPECT_EQ(GameManager::Instance().ThingsCounter, 0);
    }
}

}  // namespace
