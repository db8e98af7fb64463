// The final showcase "LastScene", entered as in play: from a menu that keeps its music, through the
// buttons stage that packs the finished dress, and back to the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/Order.hpp"
#include "game/input/Drag.hpp"
#include "scenes/buttons.hpp"
#include "scenes/last_scene.hpp"
#include "tests/game/stage_fixture.hpp"

namespace {

using gametest::buildMenuWithMusic;
using gametest::objectsNamed;

struct Showcase : gametest::Stage {
    Showcase() : Stage("LastScene") {}
    void SetUp() override {
        Stage::SetUp();
        engine.registerScene("0MainScene", buildMenuWithMusic);
        standIn("LoadingScene");
    }

    // The menu, then the buttons stage played to its next button, then the loading screen.
    void comeFromTheButtonsStage() {
        engine.loadSceneNow("0MainScene");
        h.frames(1);
        LoadingScene::SceneNumber = 8;
        engine.loadSceneNow("8button");
        h.frames(1);
        ASSERT_TRUE(h.tapButton("textureButton"));
        ASSERT_TRUE(h.tapButton("buttonButton"));
        for (const char* name : {"needle1", "needle2", "needle3"}) {
            eng::GameObject* n = find(name);
            ASSERT_NE(n, nullptr) << name;
            h.press(centre(*n));
            ASSERT_TRUE(h.runUntil([n] { return !n->activeSelf(); }, 10.0)) << name;
            h.release();
        }
        h.run(3.0);
        ASSERT_TRUE(h.tapButton("nextButton"));
        h.frames(1);
        ASSERT_EQ(engine.activeScene(), "LoadingScene");
    }
    void openShowcase() {
        comeFromTheButtonsStage();
        engine.loadSceneNow("LastScene");
    }
    eng::GameObject* customer() {
        return find("character (" + std::to_string(GameManager::Instance().character) + ")");
    }
    // Drags the dress onto the shown customer.
    void handTheDressOver() {
        eng::GameObject* dress = find("5");
        eng::Vec3 to = customer()->position();
        h.press(centre(*dress));
        h.dragTo({to.x, to.y}, 0.6);
        h.release();
    }
};

TEST_F(Showcase, TheDressIsInPlaceAtOnceAndTheOrderingCustomerIsShown) {
    openShowcase();
    // Before the first frame is drawn, and after it, the dress lies in its place: no movement to see.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        eng::GameObject* dress = find("5");
        ASSERT_NE(dress, nullptr);
        EXPECT_EQ(dress->parent(), find("NotToDestroy"));
        EXPECT_NEAR(dress->localPosition().x, -0.82f, 1e-4);
        EXPECT_NEAR(dress->localPosition().y, -1.85f, 1e-4);
        EXPECT_NEAR(dress->eulerAngles().z, 90.0f, 1e-4);
        EXPECT_NEAR(dress->localScale().x, 0.5f, 1e-4);
        EXPECT_NEAR(dress->localScale().y, 0.5f, 1e-4);
        EXPECT_EQ(dress->get<eng::SpriteRenderer>()->sortingOrder, 6);
        EXPECT_NE(dress->get<Drag>(), nullptr);
        h.frames(1);
    }
    EXPECT_FLOAT_EQ(engine.camera().aspect, 1.5f);
    for (int n : order::character.values())
        EXPECT_EQ(find("character (" + std::to_string(n) + ")")->get<eng::SpriteRenderer>()->enabled(),
                  n == 2)
            << n;
}

TEST_F(Showcase, EachCustomerNumberShowsItsOwnFigure) {
    for (int c : order::character.values()) {
        SCOPED_TRACE(testing::Message() << "customer " << c);
        GameManager::Instance().character = c;
        GameManager::Instance().Dress = c;
        openShowcase();
        h.frames(1);
        for (int n : order::character.values())
            EXPECT_EQ(find("character (" + std::to_string(n) + ")")->get<eng::SpriteRenderer>()->enabled(),
                      n == c);
        eng::Destroy(find("NotToDestroy"));
        eng::Destroy(find("bgsound"));
        h.frames(1);
    }
}

TEST_F(Showcase, ADressLetGoElsewhereGoesBackAndCanBeDraggedAgain) {
    openShowcase();
    h.frames(1);
    eng::GameObject* dress = find("5");
    eng::Vec3 home = dress->position();
    h.press(centre(*dress));
    h.dragTo({-4.0f, 2.0f}, 0.4);
    EXPECT_GT(std::hypot(dress->position().x - home.x, dress->position().y - home.y), 2.0f);
    h.release();
    EXPECT_EQ(dress->position(), home);
    handTheDressOver();
    EXPECT_EQ(dress->parent(), customer());
}

TEST_F(Showcase, TheCustomerTakesTheDressWalksOffAndTheKeptObjectsComeHome) {
    openShowcase();
    h.frames(1);
    eng::GameObject* dress = find("5");
    eng::GameObject* figure = customer();
    eng::Vec3 standing = figure->position();
    handTheDressOver();
    EXPECT_EQ(dress->parent(), figure);
    EXPECT_EQ(dress->get<Drag>(), nullptr);
    eng::Vec3 held = dress->position();

    // The dress can no longer be dragged.
    h.press(centre(*dress));
    h.dragTo({-5.0f, 3.0f}, 0.3);
    h.release();
    EXPECT_EQ(dress->position(), held);

    // Two seconds after the contact she sets off to the right at speed 2, and the next button comes in
    // one second after that.
    h.run(1.0);
    EXPECT_EQ(figure->position(), standing);
    EXPECT_FALSE(eng::Tween::IsTweening(*find("nextButton")));
    h.run(1.2);
    EXPECT_GT(figure->position().x, standing.x);
    EXPECT_GT(dress->position().x, held.x);  // she takes it with her
    h.run(1.0);
    EXPECT_TRUE(eng::Tween::IsTweening(*find("nextButton")));
    EXPECT_EQ(find("bgsound")->parent(), find("Destroysound"));
    EXPECT_EQ(find("NotToDestroy")->parent(), find("Destroysound"));
    EXPECT_FALSE(find("bgsound")->kept());
    EXPECT_FALSE(find("5")->kept());
    EXPECT_TRUE(find("bgsound")->get<eng::AudioSource>()->isPlaying());  // the music plays on to the end

    h.run(4.0);
    EXPECT_NEAR(figure->position().x, 6.66f, 1e-3);
    EXPECT_NEAR(find("nextButton")->position().y, -2.3f, 1e-3);
}

// Every shown picture under `o` (itself included), as world rectangles of its turned box.
void shownPictures(const eng::GameObject& o, std::vector<std::pair<const eng::GameObject*, eng::Rect>>& out) {
    if (!o.activeInHierarchy()) return;
    if (const auto* r = o.get<eng::SpriteRenderer>(); r && r->enabled() && !r->sprite.empty()) {
        const eng::Vec3 p = o.position(), s = o.lossyScale();
        const float a = o.eulerAngles().z * 3.14159265f / 180.0f;
        const float ex = std::fabs(r->sprite.size.x * s.x) * 0.5f,
                    ey = std::fabs(r->sprite.size.y * s.y) * 0.5f;
        const float wx = std::fabs(std::cos(a)) * ex + std::fabs(std::sin(a)) * ey;
        const float wy = std::fabs(std::sin(a)) * ex + std::fabs(std::cos(a)) * ey;
        out.push_back({&o, {p.x - wx, p.y - wy, p.x + wx, p.y + wy}});
    }
    for (const eng::GameObject* c : o.children()) shownPictures(*c, out);
}

// The dress reads upright: the showcase's quarter turn of "5" is taken back by the pictures within it.
TEST_F(Showcase, TheLaidOutDressReadsUpright) {
    openShowcase();
    h.frames(1);
    std::vector<std::pair<const eng::GameObject*, eng::Rect>> pictures;
    shownPictures(*find("5"), pictures);
    ASSERT_GE(pictures.size(), 3u) << "the dress, its texture and its button";
    for (const auto& [o, box] : pictures) {
        // The sewn thread's cross is turned by its own 45 degrees, each way, on the upright button.
        const float own = o->name == "thread_up1" ? 45.0f : o->name == "thread_up2" ? -45.0f : 0.0f;
        const float turn = std::remainder(o->eulerAngles().z - own, 360.0f);
        EXPECT_NEAR(turn, 0.0f, 0.01f) << o->name;
    }
    // And it is a dress standing up: taller than wide.
    eng::Rect box = find("5")->get<eng::BoxCollider>()->worldBounds();
    EXPECT_GT(box.maxY - box.minY, box.maxX - box.minX);
}

// Walked off to x 6.66, the customer and the dress she holds are hidden behind the dressing screen,
// however the dress reached her: from the left, from above, from below, slowly enough to be taken at
// the first touch.
TEST_F(Showcase, TheCustomerWalksOffBehindTheScreenWithTheDress) {
    const eng::Vec2 approaches[] = {
        {-1.0f, 0.0f}, {-0.6f, 0.8f}, {-0.6f, -0.8f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
    for (eng::Vec2 from : approaches) {
        SCOPED_TRACE(testing::Message() << "from " << from.x << ", " << from.y);
        openShowcase();
        h.frames(1);
        eng::GameObject* dress = find("5");
        eng::Vec2 grab = centre(*dress);
        h.press(grab);
        // Straight to a point away from her, then towards her middle in small steps until she takes it.
        const eng::Vec3 her = customer()->position();
        eng::Vec2 offset{grab.x - dress->position().x, grab.y - dress->position().y};
        eng::Vec2 at{her.x + from.x * 4.0f + offset.x, her.y + from.y * 4.0f + offset.y};
        h.dragTo(at, 0.3);
        ASSERT_NE(dress->get<Drag>(), nullptr) << "taken before it reached her";
        for (int step = 0; step < 200 && dress->get<Drag>(); ++step) {
            at = {at.x - from.x * 0.02f, at.y - from.y * 0.02f};
            h.moveTo(at);
            h.frames(1);
        }
        ASSERT_EQ(dress->get<Drag>(), nullptr) << "never taken";
        h.release();
        h.run(5.0);
        ASSERT_NEAR(customer()->position().x, 6.66f, 1e-3);

        const eng::GameObject* screen = find("dressing_screen");
        ASSERT_NE(screen, nullptr);
        eng::Rect cover{};
        std::vector<std::pair<const eng::GameObject*, eng::Rect>> pictures;
        shownPictures(*screen, pictures);
        ASSERT_EQ(pictures.size(), 1u);
        cover = pictures[0].second;
        const int screenOrder = screen->get<eng::SpriteRenderer>()->sortingOrder;
        pictures.clear();
        shownPictures(*customer(), pictures);
        ASSERT_GE(pictures.size(), 2u) << "the customer and the dress";
        for (const auto& [o, box] : pictures) {
            EXPECT_LT(o->get<eng::SpriteRenderer>()->sortingOrder, screenOrder) << o->name;
            EXPECT_GE(box.minX, cover.minX) << o->name;
            EXPECT_LE(box.maxY, cover.maxY) << o->name;
            EXPECT_GE(box.minY, cover.minY) << o->name;
        }
        eng::Destroy(find("NotToDestroy"));
        eng::Destroy(find("bgsound"));
        h.frames(1);
    }
}

TEST_F(Showcase, AfterTheReturnToTheMenuExactlyOneMusicObjectExists) {
    openShowcase();
    h.frames(1);
    ASSERT_EQ(objectsNamed(engine, "bgsound"), 1);
    handTheDressOver();
    h.run(6.0);
    ASSERT_TRUE(h.tapButton("nextButton"));
    h.frames(1);
    EXPECT_EQ(LoadingScene::SceneNumber, 10);
    ASSERT_EQ(engine.activeScene(), "LoadingScene");
    EXPECT_EQ(objectsNamed(engine, "bgsound"), 0);
    EXPECT_EQ(objectsNamed(engine, "5"), 0);
    engine.loadSceneNow(LoadingScene::sceneFor(LoadingScene::SceneNumber));
    h.frames(1);
    EXPECT_EQ(objectsNamed(engine, "bgsound"), 1);
    EXPECT_EQ(objectsNamed(engine, "NotToDestroy"), 0);
    EXPECT_EQ(objectsNamed(engine, "5"), 0);
}

// Leaving the showcase by the back key before the dress is handed over ends the finished dress with the
// scene; the music, kept by the menu's own rules, is not this stage's to drop.
TEST_F(Showcase, LeavingByTheBackKeyBeforeTheHandOverTakesTheDressAlong) {
    openShowcase();
    h.frames(1);
    h.holdBack(true);
    h.frames(3);
    h.holdBack(false);
    ASSERT_EQ(engine.activeScene(), "0MainScene");
    EXPECT_EQ(objectsNamed(engine, "NotToDestroy"), 0);
    EXPECT_EQ(objectsNamed(engine, "5"), 0);
}

}  // namespace
