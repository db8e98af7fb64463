// The autoplay plays the last three stages (stitching, buttons, final showcase) through pointer input
// only, for 50 seeds in a row, each with an order drawn at random, and comes back to a menu that then
// holds exactly one music object.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/autoplay/bot.hpp"
#include "engine/backend/headless/headless.hpp"
#include "engine/core/random.hpp"
#include "engine/media/audio.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/Order.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace {

// The menu's part in this: it brings "bgsound" and keeps it across loads once running.
class KeepMusic : public eng::Behaviour {
  public:
    void Start() override { eng::DontDestroyOnLoad(&gameObject()); }
};

void buildMenuWithMusic(eng::Engine& e) {
    eng::GameObject& music = e.world().create("bgsound");
    music.add<eng::AudioSource>("music", true, true);
    music.add<KeepMusic>();
}

int objectsNamed(const eng::Engine& e, const std::string& name) {
    int n = 0;
    for (eng::GameObject* o : e.world().objects())
        if (!o->destroyed() && o->name == name) ++n;
    return n;
}

TEST(LateStagesAutoplay, PlaysStitchingButtonsAndShowcaseForFiftySeedsInARow) {
    platform::Log::capture(true);
    std::set<int> dresses;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        GameManager::resetForTests();
        eng::Random draws(seed);
        order::write(order::draw(draws), GameManager::Instance());
        dresses.insert(GameManager::Instance().Dress);

        eng::Engine engine;
        engine.random().seed(seed);
        scenes::registerAll(engine);
        engine.registerScene("0MainScene", buildMenuWithMusic);
        engine.registerScene("LoadingScene", [](eng::Engine&) {});
        eng::Headless h(engine);
        autoplay::Bot bot(h);

        engine.loadSceneNow("0MainScene");
        h.frames(2);
        LoadingScene::SceneNumber = 7;
        for (int stage : {7, 8, 9}) {
            std::string scene = LoadingScene::sceneFor(stage);
            engine.loadSceneNow(scene);
            autoplay::ScenePlayer play = autoplay::playerFor(scene);
            ASSERT_TRUE(play) << scene;
            ASSERT_TRUE(play(bot)) << scene << ": " << bot.reason;
            ASSERT_EQ(engine.activeScene(), "LoadingScene") << scene;
            ASSERT_EQ(LoadingScene::SceneNumber, stage + 1) << scene;
        }
        EXPECT_EQ(GameManager::Instance().dotCounter, order::dotsOf(GameManager::Instance().Dress));
        engine.loadSceneNow(LoadingScene::sceneFor(LoadingScene::SceneNumber));
        h.frames(2);
        EXPECT_EQ(engine.activeScene(), "0MainScene");
        EXPECT_EQ(objectsNamed(engine, "bgsound"), 1);
        EXPECT_EQ(objectsNamed(engine, "NotToDestroy"), 0);
        EXPECT_EQ(objectsNamed(engine, "5"), 0);
        platform::Log::take();
    }
    EXPECT_EQ(dresses.size(), 4u);
    platform::Log::capture(false);
}

}  // namespace
