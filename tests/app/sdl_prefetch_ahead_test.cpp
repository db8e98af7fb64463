// The loading screen's art prefetch asks the next scene's scripts what they will pick: each stage that
// picks pictures from the order when it starts (the dress in the ordered cloth, the ordered thread on the
// machine, the list the counter draws) has them made before it opens. The game's real scenes and art,
// drawn by the window's SceneRenderer into a software renderer; the scene then runs headless.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/backend/sdl/offscreen.hpp"
#include "engine/media/sprite.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/Order.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"
#include "tests/app/sdl_test_support.hpp"

namespace {

struct StageCase {
    const char* scene;
    double seconds;  // how long the scene runs on its own (the counter fills its list in ten seconds)
};

class PrefetchAhead : public ::testing::TestWithParam<StageCase> {
  protected:
    void SetUp() override {
        sdltest::useDummyDrivers();
        GameManager::resetForTests();
        LoadingScene::SceneNumber = 0;
        platform::Log::capture(true);
        scenes::registerAll(engine);
        engine.random().seed(5);
        // An order away from the lowest values, as a counter drew it.
        order::write({.character = 3, .Dress_Color = 7, .thread_color = 9, .needle = 4, .sissor = 5},
                     GameManager::Instance());
    }
    void TearDown() override { platform::Log::capture(false); }

    eng::Engine engine;
    eng::Headless h{engine};
};

// Every palette variant ("kind#N", the pictures picked from the order) the scene shows in its first
// seconds was asked ahead, before the scene was built for real; the pictures objects on show were built
// with and that their scripts replace before they show were not, nor the hidden alternatives it does not
// show.
TEST_P(PrefetchAhead, ThePicturesTheScriptsPickFromTheOrderAreMadeBeforeTheSceneOpens) {
    const StageCase c = GetParam();
    eng::sdl::Offscreen off(1200, 800);
    ASSERT_TRUE(off.ok());
    eng::sdl::SceneRenderer& r = off.scene();
    ASSERT_TRUE(r.prefetchScene(engine, c.scene));
    r.art().finishPending();
    const std::size_t made = r.art().stats().rasterisations;

    engine.loadSceneNow(c.scene);
    // The pictures of the objects on show as built, before the scripts start and give some of them others.
    std::vector<std::pair<eng::ObjectId, std::string>> built;
    for (const eng::GameObject* o : engine.world().objects())
        if (const auto* s = o->get<eng::SpriteRenderer>(); s && !s->sprite.empty() && o->activeInHierarchy())
            built.emplace_back(o->id(), s->sprite.image);
    std::set<std::string> variants;  // palette variants shown
    std::set<std::string> shown;     // every picture shown
    for (double t = 0.0; t < c.seconds; t += 1.0 / 60.0) {
        h.frames();
        for (const eng::GameObject* o : engine.world().objects()) {
            if (o->destroyed() || !o->activeInHierarchy()) continue;
            const auto* s = o->get<eng::SpriteRenderer>();
            if (!s || !s->enabled() || s->sprite.empty()) continue;
            shown.insert(s->sprite.image);
            if (s->sprite.image.find('#') != std::string::npos) variants.insert(s->sprite.image);
        }
    }
    ASSERT_FALSE(variants.empty());
    for (const std::string& image : variants)
        EXPECT_GT(r.art().sizesOf(image), 0u) << c.scene << " shows " << image << ", not made ahead";
    // A picture a script replaced at its start, and never shown, was not made.
    for (const auto& [id, image] : built) {
        const eng::GameObject* o = engine.world().resolve(id);
        const auto* s = o ? o->get<eng::SpriteRenderer>() : nullptr;
        if (s && s->sprite.image != image && !shown.count(image)) {
            EXPECT_EQ(r.art().sizesOf(image), 0u)
                << c.scene << ": " << o->name << " was built with " << image
                << ", replaced before it showed, and made ahead all the same";
        }
    }
    // Not every fabric of every dress: the art made ahead stays near what the scene shows.
    EXPECT_LT(made, shown.size() + 30u)
        << "made ahead " << made << " pictures for " << shown.size() << " shown";
}

INSTANTIATE_TEST_SUITE_P(Stages, PrefetchAhead,
                         ::testing::Values(StageCase{"1CounterScene", 10.0}, StageCase{"3cashRgister", 2.0},
                                           StageCase{"4cuttingClothes", 2.0},
                                           StageCase{"5pressingScene", 2.0}, StageCase{"6cuttingDress", 2.0},
                                           StageCase{"7stichingDress", 2.0}, StageCase{"8button", 2.0}),
                         [](const auto& info) {
                             std::string name = info.param.scene;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return "scene_" + name;
                         });

}  // namespace
