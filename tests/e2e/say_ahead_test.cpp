// Saying ahead in whole games: at every loading screen the next scene is built aside and its scripts are
// asked which pictures they will pick (as the window's art prefetch asks them). Asking must leave the
// game exactly as it is (the world at every return to the menu, the order, the log, the random draws),
// and what the scripts say must be what the scene then shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/headless/replay.hpp"
#include "engine/core/ahead.hpp"
#include "engine/media/sprite.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/Order.hpp"
#include "tests/e2e/reliability_support.hpp"

namespace {

using reliability::WholeGame;

// The pictures of the sprites shown in `world` (enabled, on active objects).
void collectShown(const eng::World& world, std::set<std::string>& shown) {
    for (const eng::GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        if (const auto* s = o->get<eng::SpriteRenderer>(); s && s->enabled() && !s->sprite.empty())
            shown.insert(s->sprite.image);
    }
}

// What a game looked like: the world at each opening of the menu and at the end, the order of the last
// game, the log, and the generator's next draw.
struct Outcome {
    std::vector<std::uint64_t> menuHashes;
    std::uint64_t endHash = 0;
    std::vector<std::int32_t> orderFields;
    std::vector<std::string> log;
    int nextDraw = 0;
};

// Plays `laps` games from `seed`; with `askAhead`, every loading screen asks the next scene's scripts a
// little after it opens (and asks every scene of the table at once too, whatever the stage: asking must
// be harmless in any state of the game), and the pictures said for the next scene are checked against
// those it shows in its visit.
Outcome play(std::uint64_t seed, int laps, bool askAhead, int* said = nullptr) {
    Outcome out;
    WholeGame game({.seed = seed});
    game.engine.onSceneLoaded([&](const std::string& scene) {
        if (scene == "0MainScene") out.menuHashes.push_back(eng::worldHash(game.engine.world()));
    });
    struct Visit {
        std::string scene;           // the scene said ahead for, once its visit began
        std::set<std::string> said;  // what its scripts said they will show
        std::set<std::string> shown;
    };
    Visit visit;
    double loadingFor = 0.0;
    bool asked = false;
    auto checkVisit = [&] {
        for (const std::string& image : visit.said)
            EXPECT_TRUE(visit.shown.count(image)) << visit.scene << ": said " << image << ", never shown";
        visit = {};
    };
    if (askAhead) {
        game.engine.addFrameHook([&](double dt) {
            eng::Engine& engine = game.engine;
            const std::string& open = engine.activeScene();
            if (!visit.scene.empty() && visit.scene == open) collectShown(engine.world(), visit.shown);
            if (open != "LoadingScene") {
                loadingFor = 0.0;
                asked = false;
                return;
            }
            if (!visit.scene.empty() && visit.shown.size() > 0) checkVisit();
            loadingFor += dt;
            if (asked || loadingFor < 0.65) return;
            asked = true;
            for (std::int32_t stage = 0; stage <= 10; ++stage) {
                const std::string scene = LoadingScene::sceneFor(stage);
                const bool next = stage == LoadingScene::SceneNumber;
                engine.previewScene(scene, [&](const eng::World& world) {
                    eng::ShownAhead ahead(world, engine.random());
                    ahead.ask();
                    if (!next) return;
                    visit = {};
                    visit.scene = scene;
                    for (const eng::ShownAhead::Picture& p : ahead.pictures()) visit.said.insert(*p.image);
                    for (const eng::GameObject* o : ahead.objects())
                        if (const auto* s = o->get<eng::SpriteRenderer>(); s && !s->sprite.empty())
                            visit.said.insert(s->sprite.image);
                    if (said) *said += static_cast<int>(visit.said.size());
                });
            }
        });
    }
    autoplay::RunResult result = game.play(laps);
    EXPECT_TRUE(result.ok) << result.reason;
    out.endHash = eng::worldHash(game.engine.world());
    for (const order::Range* f : order::kFields)
        out.orderFields.push_back(GameManager::Instance().*(f->member));
    out.log = platform::Log::take();
    out.nextDraw = game.engine.random().Range(0, 1 << 30);
    return out;
}

TEST(SayingAhead, AskingEverySceneAtEveryLoadingScreenLeavesTheGameAsItIsAndWhatIsSaidIsShown) {
    for (std::uint64_t seed : {3u, 11u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Outcome plain = play(seed, 2, false);
        int said = 0;
        const Outcome asked = play(seed, 2, true, &said);
        EXPECT_GT(said, 40) << "the stages' scripts said what they will pick";
        EXPECT_EQ(asked.menuHashes, plain.menuHashes);
        EXPECT_EQ(asked.endHash, plain.endHash);
        EXPECT_EQ(asked.orderFields, plain.orderFields);
        EXPECT_EQ(asked.log, plain.log);
        EXPECT_EQ(asked.nextDraw, plain.nextDraw);
        EXPECT_EQ(plain.menuHashes.size(), 3u);
    }
}

}  // namespace
