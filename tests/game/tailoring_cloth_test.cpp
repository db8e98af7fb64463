// The cloth cutting stage ("4cuttingClothes") played through its real scene: the order of its phases,
// their waits, the contacts with the roll and the two target hands, and the scene's set-up for every value
// of the order.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/BackButton.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/Order.hpp"
#include "game/flow/nextSceneScript.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/tailoring/cuttingMouseDown.hpp"
#include "game/stages/tailoring/cuttingclothes.hpp"
#include "scenes/scenes.hpp"
#include "tests/game/stage_fixture.hpp"

namespace {

struct ClothCutting : gametest::Stage {
    ClothCutting() : Stage("4cuttingClothes") {}

    eng::GameObject& active(const std::string& prefix, int n) {
        return obj(prefix + " (" + std::to_string(n) + ")");
    }
    int plays(const std::string& sound) { return obj(sound).get<eng::AudioSource>()->playCount(); }
    // Presses the tool and carries it onto the target's collider.
    void carry(eng::GameObject& tool, const eng::GameObject& target) {
        h.press(centre(tool));
        h.dragTo(centre(target), 0.4);
        h.release();
    }
    // Carries the tool towards the target until a contact takes it over (its Drag goes); returns the time
    // of that frame, or -1 when it never happened.
    double layOn(eng::GameObject& tool, const eng::GameObject& target) {
        const eng::Vec2 from = centre(tool);
        const eng::Vec2 to = centre(target);
        double caught = -1.0;
        h.press(from);
        for (int i = 1; i <= 24; ++i) {
            const float t = static_cast<float>(i) / 24.0f;
            h.moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            if (caught < 0.0 && tool.get<Drag>() == nullptr) caught = engine.time();
        }
        h.release();
        return caught;
    }
    // Taps the roll; returns the time at which the tap was handled.
    double tapRoll() {
        h.press(centre(active("cloth roll", GameManager::Instance().Dress_Color)));
        double at = engine.time();
        h.release();
        return at;
    }
};

TEST_F(ClothCutting, DefaultOrderShowsRollAndCloth5Tape1Scissors1) {
    open();
    EXPECT_FLOAT_EQ(engine.camera().aspect, 1.5f);
    for (int k : order::Dress_Color.values()) {
        EXPECT_EQ(engine.world().find("cloth roll (" + std::to_string(k) + ")") != nullptr, k == 5) << k;
        EXPECT_EQ(engine.world().find("cloth (" + std::to_string(k) + ")") != nullptr, k == 5) << k;
    }
    for (int k : order::inchitap.values())
        EXPECT_EQ(engine.world().find("inch tape (" + std::to_string(k) + ")") != nullptr, k == 1) << k;
    for (int k : order::sissor.values())
        EXPECT_EQ(engine.world().find("scissors (" + std::to_string(k) + ")") != nullptr, k == 1) << k;
    EXPECT_EQ(active("scissors", 1).parent(), &obj("SissorMain"));
    EXPECT_TRUE(eng::Tween::IsTweening(obj("hand")));  // the hint pulse on the roll
    EXPECT_LT(obj("nextButton").position().y, -5.0f);  // out of view
}

// The scene holds what the scripts look up, for every value the order can take.
TEST_F(ClothCutting, SceneHoldsEveryObjectTheStageLooksUpForEveryOrderValue) {
    for (int i = 0; i < order::inchitap.count(); ++i) {
        GameManager& gm = GameManager::Instance();
        gm.Dress_Color = order::Dress_Color.cycle(i);
        gm.inchitap = order::inchitap.cycle(i);
        gm.sissor = order::sissor.cycle(i);
        open();
        SCOPED_TRACE("cloth " + std::to_string(gm.Dress_Color) + ", tape " + std::to_string(gm.inchitap) +
                     ", scissors " + std::to_string(gm.sissor));
        auto* stage = eng::FindObjectOfType<cuttingclothes>();
        ASSERT_NE(stage, nullptr);
        // (that the arrays reach the top of their ranges is the scene validator's check)
        ASSERT_EQ(stage->ClothRolls.size(), order::Dress_Color.slots());
        ASSERT_EQ(stage->Clothes.size(), order::Dress_Color.slots());
        ASSERT_EQ(stage->Inchitap.size(), order::inchitap.slots());
        ASSERT_EQ(stage->sissors.size(), order::sissor.slots());
        eng::GameObject* roll = stage->ClothRolls[static_cast<std::size_t>(gm.Dress_Color)];
        ASSERT_NE(roll, nullptr);
        EXPECT_TRUE(roll->activeInHierarchy());
        EXPECT_EQ(roll->tag, "roll");
        EXPECT_TRUE(colliderOn(*roll));
        EXPECT_NE(roll->get<cuttingMouseDown>(), nullptr);
        EXPECT_EQ(roll->get<eng::SpriteRenderer>()->sprite.image,
                  "cloth_roll#" + std::to_string(gm.Dress_Color));
        EXPECT_FALSE(animating(roll));
        eng::GameObject* cloth = stage->Clothes[static_cast<std::size_t>(gm.Dress_Color)];
        ASSERT_NE(cloth, nullptr);
        EXPECT_TRUE(cloth->activeInHierarchy());
        EXPECT_NE(cloth->get<eng::Animator>(), nullptr);
        eng::GameObject* tape = stage->Inchitap[static_cast<std::size_t>(gm.inchitap)];
        ASSERT_NE(tape, nullptr);
        EXPECT_TRUE(tape->activeInHierarchy());
        EXPECT_EQ(tape->tag, "inchitap");
        EXPECT_FALSE(colliderOn(*tape));
        EXPECT_FALSE(animating(tape));
        EXPECT_NE(tape->get<eng::Animator>(), nullptr);
        EXPECT_NE(tape->get<Drag>(), nullptr);
        EXPECT_EQ(engine.world().find("tap")->parent(), tape);
        eng::GameObject* picture = stage->sissors[static_cast<std::size_t>(gm.sissor)];
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->parent(), &obj("SissorMain"));
        EXPECT_TRUE(picture->activeInHierarchy());

        for (const char* name :
             {"hand", "btnclick", "roll_sound", "chalk-line", "hand-inchitap", "hand (1)", "tap", "InciTaps",
              "SissorMain", "hand (2)", "scissor_cutting sound", "note", "Cloth Rolls", "nextButton"})
            EXPECT_NE(engine.world().find(name), nullptr) << name;
        for (const char* sound : {"btnclick", "roll_sound", "scissor_cutting sound", "note"})
            EXPECT_NE(obj(sound).get<eng::AudioSource>(), nullptr) << sound;
        EXPECT_FALSE(shown(obj("chalk-line")));
        EXPECT_FALSE(shown(obj("hand-inchitap")));
        for (const char* hand : {"hand (1)", "hand (2)"}) {
            eng::GameObject& o = obj(hand);
            EXPECT_FALSE(shown(o)) << hand;
            ASSERT_NE(o.get<eng::BoxCollider>(), nullptr) << hand;
            EXPECT_TRUE(o.get<eng::BoxCollider>()->isTrigger) << hand;
            EXPECT_FALSE(colliderOn(o)) << hand;
            EXPECT_NE(o.get<cuttingMouseDown>(), nullptr) << hand;
        }
        eng::GameObject& scissors = obj("SissorMain");
        EXPECT_FALSE(colliderOn(scissors));
        EXPECT_NE(scissors.get<Drag>(), nullptr);
        EXPECT_NE(scissors.get<eng::Animator>(), nullptr);
        EXPECT_FALSE(animating(&scissors));
        ASSERT_NE(scissors.child(0), nullptr);
        EXPECT_NE(scissors.child(0)->get<eng::Animator>(), nullptr);
        EXPECT_FALSE(animating(scissors.child(0)));
        EXPECT_FALSE(animating(engine.world().find("tap")));
        auto* button = obj("nextButton").get<eng::UIButton>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->onClick.target, obj("nextButton").id());
        EXPECT_EQ(button->onClick.operation, "OnClickNextButtoN");
        EXPECT_EQ(std::get<int>(button->onClick.argument), 5);
        EXPECT_NE(obj("nextButton").get<nextSceneScript>(), nullptr);
        EXPECT_NE(eng::FindObjectOfType<BackButton>(), nullptr);
        EXPECT_EQ(eng::FindObjectOfType<BackButton>()->goToScene, "0MainScene");
    }
}

TEST_F(ClothCutting, PhasesRunInOrderOnceEachWithTheirWaits) {
    GameManager::Instance().Dress_Color = 8;
    GameManager::Instance().inchitap = 4;
    GameManager::Instance().sissor = 6;
    open();
    eng::GameObject& roll = active("cloth roll", 8);
    eng::GameObject& cloth = active("cloth", 8);
    eng::GameObject& tape = active("inch tape", 4);
    eng::GameObject& scissors = obj("SissorMain");

    // Waiting for the roll.
    const double tapped = tapRoll();
    EXPECT_FALSE(colliderOn(roll));
    EXPECT_FALSE(shown(obj("hand")));
    EXPECT_EQ(plays("btnclick"), 1);
    EXPECT_EQ(plays("roll_sound"), 1);
    EXPECT_TRUE(animating(&roll));
    EXPECT_TRUE(animating(&cloth));
    // A second tap does nothing.
    h.tap(centre(roll));
    EXPECT_EQ(plays("btnclick"), 1);
    EXPECT_EQ(plays("roll_sound"), 1);

    // Unrolling, 2.2 s: the tape is not armed until it ends.
    runTo(tapped + 2.2 - 0.02);
    EXPECT_FALSE(colliderOn(tape));
    EXPECT_FALSE(shown(obj("chalk-line")));
    EXPECT_TRUE(animating(&cloth));
    runTo(tapped + 2.2 + 0.02);
    EXPECT_TRUE(colliderOn(tape));
    EXPECT_TRUE(shown(obj("chalk-line")));
    EXPECT_TRUE(shown(obj("hand-inchitap")));
    EXPECT_TRUE(eng::Tween::IsTweening(obj("hand-inchitap")));
    EXPECT_FALSE(animating(&roll));
    EXPECT_FALSE(animating(&cloth));
    EXPECT_GT(cloth.localScale().x, 0.99f);  // fully unrolled by the end of the wait

    // Waiting for the tape: picking it up moves the hint to its place; laying it there starts the measuring.
    h.press(centre(tape));
    EXPECT_FALSE(shown(obj("hand-inchitap")));
    EXPECT_TRUE(shown(obj("hand (1)")));
    EXPECT_TRUE(colliderOn(obj("hand (1)")));
    h.release();
    const int notes = plays("note");
    const double laid = layOn(tape, obj("hand (1)"));
    ASSERT_GT(laid, 0.0);
    EXPECT_FALSE(colliderOn(tape));
    EXPECT_TRUE(animating(&tape));
    EXPECT_TRUE(animating(engine.world().find("tap")));
    EXPECT_FALSE(colliderOn(obj("hand (1)")));
    EXPECT_FALSE(shown(obj("hand (1)")));
    EXPECT_EQ(plays("note"), notes + 1);

    // Measuring, 3 s: the scissors cannot be picked up before it ends.
    runTo(laid + 3.0 - 0.1);
    EXPECT_FALSE(colliderOn(scissors));
    EXPECT_FALSE(colliderOn(obj("hand (2)")));
    runTo(laid + 3.0 + 0.02);
    EXPECT_TRUE(colliderOn(scissors));
    EXPECT_TRUE(colliderOn(obj("hand (2)")));
    EXPECT_TRUE(shown(obj("hand (2)")));
    EXPECT_TRUE(eng::Tween::IsTweening(obj("hand (2)")));
    EXPECT_TRUE(eng::Tween::IsTweening(scissors));

    // Waiting for the scissors: laid on "hand (2)", they cut by themselves.
    const double cut = layOn(scissors, obj("hand (2)"));
    ASSERT_GT(cut, 0.0);
    EXPECT_FALSE(colliderOn(scissors));
    EXPECT_FALSE(eng::Tween::IsTweening(scissors));  // the pulse ended where it stood
    EXPECT_TRUE(animating(&scissors));
    EXPECT_TRUE(animating(scissors.child(0)));
    EXPECT_FALSE(shown(obj("hand (2)")));
    EXPECT_FALSE(colliderOn(obj("hand (2)")));
    EXPECT_TRUE(obj("scissor_cutting sound").get<eng::AudioSource>()->isPlaying());
    EXPECT_EQ(plays("note"), notes + 2);

    // Cutting, 2.5 s.
    runTo(cut + 2.5 - 0.1);
    EXPECT_TRUE(shown(obj("chalk-line")));
    EXPECT_TRUE(obj("scissor_cutting sound").get<eng::AudioSource>()->isPlaying());
    EXPECT_FALSE(eng::Tween::IsTweening(obj("Cloth Rolls")));
    runTo(cut + 2.5 + 0.02);
    EXPECT_FALSE(shown(obj("chalk-line")));
    EXPECT_TRUE(eng::Tween::IsTweening(obj("Cloth Rolls")));
    EXPECT_FALSE(animating(scissors.child(0)));
    EXPECT_FALSE(obj("scissor_cutting sound").get<eng::AudioSource>()->isPlaying());

    // Clearing, 1 s, then the next button drops in.
    runTo(cut + 3.5 - 0.1);
    EXPECT_FALSE(eng::Tween::IsTweening(obj("nextButton")));
    EXPECT_FALSE(eng::Tween::IsTweening(obj("InciTaps")));
    runTo(cut + 3.5 + 0.02);
    EXPECT_EQ(obj("tap").parent(), &obj("InciTaps"));
    EXPECT_TRUE(eng::Tween::IsTweening(obj("InciTaps")));
    EXPECT_TRUE(eng::Tween::IsTweening(obj("nextButton")));
    runTo(cut + 12.0);
    EXPECT_NEAR(obj("Cloth Rolls").position().x, -1.6f, 1e-4);
    EXPECT_NEAR(obj("InciTaps").position().y, -1.85f, 1e-4);
    EXPECT_NEAR(obj("nextButton").position().y, -1.0f, 1e-4);
    // The roll and the tapes have gone off the screen; the cut length stays on the table.
    EXPECT_LT(roll.position().x + 1.0f, -7.5f);
    EXPECT_LT(tape.position().y + 0.5f, -5.0f);
    EXPECT_GT(cloth.position().x, -7.5f);

    // Done: the next button leads to the pressing stage.
    ASSERT_TRUE(h.tapButton("nextButton"));
    h.frames(1);
    EXPECT_EQ(LoadingScene::SceneNumber, 5);
    EXPECT_EQ(engine.activeScene(), "LoadingScene");
}

TEST_F(ClothCutting, ToolsCannotBeTakenBeforeTheirTurn) {
    open();
    eng::GameObject& tape = active("inch tape", 1);
    eng::GameObject& scissors = obj("SissorMain");
    const eng::Vec3 tapeHome = tape.position();
    const eng::Vec3 scissorsHome = scissors.position();
    // Before the roll is tapped, and while it unrolls.
    for (int round = 0; round < 2; ++round) {
        carry(tape, obj("hand (1)"));
        carry(scissors, obj("hand (2)"));
        EXPECT_EQ(tape.position(), tapeHome);
        EXPECT_EQ(scissors.position(), scissorsHome);
        EXPECT_NE(tape.get<Drag>(), nullptr);
        EXPECT_NE(scissors.get<Drag>(), nullptr);
        if (round == 0) tapRoll();
    }
    // After the tape is laid, the scissors still wait for the measuring.
    runTo(engine.time() + 2.5);
    carry(tape, obj("hand (1)"));
    ASSERT_EQ(tape.get<Drag>(), nullptr);
    h.run(1.0);
    carry(scissors, obj("hand (2)"));
    EXPECT_EQ(scissors.position(), scissorsHome);
    EXPECT_NE(scissors.get<Drag>(), nullptr);
}

// Every trigger contact with the roll or a target hand plays "note"; one that matches no step does
// nothing else.
TEST_F(ClothCutting, EveryContactWithATouchPointPlaysNoteAndOnlyMatchesDoMore) {
    struct Case {
        const char* target;
        const char* probeName;
        const char* probeTag;
    };
    const Case cases[] = {
        {"cloth roll (5)", "probe", "inchitap"}, {"cloth roll (5)", "SissorMain", ""},
        {"hand (1)", "SissorMain", ""},          {"hand (1)", "probe", "roll"},
        {"hand (2)", "probe", "inchitap"},       {"hand (2)", "Sissor", "SissorMain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " touched by " + c.probeName + "/" + c.probeTag);
        open();
        eng::GameObject& target = obj(c.target);
        if (auto* col = target.get<eng::BoxCollider>()) col->setEnabled(true);  // armed, whatever the phase
        auto& probe = engine.world().create(c.probeName);
        probe.tag = c.probeTag;
        probe.setPosition({-7, 4.5f, 0});
        probe.add<eng::BoxCollider>(eng::Vec2{0.5f, 0.5f}, true);
        h.frames(1);
        const int notes = plays("note");
        const bool scissorsArmed = colliderOn(obj("SissorMain"));
        probe.setPosition({centre(target).x, centre(target).y, 0});
        h.frames(2);
        EXPECT_EQ(plays("note"), notes + 1);
        EXPECT_TRUE(colliderOn(target));  // no step ran
        EXPECT_EQ(colliderOn(obj("SissorMain")), scissorsArmed);
        EXPECT_EQ(eng::Engine::current().routines().running(*target.get<cuttingMouseDown>()), 0u);
        EXPECT_FALSE(obj("scissor_cutting sound").get<eng::AudioSource>()->isPlaying());
        EXPECT_FALSE(animating(engine.world().find("tap")));
        // End the contact before the next load replaces the scene.
        eng::Destroy(&probe);
        h.frames(1);
    }
}

}  // namespace
