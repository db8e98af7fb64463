// The autoplay plays every group of stages by pointer input alone, many games in a row: one table of
// cases, a row per group, each with the scenes it plays in turn, how its orders come about and what must
// hold after each scene, each game and all of them. Every scene played ends on the loading screen with
// the following stage number stored by its next button.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay/bot.hpp"
#include "engine/backend/headless/headless.hpp"
#include "engine/core/random.hpp"
#include "engine/media/audio.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/Order.hpp"
#include "platform/device/log.hpp"
#include "platform/device/settings.hpp"
#include "scenes/counter_scene.hpp"
#include "scenes/scenes.hpp"
#include "scenes/shopping_scene.hpp"
#include "tests/game/stage_fixture.hpp"

namespace {

using gametest::buildMenuWithMusic;
using gametest::objectsNamed;

// One game of a case: a fresh engine, seeded with the game's number, playing through the bot.
struct Game {
    std::uint64_t seed;
    eng::Engine& engine;
    eng::Headless& h;
};

struct AutoplayCase {
    const char* name = "";
    std::vector<const char*> scenes;  // played in turn
    std::uint64_t games = 1;          // seeds 1 to games
    // One process: the game state and the stored settings carry from one game to the next.
    bool oneProcess = false;
    // Before the first scene: the scenes beyond the game's own (none: every scene of the game, with a
    // stand-in loading screen where the build has none), the order, a scene to come from.
    std::function<void(Game&)> prepare;
    std::function<void(Game&, const std::string& scene)> afterScene;
    std::function<void(Game&)> afterGame;
    std::function<void()> afterAll;
};

// The stage (1 to 9) that a scene plays.
int stageOf(const std::string& scene) {
    for (int stage = 1; stage <= 9; ++stage)
        if (LoadingScene::sceneFor(stage) == scene) return stage;
    return 0;
}

int plays(eng::Engine& engine, const std::string& clip) {
    auto& device = static_cast<eng::RecordingAudioDevice&>(engine.audio());
    return static_cast<int>(std::count_if(device.events.begin(), device.events.end(),
                                          [&](const auto& e) { return e.play && e.clip == clip; }));
}

// Values of one order field for `count` orders: shuffled rounds of its whole range, so every value occurs
// while the order of values is random.
std::vector<int> drawRounds(std::mt19937& rng, const order::Range& range, int count) {
    std::vector<int> out;
    std::vector<int> round(static_cast<std::size_t>(range.count()));
    while (static_cast<int>(out.size()) < count) {
        std::iota(round.begin(), round.end(), range.low);
        std::shuffle(round.begin(), round.end(), rng);
        out.insert(out.end(), round.begin(), round.end());
    }
    out.resize(static_cast<std::size_t>(count));
    return out;
}

AutoplayCase counterAndAisle() {
    AutoplayCase c;
    c.name = "CounterAndAisle";
    c.scenes = {"1CounterScene", "2shopping"};
    c.games = 50;
    c.prepare = [](Game& g) {
        g.engine.registerScene("1CounterScene", scenes::buildCounterScene);
        g.engine.registerScene("2shopping", scenes::buildShoppingScene);
        g.engine.registerScene("LoadingScene", [](eng::Engine&) {});  // where the next buttons lead
    };
    c.afterScene = [](Game& g, const std::string& scene) {
        if (scene == "1CounterScene") {
            EXPECT_EQ(plays(g.engine, "pop"), 9);  // the dress and eight cells
            EXPECT_NE(g.engine.world().find("Grid_not_Destroy"), nullptr);
        } else {
            EXPECT_EQ(plays(g.engine, "sparkle"), 9);  // nine catches, none twice
            EXPECT_EQ(g.engine.world().find("Grid_not_Destroy"), nullptr);
            EXPECT_EQ(GameManager::Instance().ThingsCounter, 0);
        }
    };
    return c;
}

// The first checkout reads "digit" 0, the later ones start from 11.
AutoplayCase checkout() {
    AutoplayCase c;
    c.name = "Checkout";
    c.scenes = {"3cashRgister"};
    c.games = 50;
    c.oneProcess = true;
    c.prepare = [](Game& g) { order::write(order::draw(g.engine.random()), GameManager::Instance()); };
    c.afterGame = [](Game& g) {
        const GameManager& gm = GameManager::Instance();
        EXPECT_EQ(gm.things, 0);
        EXPECT_EQ(gm.res, 58);
        EXPECT_FALSE(gm.plus || gm.zero || gm.dollar10 || gm.dollar50 || gm.cashRegister);
        EXPECT_EQ(g.engine.settings().GetInt("digit"), 11);
    };
    return c;
}

const std::vector<const char*> kEarlyTailoring = {"4cuttingClothes", "5pressingScene", "6cuttingDress"};

AutoplayCase tailoringWithTheDefaultOrder() {
    AutoplayCase c;
    c.name = "TailoringWithTheDefaultOrder";
    c.scenes = kEarlyTailoring;
    c.afterGame = [](Game&) { EXPECT_EQ(GameManager::Instance().dotCounter, order::dotsOf(4)); };
    return c;
}

// Fifty orders in which every dress and every variant of every field of the three stages occurs, each
// field drawn on its own (not coupled as the counter couples them).
AutoplayCase tailoringWithEveryDressAndVariant() {
    constexpr int kOrders = 50;
    struct Orders {
        std::vector<int> dress, cloth, thread, tape, iron, shower, chalk, scissors;
        std::set<int> dressesSeen, clothsSeen, threadsSeen, scissorsSeen;
    };
    auto orders = std::make_shared<Orders>();
    std::mt19937 rng(20261223);
    orders->dress = drawRounds(rng, order::Dress, kOrders);
    orders->cloth = drawRounds(rng, order::Dress_Color, kOrders);
    orders->thread = drawRounds(rng, order::thread_color, kOrders);
    orders->tape = drawRounds(rng, order::inchitap, kOrders);
    orders->iron = drawRounds(rng, order::iron, kOrders);
    orders->shower = drawRounds(rng, order::shower, kOrders);
    orders->chalk = drawRounds(rng, order::chalk, kOrders);
    orders->scissors = drawRounds(rng, order::sissor, kOrders);

    AutoplayCase c;
    c.name = "TailoringWithEveryDressAndVariant";
    c.scenes = kEarlyTailoring;
    c.games = kOrders;
    c.prepare = [orders](Game& g) {
        const auto i = static_cast<std::size_t>(g.seed - 1);
        GameManager& gm = GameManager::Instance();
        gm.Dress = gm.character = orders->dress[i];
        gm.Dress_Color = orders->cloth[i];
        gm.thread_color = orders->thread[i];
        gm.inchitap = orders->tape[i];
        gm.iron = orders->iron[i];
        gm.shower = orders->shower[i];
        gm.chalk = orders->chalk[i];
        gm.sissor = orders->scissors[i];
        orders->dressesSeen.insert(gm.Dress);
        orders->clothsSeen.insert(gm.Dress_Color);
        orders->threadsSeen.insert(gm.thread_color);
        orders->scissorsSeen.insert(gm.sissor);
    };
    c.afterGame = [](Game&) {
        const GameManager& gm = GameManager::Instance();
        EXPECT_EQ(gm.dotCounter, order::dotsOf(gm.Dress));
    };
    c.afterAll = [orders] {
        auto all = [](const order::Range& r) { return static_cast<std::size_t>(r.count()); };
        EXPECT_EQ(orders->dressesSeen.size(), all(order::Dress));
        EXPECT_EQ(orders->clothsSeen.size(), all(order::Dress_Color));
        EXPECT_EQ(orders->threadsSeen.size(), all(order::thread_color));
        EXPECT_EQ(orders->scissorsSeen.size(), all(order::sissor));
    };
    return c;
}

// From a menu with its music, through stitching, buttons and the showcase, and back to the menu, which
// then holds its one music object and nothing of the finished dress.
AutoplayCase lateStages() {
    auto dresses = std::make_shared<std::set<int>>();
    AutoplayCase c;
    c.name = "LateStages";
    c.scenes = {"7stichingDress", "8button", "LastScene"};
    c.games = 50;
    c.prepare = [dresses](Game& g) {
        eng::Random draws(g.seed);
        order::write(order::draw(draws), GameManager::Instance());
        dresses->insert(GameManager::Instance().Dress);
        g.engine.registerScene("0MainScene", buildMenuWithMusic);
        g.engine.registerScene("LoadingScene", [](eng::Engine&) {});
        g.engine.loadSceneNow("0MainScene");
        g.h.frames(2);
        LoadingScene::SceneNumber = 7;
    };
    c.afterGame = [](Game& g) {
        EXPECT_EQ(GameManager::Instance().dotCounter, order::dotsOf(GameManager::Instance().Dress));
        g.engine.loadSceneNow(LoadingScene::sceneFor(LoadingScene::SceneNumber));
        g.h.frames(2);
        EXPECT_EQ(g.engine.activeScene(), "0MainScene");
        EXPECT_EQ(objectsNamed(g.engine, "bgsound"), 1);
        EXPECT_EQ(objectsNamed(g.engine, "NotToDestroy"), 0);
        EXPECT_EQ(objectsNamed(g.engine, "5"), 0);
        platform::Log::take();
    };
    c.afterAll = [dresses] { EXPECT_EQ(dresses->size(), static_cast<std::size_t>(order::kDressModels)); };
    return c;
}

class StageAutoplay : public ::testing::TestWithParam<AutoplayCase> {};

TEST_P(StageAutoplay, PlaysEveryGameToTheLoadingScreen) {
    const AutoplayCase& c = GetParam();
    platform::Log::capture(true);
    GameManager::resetForTests();
    LoadingScene::SceneNumber = 0;
    platform::Settings settings;
    for (std::uint64_t seed = 1; seed <= c.games; ++seed) {
        SCOPED_TRACE("game " + std::to_string(seed));
        if (!c.oneProcess) GameManager::resetForTests();
        platform::Settings fresh;
        eng::Engine engine;
        engine.setSettings(c.oneProcess ? &settings : &fresh);
        engine.random().seed(seed);
        scenes::registerAll(engine);
        if (!engine.hasScene("LoadingScene")) engine.registerScene("LoadingScene", [](eng::Engine&) {});
        eng::Headless h(engine);
        autoplay::Bot bot(h);
        Game game{seed, engine, h};
        if (c.prepare) c.prepare(game);

        for (const std::string scene : c.scenes) {
            SCOPED_TRACE(scene);
            engine.loadSceneNow(scene);
            autoplay::ScenePlayer player = autoplay::playerFor(scene);
            ASSERT_TRUE(player);
            ASSERT_TRUE(player(bot)) << bot.reason;
            ASSERT_EQ(engine.activeScene(), "LoadingScene");
            ASSERT_EQ(LoadingScene::SceneNumber, stageOf(scene) + 1);
            if (c.afterScene) c.afterScene(game, scene);
        }
        if (c.afterGame) c.afterGame(game);
    }
    if (c.afterAll) c.afterAll();
    platform::Log::capture(false);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageAutoplay,
                         ::testing::Values(counterAndAisle(), checkout(), tailoringWithTheDefaultOrder(),
                                           tailoringWithEveryDressAndVariant(), lateStages()),
                         [](const ::testing::TestParamInfo<AutoplayCase>& info) { return info.param.name; });

}  // namespace
