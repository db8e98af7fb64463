// The scene-building kit: each definition makes what its fields say, and the words that used to mean
// different things in different builders (active and shown, a local and a world position) keep apart.
#include "scenes/kit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/nextSceneScript.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace {

// Answers the operation "tapped" by counting, with the argument it got.
class Counts : public eng::Behaviour {
  public:
    int taps = 0;
    int last = -1;
    void Awake() override {
        bind("tapped", std::function<void(int)>([this](int n) {
                 ++taps;
                 last = n;
             }));
    }
};

bool near(eng::Vec3 a, eng::Vec3 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
}

// `at` is relative to the parent, `worldAt` a point in the world, under parents moved, scaled and turned.
TEST(SceneKit, AtIsLocalAndWorldAtIsAWorldPoint) {
    struct Case {
        const char* what;
        eng::Vec3 parentAt;
        float parentScale;
        float parentTurn;
    };
    const Case cases[] = {
        {"a root parent at the origin", {0, 0, 0}, 1.0f, 0.0f},
        {"a moved parent", {3.2f, -1.0f, 0}, 1.0f, 0.0f},
        {"a moved, scaled and turned parent", {-2.0f, 1.5f, 0}, 1.5f, 90.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        eng::World w;
        eng::GameObject& group = scenes::addObject(w, {.name = "group",
                                                       .at = k.parentAt,
                                                       .angles = {0, 0, k.parentTurn},
                                                       .scale = {k.parentScale, k.parentScale, 1}});
        const eng::Vec3 point{1.0f, 2.0f, 0};
        eng::GameObject& local = scenes::addObject(w, {.name = "local", .parent = &group, .at = point});
        eng::GameObject& world = scenes::addObject(w, {.name = "world", .parent = &group, .worldAt = point});
        EXPECT_TRUE(near(local.localPosition(), point));
        EXPECT_TRUE(near(world.position(), point));
        EXPECT_EQ(world.parent(), &group);
    }
}

// An inactive object is not found and its sprite still says shown; a hidden sprite's object is found.
TEST(SceneKit, ActiveIsTheObjectsSwitchAndShownTheSprites) {
    eng::Engine engine;
    engine.registerScene("kit", [](eng::Engine& e) {
        scenes::addSpriteObject(e.world(), {.name = "asleep", .active = false, .tag = "kind"},
                                {.image = "thread#1", .order = 3});
        scenes::addSpriteObject(e.world(), {.name = "hidden"},
                                {.image = "thread#2", .order = 4, .shown = false, .alpha = 0.5f});
    });
    engine.loadSceneNow("kit");
    eng::World& w = engine.world();
    EXPECT_EQ(w.find("asleep"), nullptr);
    eng::GameObject* asleep = w.findIncludingInactive("asleep");
    ASSERT_NE(asleep, nullptr);
    EXPECT_EQ(asleep->tag, "kind");
    EXPECT_TRUE(asleep->get<eng::SpriteRenderer>()->enabled());
    eng::GameObject* hidden = w.find("hidden");
    ASSERT_NE(hidden, nullptr);
    const auto* sprite = hidden->get<eng::SpriteRenderer>();
    EXPECT_FALSE(sprite->enabled());
    EXPECT_EQ(sprite->sortingOrder, 4);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
}

// A button calls its operation on its own object unless told another; with no operation it only catches
// taps; its picture and its place among buttons share one order; a press sound comes with its source.
TEST(SceneKit, ButtonsCallTheirOwnObjectByDefaultAndCatchOnlyWithoutAnOperation) {
    eng::Engine engine;
    Counts* own = nullptr;
    Counts* elsewhere = nullptr;
    engine.registerScene("kit", [&](eng::Engine& e) {
        eng::World& w = e.world();
        eng::GameObject& self = scenes::addButtonObject(
            w, {.name = "self"}, {.image = "key#1", .order = 7, .operation = "tapped", .argument = 4});
        own = &self.add<Counts>();
        eng::GameObject& receiver = w.create("receiver");
        elsewhere = &receiver.add<Counts>();
        scenes::addButtonObject(
            w, {.name = "sender"},
            {.target = receiver.id(), .operation = "tapped", .argument = 9, .pressSound = "button"});
        scenes::addButtonObject(w, {.name = "catcher"}, {.size = {15, 10}, .order = 60});
    });
    engine.loadSceneNow("kit");
    eng::World& w = engine.world();

    eng::GameObject* self = w.find("self");
    ASSERT_TRUE(self->get<eng::UIButton>()->tap());
    EXPECT_EQ(own->taps, 1);
    EXPECT_EQ(own->last, 4);
    EXPECT_EQ(self->get<eng::UIImage>()->sortingOrder, 7);
    EXPECT_EQ(self->get<eng::UIButton>()->sortingOrder, 7);
    EXPECT_FALSE(self->get<eng::UIButton>()->soundOnPress);
    EXPECT_EQ(self->get<eng::AudioSource>(), nullptr);

    eng::GameObject* sender = w.find("sender");
    ASSERT_TRUE(sender->get<eng::UIButton>()->tap());
    EXPECT_EQ(elsewhere->taps, 1);
    EXPECT_EQ(elsewhere->last, 9);
    EXPECT_EQ(own->taps, 1);
    EXPECT_TRUE(sender->get<eng::UIButton>()->soundOnPress);
    ASSERT_NE(sender->get<eng::AudioSource>(), nullptr);
    EXPECT_EQ(sender->get<eng::AudioSource>()->clip, "button");
    EXPECT_EQ(sender->get<eng::UIImage>(), nullptr);  // no picture asked for

    eng::GameObject* catcher = w.find("catcher");
    EXPECT_FALSE(catcher->get<eng::UIButton>()->onClick.target.valid());
    EXPECT_FALSE(catcher->get<eng::UIButton>()->tap());
    EXPECT_EQ(catcher->get<eng::UIButton>()->sortingOrder, 60);
}

TEST(SceneKit, VariantsAreNumberedNamesAndPictures) {
    const auto rolls = scenes::variants({.name = "cloth roll", .image = "cloth_roll", .numbers = {2, 4}});
    ASSERT_EQ(rolls.size(), 3u);
    EXPECT_EQ(rolls[0].number, 2);
    EXPECT_EQ(rolls[0].name, "cloth roll (2)");
    EXPECT_EQ(rolls[2].image, "cloth_roll#4");
    EXPECT_TRUE(scenes::variants({.name = "none"}).empty());  // no numbers given, no variants

    // A script's table by variant number: nothing at 0 or below the first, the picture at its number.
    const auto table = scenes::variantSprites({.image = "button_big", .numbers = {2, 6}}, {1.5f, 1.5f});
    ASSERT_EQ(table.size(), 7u);
    EXPECT_TRUE(table[0].empty());
    EXPECT_TRUE(table[1].empty());
    EXPECT_EQ(table[2], (eng::Sprite{"button_big#2", {1.5f, 1.5f}}));
    EXPECT_EQ(table[6], (eng::Sprite{"button_big#6", {1.5f, 1.5f}}));
}

// The one next button: its picture, its order among buttons, its press sound, and its tap passes the
// stage on to its nextSceneScript.
TEST(SceneKit, TheNextButtonCarriesItsPictureSoundAndStage) {
    eng::Engine engine;
    engine.registerScene("kit", [](eng::Engine& e) {
        scenes::addNextButton(e.world(), {.at = {5.6f, -6.5f, 0}, .toStage = 7});
    });
    engine.loadSceneNow("kit");
    eng::GameObject* next = engine.world().find("nextButton");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(near(next->position(), {5.6f, -6.5f, 0}));
    const auto* button = next->get<eng::UIButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(next->get<eng::UIImage>()->sprite.image, "button_next");
    EXPECT_EQ(button->sortingOrder, 5);
    EXPECT_TRUE(button->soundOnPress);
    EXPECT_EQ(next->get<eng::AudioSource>()->clip, "button");
    EXPECT_EQ(button->onClick.target, next->id());
    EXPECT_EQ(button->onClick.operation, "OnClickNextButtoN");
    EXPECT_EQ(std::get<int>(button->onClick.argument), 7);
    EXPECT_NE(next->get<nextSceneScript>(), nullptr);
}

// Every scene's next button comes from the one builder: the same picture and size, the same order
// among buttons and the same press sound, whatever stage it leads to.
TEST(SceneKit, EveryScenesNextButtonIsTheOneBuilders) {
    GameManager::resetForTests();
    platform::Log::capture(true);
    eng::Engine engine;
    scenes::registerAll(engine);
    int seen = 0;
    for (const std::string& scene : engine.sceneNames()) {
        SCOPED_TRACE(scene);
        engine.loadSceneNow(scene);
        for (const char* name : {"nextButton", "nextScene"}) {
            const eng::GameObject* o = engine.world().findIncludingInactive(name);
            if (!o) continue;
            ++seen;
            EXPECT_NE(o->get<nextSceneScript>(), nullptr);
            const auto* button = o->get<eng::UIButton>();
            const auto* image = o->get<eng::UIImage>();
            const auto* sound = o->get<eng::AudioSource>();
            ASSERT_TRUE(button && image && sound) << o->name;
            EXPECT_EQ(image->sprite, (eng::Sprite{"button_next", {2.4f, 1.6f}}));
            EXPECT_EQ(image->sortingOrder, 5);
            EXPECT_EQ(button->sortingOrder, 5);
            EXPECT_TRUE(button->soundOnPress);
            EXPECT_EQ(sound->clip, "button");
            EXPECT_EQ(button->onClick.operation, "OnClickNextButtoN");
            EXPECT_EQ(button->onClick.target, o->id());
        }
    }
    EXPECT_GE(seen, 8);  // every stage from the counter to the showcase
    platform::Log::capture(false);
}

}  // namespace
