// The idle hint, on a small fixture and in the stages that carry one, played as a hesitant child plays:
// waiting, tapping beside things, then doing only what the hand shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/IdleHint.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/stages/shopping/HeartDrawer.hpp"
#include "scenes/kit.hpp"
#include "scenes/scenes.hpp"
#include "tests/game/checkout_fixture.hpp"

namespace {

eng::Vec2 centre(const eng::GameObject& o) {
    if (const auto* c = o.get<eng::BoxCollider>(); c) {
        const eng::Rect r = c->worldBounds();
        return {(r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f};
    }
    return {o.position().x, o.position().y};
}

// ---------------------------------------------------------------- the piece on its own

struct Fixture : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};
    IdleHint* hint = nullptr;
    eng::GameObject* target = nullptr;
    eng::GameObject* other = nullptr;
    eng::GameObject* stageHand = nullptr;  // a hand of the stage's own at the same place

    void SetUp() override {
        engine.registerScene("hint", [this](eng::Engine& e) {
            target = &e.world().create("target");
            target->setPosition({2, 0, 0});
            target->add<eng::BoxCollider>(eng::Vec2{1.5f, 1.5f});
            other = &e.world().create("other");
            other->setPosition({-3, 0, 0});
            other->add<eng::BoxCollider>(eng::Vec2{1.5f, 1.5f});
            hint = &scenes::addIdleHint(
                e.world(),
                [this] {
                    return IdleHint::Step{target, nullptr};
                },
                2.0);
            stageHand = &e.world().create("stageHand");
            stageHand->add<eng::SpriteRenderer>(eng::Sprite{"hand_hint", {1, 1}}, 20).color.a = 0.8f;
            hint->quiet = {stageHand};
        });
        engine.loadSceneNow("hint");
        h.frames(1);
    }
};

TEST_F(Fixture, ShowsAfterPatienceAtTheTargetAndGoesOnAction) {
    h.run(1.5);
    EXPECT_FALSE(hint->showing());
    h.run(1.0);
    ASSERT_TRUE(hint->showing());
    EXPECT_EQ(hint->pointingAt(), target);
    const eng::GameObject* hand = engine.world().find("idleHand");
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(hand->position().x, 2.0f, 0.01f);
    EXPECT_GT(hand->position().y, 0.0f);  // the fingertip on the target, the hand above it

    // A touch on anything touchable is acting: the hand goes at once and the wait starts again.
    h.press({-3, 0});
    h.frames(1);
    EXPECT_FALSE(hint->showing());
    EXPECT_EQ(engine.world().find("idleHand"), nullptr);
    h.release();
    h.run(1.5);
    EXPECT_FALSE(hint->showing());
    h.run(1.0);
    EXPECT_TRUE(hint->showing());
}

// The stage's own hand at the same place steps aside while the idle hand shows, and comes back as it was,
// its own showing and hiding untouched.
TEST_F(Fixture, TheStagesOwnHandStepsAsideWhileItShows) {
    auto& picture = *stageHand->get<eng::SpriteRenderer>();
    h.run(2.5);
    ASSERT_TRUE(hint->showing());
    EXPECT_EQ(picture.color.a, 0.0f);
    EXPECT_TRUE(picture.enabled());
    picture.setEnabled(false);  // the stage hides it meanwhile
    h.press({-3, 0});
    h.frames(1);
    EXPECT_FALSE(hint->showing());
    EXPECT_FLOAT_EQ(picture.color.a, 0.8f);
    EXPECT_FALSE(picture.enabled()) << "the stage's hiding stands";
    h.release();
}

TEST_F(Fixture, NeverPointsAtWhatCannotAnswer) {
    struct Case {
        const char* what;
        std::function<void(eng::GameObject&)> spoil;
    };
    const Case cases[] = {
        {"collider off", [](eng::GameObject& o) { o.get<eng::BoxCollider>()->setEnabled(false); }},
        {"inactive", [](eng::GameObject& o) { o.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.loadSceneNow("hint");
        h.frames(1);
        h.run(3.0);
        ASSERT_TRUE(hint->showing());
        c.spoil(*target);
        h.frames(1);
        EXPECT_FALSE(hint->showing());
        h.run(5.0);
        EXPECT_FALSE(hint->showing());
    }
}

TEST_F(Fixture, ANewStepStartsTheWaitAgain) {
    h.run(3.0);
    ASSERT_TRUE(hint->showing());
    std::swap(target, other);  // progress: the next thing to touch is another
    h.frames(1);
    EXPECT_FALSE(hint->showing());
    h.run(2.5);
    EXPECT_EQ(hint->pointingAt(), target);
}

// ---------------------------------------------------------------- the stages, by a hesitant child

struct Stages : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};

    void SetUp() override {
        GameManager::resetForTests();
        LoadingScene::SceneNumber = 0;
        scenes::registerAll(engine);
    }

    IdleHint* hint() {
        for (eng::GameObject* o : engine.world().objects())
            if (auto* i = o->get<IdleHint>(); i && !o->destroyed()) return i;
        return nullptr;
    }

    // Waits (tapping on empty floor now and then, which is no useful action) until the hand shows.
    bool waitForHint(double seconds) {
        return h.runUntil([&] { return hint() && hint()->showing(); }, seconds);
    }

    // Does what the hand shows: drags the pointed thing where the hand glides, or holds it.
    void followHint(double hold) {
        IdleHint* i = hint();
        eng::GameObject* touch = i->pointingAt();
        eng::GameObject* to = i->glidingTo();
        ASSERT_NE(touch, nullptr);
        EXPECT_TRUE(IdleHint::usable(touch)) << touch->name;
        const eng::Vec2 from = centre(*touch);
        if (touch->get<eng::UIButton>()) {
            h.tap(from);
            h.frames(1);
            return;
        }
        h.press(from);
        h.frames(2);
        if (to) {
            h.dragTo(centre(*to), 0.8);
            h.run(0.5);
        } else {
            h.run(hold);
        }
        h.release();
        h.frames(2);
    }

    // Plays the open stage by the hand alone until `done`; each step's hand must come within 5 s.
    void playByTheHand(const std::function<bool()>& done, double hold, int maxSteps) {
        for (int step = 0; step < maxSteps && !done(); ++step) {
            // The wait counts from when there is something to do (not during the stage's own pauses).
            h.runUntil([&] { return hint() && hint()->next && IdleHint::usable(hint()->next().touch); },
                       10.0);
            if (!waitForHint(5.0)) {
                if (done()) return;
                FAIL() << "no hint within 5 s at step " << step << " of " << engine.activeScene();
            }
            followHint(hold);
            h.run(0.2);
        }
        h.run(8.0);  // the stage's own closing waits
        EXPECT_TRUE(done()) << engine.activeScene() << " not finished by following the hand";
    }

    // Every sound started so far in the open scene.
    int soundsStarted() {
        int n = 0;
        for (eng::GameObject* o : engine.world().objects())
            if (const auto* a = o->get<eng::AudioSource>(); a && !o->destroyed()) n += a->playCount();
        return n;
    }
    // A quick tap (pressed and let go in the same frame), answered within a frame by a sound.
    ::testing::AssertionResult answersAQuickTap(eng::Vec2 at) {
        const int before = soundsStarted();
        h.tap(at);
        h.frames(1);
        if (soundsStarted() > before) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no answer to a tap at " << at.x << ", " << at.y;
    }

    // A stage's own hint hand that is not to be seen (hidden, or see-through while the idle hint shows).
    bool outOfSight(const char* name) {
        const eng::GameObject* o = engine.world().findIncludingInactive(name);
        const auto* r = o ? o->get<eng::SpriteRenderer>() : nullptr;
        return !r || !o->activeInHierarchy() || !r->enabled() || r->color.a == 0.0f;
    }

    bool nextButtonIn(const char* name = "nextButton") {
        const eng::GameObject* b = engine.world().find(name);
        return b && b->position().y > -5.0f && b->position().y < 5.0f;
    }
};

TEST_F(Stages, PressingIsPlayedByFollowingTheHand) {
    engine.loadSceneNow("5pressingScene");
    h.frames(1);
    // A tap beside everything, and a long wait: the hand shows the bottle to bring to a spot.
    h.tap({0, 4.5f});
    ASSERT_TRUE(waitForHint(5.0));
    EXPECT_EQ(hint()->pointingAt()->tag, "shower");
    playByTheHand([&] { return nextButtonIn(); }, 1.0, 12);
}

// The counter, by a hesitant child: while the list fills it taps the heart drawers (once, twice quickly,
// holding on, letting go off the drawer), the list and the customer, and waits; every drawer touch is
// answered in the frame it lands (its sound, its sparkles) and with a motion that ends at rest. No hand
// shows while there is nothing to do; once the next button stands in view the hand shows it within a few
// seconds, and following it leads on to the shop.
TEST_F(Stages, TheCounterAnswersEveryTouchAndItsHandShowsTheWayOn) {
    engine.loadSceneNow("1CounterScene");
    h.frames(1);
    std::vector<HeartDrawer*> drawers;
    for (int d = 1; d <= 4; ++d) {
        eng::GameObject* o = engine.world().find("drawer (" + std::to_string(d) + ")");
        ASSERT_NE(o, nullptr) << d;
        drawers.push_back(o->get<HeartDrawer>());
        ASSERT_NE(drawers.back(), nullptr);
    }
    eng::AudioSource* sound = drawers[0]->sound;
    ASSERT_NE(sound, nullptr);
    EXPECT_LT(sound->volume, 1.0f);  // a soft answer
    const float restY = drawers[0]->gameObject().position().y;

    struct Touch {
        const char* what;
        int drawer;     // 0 to 3
        int taps;       // in quick succession, a frame or two apart
        double hold;    // seconds each press is held
        bool slideOff;  // let go away from the drawer
        eng::Vec2 off;  // from the drawer's middle
    };
    const Touch touches[] = {
        {"a tap", 0, 1, 0.0, false, {0, 0}},
        {"two quick taps", 1, 2, 0.0, false, {0.3f, -0.2f}},
        {"held long", 2, 1, 2.0, false, {0, 0}},
        {"let go off it", 3, 1, 0.3, true, {0, 0}},
        {"a tap at its corner", 0, 1, 0.0, false, {-1.4f, 0.8f}},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.what);
        HeartDrawer& drawer = *drawers[static_cast<std::size_t>(t.drawer)];
        const eng::Vec2 middle = centre(drawer.gameObject());
        const eng::Vec2 at{middle.x + t.off.x, middle.y + t.off.y};
        for (int k = 0; k < t.taps; ++k) {
            const int answers = drawer.answers(), plays = sound->playCount();
            const int puffs = drawer.sparkles->playCount();
            h.press(at);
            EXPECT_EQ(drawer.answers(), answers + 1);
            EXPECT_EQ(sound->playCount(), plays + 1);
            EXPECT_EQ(drawer.sparkles->playCount(), puffs + 1);
            h.frames(3);
            EXPECT_LT(drawer.gameObject().position().y, restY - 0.02f) << "the drawer slides out";
            if (t.hold > 0) h.run(t.hold);
            if (t.slideOff) h.dragTo({0, 3.0f}, 0.2);
            h.release();
            h.frames(1);
        }
        h.run(1.0);
        EXPECT_FALSE(drawer.open());
        EXPECT_FLOAT_EQ(drawer.gameObject().position().y, restY);
        EXPECT_FLOAT_EQ(drawer.gameObject().localScale().x, 1.0f);
    }
    // Taps on what is only a picture (the list, the customer), and a wait: nothing to show yet.
    h.tap({5.75f, 2.2f});
    h.tap({-3.0f, 0.0f});
    for (int k = 0; k < 20 && !nextButtonIn(); ++k) {
        EXPECT_FALSE(hint()->showing()) << "a hand while the list fills";
        h.run(0.5);
    }
    // The next button drops in; a child who waits is shown it, and the hand goes with the next drawer tap.
    ASSERT_TRUE(h.runUntil(
        [&] { return nextButtonIn() && !eng::Tween::IsTweening(*engine.world().find("nextButton")); }, 10.0));
    ASSERT_TRUE(waitForHint(5.0));
    EXPECT_EQ(hint()->pointingAt()->name, "nextButton");
    h.tap(centre(drawers[1]->gameObject()));
    EXPECT_FALSE(hint()->showing());
    ASSERT_TRUE(waitForHint(5.0));
    eng::GameObject& next = *hint()->pointingAt();
    const eng::AudioSource& click = *next.get<eng::AudioSource>();
    const int clicks = click.playCount();
    h.press(centre(next));
    EXPECT_EQ(click.playCount(), clicks + 1);  // the next button sounds as it is pressed
    h.release();                               // and the scene goes
    h.frames(1);
    EXPECT_EQ(LoadingScene::SceneNumber, 2);
}

// Cloth cutting by a hesitant child: a tap on the bare table, a quick tap on the scissors long before
// their turn, waits; then only what the hand shows: the roll, the tape (held, then onto its place), the
// scissors onto the line.
TEST_F(Stages, ClothCuttingIsPlayedByFollowingTheHand) {
    engine.loadSceneNow("4cuttingClothes");
    h.frames(1);
    h.tap({0, -4.6f});
    // The tape and the scissors, long before their turn: a wiggle and a soft "not now", nothing else.
    eng::GameObject* tape = engine.world().findWithTag("inchitap");
    eng::GameObject* scissors = engine.world().find("SissorMain");
    for (eng::GameObject* waiting : {tape, scissors}) {
        SCOPED_TRACE(waiting->name);
        EXPECT_TRUE(answersAQuickTap({waiting->position().x, waiting->position().y}));
        EXPECT_TRUE(eng::Tween::IsTweening(*waiting)) << "it wiggles";
        h.run(0.5);
        EXPECT_FALSE(eng::Tween::IsTweening(*waiting));
        EXPECT_FLOAT_EQ(waiting->localEulerAngles().z, 0.0f) << "and is back at rest";
        EXPECT_FALSE(waiting->get<eng::BoxCollider>()->enabled()) << "still waiting for its turn";
    }
    ASSERT_TRUE(waitForHint(5.0));
    EXPECT_EQ(hint()->pointingAt()->tag, "roll");
    h.frames(1);
    EXPECT_TRUE(outOfSight("hand")) << "the stage's own hand on the roll steps aside";
    EXPECT_TRUE(answersAQuickTap(centre(*hint()->pointingAt())));  // the roll unrolls at a quick tap
    EXPECT_FALSE(engine.world().find("hand")->get<eng::SpriteRenderer>()->enabled()) << "hidden by the tap";
    EXPECT_EQ(engine.world().find("hand")->get<eng::SpriteRenderer>()->color.a, 1.0f) << "and as it was";
    // The tape, armed: a quick tap picks it up and puts it back, with a click.
    ASSERT_TRUE(h.runUntil([&] { return IdleHint::usable(engine.world().findWithTag("inchitap")); }, 5.0));
    EXPECT_TRUE(answersAQuickTap(centre(*engine.world().findWithTag("inchitap"))));
    playByTheHand([&] { return nextButtonIn(); }, 1.0, 12);
}

// Dress cutting: the hand shows the chalk's way along each stretch of the outline still to mark (a
// stretch per drag), and then the scissors onto the dress.
TEST_F(Stages, DressCuttingIsPlayedByFollowingTheHand) {
    engine.loadSceneNow("6cuttingDress");
    h.frames(1);
    h.tap({6.5f, 4.5f});                           // a corner of the table
    EXPECT_TRUE(answersAQuickTap({5.7f, -3.3f}));  // the scissors, waiting: "not now"
    h.run(0.5);
    ASSERT_TRUE(waitForHint(5.0));
    EXPECT_EQ(hint()->pointingAt()->name, "Chalk");
    EXPECT_TRUE(answersAQuickTap(centre(*hint()->pointingAt())));  // the chalk: a click and a pop
    ASSERT_TRUE(waitForHint(5.0));
    EXPECT_EQ(hint()->glidingTo()->name, "chalkAim");
    h.frames(1);
    EXPECT_TRUE(outOfSight("Points")) << "one hand at a time";
    playByTheHand([&] { return nextButtonIn(); }, 1.0, 150);
    EXPECT_EQ(GameManager::Instance().dotCounter, 150);
}

// Stitching: the hand shows the dress's way that takes the next stretch of seam under the needle.
TEST_F(Stages, StitchingIsPlayedByFollowingTheHand) {
    engine.loadSceneNow("7stichingDress");
    h.frames(1);
    h.tap({-6.5f, 4.5f});
    ASSERT_TRUE(waitForHint(5.0));
    EXPECT_EQ(hint()->pointingAt()->name, "Dress (4)");
    EXPECT_TRUE(answersAQuickTap(centre(*hint()->pointingAt())));  // the machine runs while held
    ASSERT_TRUE(waitForHint(5.0));
    EXPECT_EQ(hint()->glidingTo()->name, "stitchAim");
    h.frames(1);
    EXPECT_TRUE(outOfSight("hand")) << "one hand at a time";
    playByTheHand([&] { return nextButtonIn(); }, 1.0, 150);
    EXPECT_EQ(GameManager::Instance().dotCounter, 150);
}

TEST_F(Stages, ButtonsNeedlesAreShownInTurn) {
    engine.loadSceneNow("8button");
    h.frames(1);
    ASSERT_TRUE(h.tapButton("textureButton"));
    ASSERT_TRUE(h.tapButton("buttonButton"));
    h.run(0.5);
    for (const char* name : {"needle1", "needle2", "needle3"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(waitForHint(5.0));
        EXPECT_EQ(hint()->pointingAt()->name, name);
        followHint(6.0);
        h.run(0.5);
    }
    h.run(5.0);
    EXPECT_TRUE(nextButtonIn());
}

TEST_F(Stages, ShoppingIsPlayedByFollowingTheHand) {
    engine.loadSceneNow("2shopping");
    h.frames(1);
    h.tap({0, 4.8f});  // on the ceiling: nothing there
    playByTheHand([&] { return nextButtonIn(); }, 1.5, 60);
}

TEST_F(Stages, TheShowcaseHandBringsTheDressToTheCustomer) {
    engine.loadSceneNow("8button");
    h.frames(1);
    ASSERT_TRUE(h.tapButton("textureButton"));
    ASSERT_TRUE(h.tapButton("buttonButton"));
    playByTheHand([&] { return nextButtonIn(); }, 6.0, 6);
    ASSERT_TRUE(h.tapButton("nextButton"));  // the dress goes along only by the next button
    ASSERT_TRUE(h.runUntil([&] { return engine.activeScene() == "LastScene"; }, 15.0));
    h.frames(1);
    ASSERT_TRUE(waitForHint(5.0));
    EXPECT_EQ(hint()->pointingAt()->name, "5");
    EXPECT_EQ(hint()->glidingTo()->name, "dressReceiver");
    playByTheHand([&] { return nextButtonIn(); }, 1.0, 3);
    // The customer took the dress: the showcase celebrated.
    EXPECT_EQ(engine.world().find("cheersound")->get<eng::AudioSource>()->playCount(), 1);
    EXPECT_EQ(engine.world().find("celebration")->get<eng::ParticleSystem>()->playCount(), 1);
}

// The checkout's own hands show "+", the bag, "=", the notes and the register; the idle hint adds the
// price key, for every item of the belt (10 takes "1" and then "0").
using CheckoutHint = checkout_test::Checkout;

TEST_F(CheckoutHint, ShowsThePriceKeyOfEachItemAtTheTill) {
    open();
    IdleHint* hint = nullptr;
    for (eng::GameObject* o : engine.world().objects())
        if (auto* i = o->get<IdleHint>()) hint = i;
    ASSERT_NE(hint, nullptr);
    for (std::size_t k = 0; k < checkout_test::kBeltPrices.size(); ++k) {
        SCOPED_TRACE(k);
        eng::GameObject* item = nextAtTill();
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(hint->showing()) << "the hand waits for the child to hesitate";
        for (char digit : std::to_string(checkout_test::kBeltPrices[k])) {
            tap("7" == std::string(1, digit) ? "8" : "7");  // a wrong key first: no useful action
            ASSERT_TRUE(h.runUntil([&] { return hint->showing(); }, 5.0));
            ASSERT_NE(hint->pointingAt(), nullptr);
            EXPECT_EQ(hint->pointingAt()->name, std::string(1, digit));
            h.tap(centre(*hint->pointingAt()));
            h.frames(1);
        }
        EXPECT_EQ(settings.GetInt("digit"), 11) << "the price was typed by following the hand";
        h.run(4.0);
        EXPECT_FALSE(hint->showing()) << "nothing to type while the price waits for +";
        tap("+");
        dragInto(*item, "bag_Collider");
        h.frames(2);
    }
}

}  // namespace
