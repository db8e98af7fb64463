// The buttons stage "8button", driven through its real scene: UI taps, needle presses and releases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/Order.hpp"
#include "game/stages/tailoring/ButtonScript.hpp"
#include "scenes/buttons.hpp"
#include "tests/game/stage_fixture.hpp"

namespace {

struct ButtonsStage : gametest::Stage {
    ButtonsStage() : Stage("8button") {}
    void SetUp() override {
        Stage::SetUp();
        LoadingScene::SceneNumber = 8;  // as the stitching stage's next button left it
        standIn("LoadingScene");
        standIn("0MainScene");
    }

    bool shown(const std::string& name) {
        eng::GameObject* o = find(name);
        return o && o->get<eng::SpriteRenderer>()->enabled();
    }
    eng::GameObject* activeDress() {
        for (int n : order::Dress.values())
            if (eng::GameObject* d = find("Dress (" + std::to_string(n) + ")")) return d;
        return nullptr;
    }
    void tapTexture() { ASSERT_TRUE(h.tapButton("textureButton")); }
    void tapButtonButton() { ASSERT_TRUE(h.tapButton("buttonButton")); }
    eng::Vec2 centreOf(const std::string& name) { return centre(*find(name)); }
    // Holds the needle down until its sewing has ended (it goes inactive), then lets go.
    void sewWith(const std::string& name) {
        eng::GameObject* n = find(name);
        ASSERT_NE(n, nullptr) << name;
        h.press(centreOf(name));
        ASSERT_TRUE(h.runUntil([n] { return !n->activeSelf(); }, 10.0)) << name;
        h.release();
    }
    void sewAll() {
        tapButtonButton();
        sewWith("needle1");
        sewWith("needle2");
        sewWith("needle3");
    }
};

TEST_F(ButtonsStage, DefaultGameStateShowsDressFourInClothFiveWithButtonOne) {
    open();
    EXPECT_FLOAT_EQ(engine.camera().aspect, 1.5f);
    eng::GameObject* dress = activeDress();
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->name, "Dress (4)");
    EXPECT_EQ(dress->parent(), find("5"));
    for (int k : order::kDressPatterns)
        EXPECT_EQ(dress->child(static_cast<std::size_t>(k - 1))->activeSelf(), k == 5);
    EXPECT_EQ(dress->child(4)->get<eng::SpriteRenderer>()->sprite.image, "dress4#5");
    EXPECT_EQ(find("button")->get<eng::SpriteRenderer>()->sprite.image, "button_big#1");
    EXPECT_EQ(find("button_top")->get<eng::SpriteRenderer>()->sprite.image, "button_top#1");
    for (const char* hidden : {"button", "button_top", "texture", "hand (1)", "thread_up1", "thread_up2"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_TRUE(shown("hand"));
    EXPECT_FALSE(find("buttonButton")->get<eng::UIButton>()->enabled());
    EXPECT_TRUE(find("NotToDestroy")->kept());
    for (const char* n : {"needle1", "needle2", "needle3"}) EXPECT_EQ(find(n), nullptr) << n;
}

TEST_F(ButtonsStage, EveryOrderValueFindsItsDressPatternAndButton) {
    GameManager& gm = GameManager::Instance();
    for (int cloth : order::Dress_Color.values()) {
        gm.Dress = order::Dress.cycle(cloth - 1);
        gm.Dress_Color = cloth;
        gm.button = order::button.cycle(cloth - 1);
        SCOPED_TRACE(testing::Message()
                     << "dress " << gm.Dress << " cloth " << gm.Dress_Color << " button " << gm.button);
        open();
        eng::GameObject* dress = activeDress();
        ASSERT_NE(dress, nullptr);
        EXPECT_EQ(dress->name, "Dress (" + std::to_string(gm.Dress) + ")");
        eng::GameObject* pattern = dress->child(static_cast<std::size_t>(gm.Dress_Color - 1));
        EXPECT_TRUE(pattern->activeSelf());
        EXPECT_EQ(pattern->get<eng::SpriteRenderer>()->sprite.image,
                  "dress" + std::to_string(gm.Dress) + "#" + std::to_string(gm.Dress_Color));
        EXPECT_EQ(find("button")->get<eng::SpriteRenderer>()->sprite.image,
                  "button_big#" + std::to_string(gm.button));
        EXPECT_EQ(find("button_top")->get<eng::SpriteRenderer>()->sprite.image,
                  "button_top#" + std::to_string(gm.button));
    }
}

TEST_F(ButtonsStage, TextureFollowsTheParityOfTapsAndEveryTapShowsTheButtonHint) {
    open();
    const std::vector<bool> textureAfterTap = {true, false, true, false, true};
    for (std::size_t t = 0; t < textureAfterTap.size(); ++t) {
        SCOPED_TRACE(testing::Message() << "tap " << t + 1);
        tapTexture();
        EXPECT_EQ(shown("texture"), textureAfterTap[t]);
        EXPECT_FALSE(shown("hand"));
        EXPECT_TRUE(shown("hand (1)"));
        EXPECT_TRUE(find("buttonButton")->get<eng::UIButton>()->enabled());
        if (t == 1) {
            // The button is chosen in between; the next texture tap brings its hint back all the same.
            tapButtonButton();
            EXPECT_FALSE(shown("hand (1)"));
        }
    }
}

TEST_F(ButtonsStage, TheButtonButtonWaitsForTheTextureAndBringsTheFirstNeedle) {
    open();
    h.tap({find("buttonButton")->position().x, find("buttonButton")->position().y});
    EXPECT_EQ(find("needle1"), nullptr);  // not tappable before the texture button
    tapTexture();
    tapButtonButton();
    EXPECT_NE(find("needle1"), nullptr);
    EXPECT_TRUE(shown("button"));
    EXPECT_FALSE(shown("hand (1)"));
    tapButtonButton();  // again: the same needle stays up
    EXPECT_NE(find("needle1"), nullptr);
    EXPECT_EQ(find("needle2"), nullptr);
}

TEST_F(ButtonsStage, ANeedlePausesWhenLetGoAndGoesOnFromThereWhenPressedAgain) {
    open();
    tapTexture();
    tapButtonButton();
    eng::GameObject* needle = find("needle1");
    auto* anim = needle->get<eng::Animator>();
    auto* click = find("Click")->get<eng::AudioSource>();
    eng::Vec2 at = centreOf("needle1");
    h.press(at);
    EXPECT_EQ(click->playCount(), 1);
    h.run(0.5);
    h.release();
    float pausedAt = anim->time();
    EXPECT_GT(pausedAt, 0.3f);
    float y = needle->localPosition().y;
    h.run(2.0);
    EXPECT_FLOAT_EQ(anim->time(), pausedAt);
    EXPECT_FLOAT_EQ(needle->localPosition().y, y);
    EXPECT_TRUE(needle->activeSelf());
    EXPECT_FALSE(shown("button_top"));

    h.press(at);
    EXPECT_EQ(click->playCount(), 2);
    h.frames(1);
    EXPECT_GT(anim->time(), pausedAt);
    ASSERT_TRUE(h.runUntil([needle] { return !needle->activeSelf(); }, 10.0));
    h.release();
    // Only the end of the animation moved the sewing on.
    EXPECT_NE(find("needle2"), nullptr);
    EXPECT_TRUE(shown("button_top"));
}

TEST_F(ButtonsStage, EachNeedleGivesWayToTheNextAndTheThirdPacksTheDress) {
    open();
    tapTexture();
    tapButtonButton();
    sewWith("needle1");
    EXPECT_EQ(find("needle1"), nullptr);
    EXPECT_NE(find("needle2"), nullptr);
    EXPECT_TRUE(shown("button_top"));
    sewWith("needle2");
    EXPECT_EQ(find("needle2"), nullptr);
    EXPECT_NE(find("needle3"), nullptr);
    EXPECT_FALSE(shown("button_top"));
    eng::Vec3 target = find("button_target_position")->position();
    sewWith("needle3");
    EXPECT_EQ(find("needle3"), nullptr);
    EXPECT_TRUE(shown("thread_up1"));
    EXPECT_TRUE(shown("thread_up2"));
    eng::GameObject* five = find("5");
    EXPECT_EQ(find("button")->parent(), five);
    EXPECT_EQ(find("texture")->parent(), five);
    EXPECT_EQ(five->parent(), find("NotToDestroy"));
    EXPECT_TRUE(five->kept());

    h.run(3.0);
    eng::Vec3 b = find("button")->position();
    EXPECT_NEAR(b.x, target.x, 1e-3);
    EXPECT_NEAR(b.y, target.y, 1e-3);
    EXPECT_NEAR(find("button")->lossyScale().x, 0.5f, 1e-3);
    EXPECT_NEAR(find("button")->lossyScale().y, 0.5f, 1e-3);
    EXPECT_NEAR(find("nextButton")->position().y, -1.5f, 1e-3);
    ASSERT_TRUE(h.tapButton("nextButton"));
    h.frames(1);
    EXPECT_EQ(LoadingScene::SceneNumber, 9);
    EXPECT_EQ(engine.activeScene(), "LoadingScene");
    // The dress with its button and texture came through the load.
    ASSERT_NE(find("5"), nullptr);
    EXPECT_EQ(find("button")->parent(), find("5"));
    EXPECT_NE(find("Dress (4)"), nullptr);
}

// Whatever look the texture has when the third needle ends goes with the dress.
TEST_F(ButtonsStage, TheTexturesStateAtTheEndTravelsWithTheDress) {
    for (int taps : {2, 3}) {
        SCOPED_TRACE(testing::Message() << taps << " taps");
        open();
        for (int t = 0; t < taps; ++t) tapTexture();
        sewAll();
        h.run(3.0);
        ASSERT_TRUE(h.tapButton("nextButton"));
        h.frames(1);
        ASSERT_EQ(engine.activeScene(), "LoadingScene");
        eng::GameObject* texture = find("texture");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->get<eng::SpriteRenderer>()->enabled(), taps % 2 == 1);
        // A new visit starts clean: the kept dress of this visit is handed back by the showcase, which
        // this test does not open; drop it by hand.
        eng::Destroy(find("NotToDestroy"));
        h.frames(1);
    }
}

// Leaving the stage by the back key, before or after the button is sewn, takes the kept holder with it:
// no dress is left to float over the menu, and the next visit finds only its own objects.
TEST_F(ButtonsStage, LeavingByTheBackKeyLeavesNothingKeptBehind) {
    for (bool sewnFirst : {false, true}) {
        SCOPED_TRACE(sewnFirst ? "after sewing" : "before sewing");
        open();
        if (sewnFirst) {
            tapTexture();
            sewAll();
        }
        h.holdBack(true);
        h.frames(3);
        h.holdBack(false);
        ASSERT_EQ(engine.activeScene(), "0MainScene");
        for (const char* gone : {"NotToDestroy", "5", "button", "texture"})
            EXPECT_EQ(engine.world().findIncludingInactive(gone), nullptr) << gone;
    }
    // The next visit plays through with its own dress.
    open();
    tapTexture();
    sewAll();
    EXPECT_EQ(find("5")->parent(), find("NotToDestroy"));
    EXPECT_EQ(find("button")->parent(), find("5"));
}

}  // namespace

namespace {

// A child going back to the texture and the button button at every moment of the sewing: a needle that
// has sewn never comes back, no hint points at the button button once it has nothing to do, and at the
// end nothing but the dress is left on the dress (no needle).
TEST_F(ButtonsStage, ANeedleThatHasSewnNeverComesBack) {
    open();
    tapTexture();
    tapButtonButton();
    tapButtonButton();  // again while needle 1 waits: still just the one needle
    EXPECT_NE(find("needle1"), nullptr);
    sewWith("needle1");
    for (const char* next : {"needle2", "needle3"}) {
        SCOPED_TRACE(next);
        tapTexture();
        EXPECT_FALSE(shown("hand (1)"));
        tapButtonButton();
        EXPECT_EQ(find("needle1"), nullptr);
        ASSERT_NE(find(next), nullptr);
        sewWith(next);
    }
    tapTexture();
    tapButtonButton();
    for (const char* n : {"needle1", "needle2", "needle3"}) EXPECT_EQ(find(n), nullptr) << n;
    EXPECT_FALSE(shown("hand (1)"));
    h.run(3.0);
    EXPECT_NEAR(find("nextButton")->position().y, -1.5f, 1e-3);
}

}  // namespace
