// The autoplay plays the three tailoring stages of cloth cutting, pressing and dress cutting through
// pointer input only, for 50 orders in a row; across them every dress and every variant of every order
// field occurs.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay/bot.hpp"
#include "engine/backend/headless/headless.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/Order.hpp"
#include "scenes/dress_outline.hpp"
#include "scenes/scenes.hpp"

namespace {

// Values of one order field for `count` orders: shuffled rounds of its whole range, so every value occurs
// while the order of values is random.
std::vector<int> drawRounds(std::mt19937& rng, const order::Range& range, int count) {
    std::vector<int> out;
    std::vector<int> round(static_cast<std::size_t>(range.high - range.low + 1));
    while (static_cast<int>(out.size()) < count) {
        std::iota(round.begin(), round.end(), range.low);
        std::shuffle(round.begin(), round.end(), rng);
        out.insert(out.end(), round.begin(), round.end());
    }
    out.resize(static_cast<std::size_t>(count));
    return out;
}

struct Stage {
    const char* scene;
    int next;  // the stage number its next button stores
};
constexpr Stage kStages[] = {{"4cuttingClothes", 5}, {"5pressingScene", 6}, {"6cuttingDress", 7}};

// Plays the three stages in turn on one engine; false (with the reason) when a player gets stuck.
void playStages(eng::Engine& engine, autoplay::Bot& bot, const std::string& order) {
    for (const Stage& stage : kStages) {
        engine.loadSceneNow(stage.scene);
        auto player = autoplay::playerFor(stage.scene);
        ASSERT_TRUE(player) << stage.scene;
        ASSERT_TRUE(player(bot)) << order << ", " << stage.scene << ": " << bot.reason;
        EXPECT_EQ(engine.activeScene(), "LoadingScene") << order << ", " << stage.scene;
        EXPECT_EQ(LoadingScene::SceneNumber, stage.next) << order << ", " << stage.scene;
    }
}

TEST(TailoringAutoplay, PlaysTheStagesWithTheDefaultOrder) {
    GameManager::resetForTests();
    eng::Engine engine;
    scenes::registerAll(engine);
    if (!engine.hasScene("LoadingScene")) engine.registerScene("LoadingScene", [](eng::Engine&) {});
    eng::Headless h(engine);
    autoplay::Bot bot(h);
    playStages(engine, bot, "default order");
    EXPECT_EQ(GameManager::Instance().dotCounter, order::dotsOf(4));  // the default order's dress
}

TEST(TailoringAutoplay, PlaysFiftyOrdersInARowWithEveryDressAndVariant) {
    constexpr int kOrders = 50;
    std::mt19937 rng(20261223);
    const auto dress = drawRounds(rng, order::Dress, kOrders);
    const auto cloth = drawRounds(rng, order::Dress_Color, kOrders);
    const auto thread = drawRounds(rng, order::thread_color, kOrders);
    const auto tape = drawRounds(rng, order::inchitap, kOrders);
    const auto iron = drawRounds(rng, order::iron, kOrders);
    const auto shower = drawRounds(rng, order::shower, kOrders);
    const auto chalk = drawRounds(rng, order::chalk, kOrders);
    const auto scissors = drawRounds(rng, order::sissor, kOrders);
    std::set<int> dressesSeen, clothsSeen, threadsSeen, scissorsSeen;

    for (int seed = 0; seed < kOrders; ++seed) {
        const auto i = static_cast<std::size_t>(seed);
        GameManager::resetForTests();
        GameManager& gm = GameManager::Instance();
        gm.Dress = gm.character = dress[i];
        gm.Dress_Color = cloth[i];
        gm.thread_color = thread[i];
        gm.inchitap = tape[i];
        gm.iron = iron[i];
        gm.shower = shower[i];
        gm.chalk = chalk[i];
        gm.sissor = scissors[i];
        dressesSeen.insert(gm.Dress);
        clothsSeen.insert(gm.Dress_Color);
        threadsSeen.insert(gm.thread_color);
        scissorsSeen.insert(gm.sissor);

        eng::Engine engine;
        engine.random().seed(static_cast<std::uint64_t>(seed) + 1);
        scenes::registerAll(engine);
        if (!engine.hasScene("LoadingScene")) engine.registerScene("LoadingScene", [](eng::Engine&) {});
        eng::Headless h(engine);
        autoplay::Bot bot(h);
        playStages(engine, bot, "order " + std::to_string(seed));
        if (HasFatalFailure()) return;
        EXPECT_EQ(gm.dotCounter, scenes::dressDotCount(gm.Dress)) << "order " << seed;
    }
    EXPECT_EQ(dressesSeen.size(), 4u);
    EXPECT_EQ(clothsSeen.size(), 11u);
    EXPECT_EQ(threadsSeen.size(), 12u);
    EXPECT_EQ(scissorsSeen.size(), 9u);
}

}  // namespace
