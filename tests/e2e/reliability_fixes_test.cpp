// Faults that the reliability runs (seeds, monkey, ad faults, soak) found, each pinned by the shortest
// game that shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/audio.hpp"
#include "engine/physics/physics.hpp"
#include "game/input/Drag.hpp"
#include "tests/e2e/reliability_support.hpp"

namespace {

using namespace reliability;
using autoplay::Bot;

// Plays scenes with the autoplay's players until `scene` is open.
bool playUntil(WholeGame& game, const std::string& scene) {
    for (int visits = 0; visits < 20 && game.engine.activeScene() != scene; ++visits) {
        autoplay::ScenePlayer player = autoplay::playerFor(game.engine.activeScene());
        if (!player || !player(game.bot)) return false;
    }
    return game.engine.activeScene() == scene;
}

std::vector<eng::GameObject*> music(eng::Engine& engine) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* o : engine.world().objects())
        if (!o->destroyed() && o->name == "bgsound") out.push_back(o);
    return out;
}

// The back key from a stage leads straight to the menu while the music kept since the menu still plays;
// the menu brought a second "bgsound", and two copies of the music played over each other.
TEST(ReliabilityFixes, BackToTheMenuFromAStageKeepsOneMusicPlayingOn) {
    for (const char* stage : {"1CounterScene", "2shopping", "3cashRgister"}) {
        SCOPED_TRACE(stage);
        WholeGame game;
        game.start();
        ASSERT_TRUE(playUntil(game, stage)) << game.bot.reason;
        std::vector<eng::GameObject*> before = music(game.engine);
        ASSERT_EQ(before.size(), 1u);
        const eng::ObjectId kept = before[0]->id();
        game.h.holdBack(true);
        game.h.frames(2);
        game.h.holdBack(false);
        ASSERT_TRUE(game.h.runUntil([&] { return game.engine.activeScene() == "0MainScene"; }, 2.0));
        game.h.run(3.0);
        std::vector<eng::GameObject*> after = music(game.engine);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0]->id(), kept);  // the music did not restart
        EXPECT_TRUE(after[0]->get<eng::AudioSource>()->isPlaying());
        EXPECT_EQ(censusOf(game.engine).adObjects, 1);
        // And the next play-through still finishes, with one music object at its menu.
        autoplay::RunResult r = autoplay::run(game.bot);
        ASSERT_TRUE(r.ok) << r.reason;
        EXPECT_EQ(music(game.engine).size(), 1u);
    }
}

}  // namespace

// The app never reads the simulated networks' call log and the headless backend's audio device keeps
// every play: both grew by some kilobytes per game, without end, in a process playing game after game.
// Both now keep only their most recent entries, in order.
TEST(ReliabilityFixes, TheLogsOfALongSessionKeepOnlyTheirRecentEntries) {
    sim::CallLog log;
    const int calls = static_cast<int>(3 * sim::CallLog::kKeptCalls) + 5;
    for (int i = 0; i < calls; ++i) {
        sim::AdCall call;
        call.id = std::to_string(i);
        log.record(call);
    }
    std::vector<sim::AdCall> kept = log.take();
    ASSERT_LE(kept.size(), sim::CallLog::kKeptCalls);
    ASSERT_GE(kept.size(), sim::CallLog::kKeptCalls / 2);
    for (std::size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(kept[k].id, std::to_string(calls - static_cast<int>(kept.size()) + static_cast<int>(k)));

    eng::RecordingAudioDevice audio;
    const int plays = static_cast<int>(3 * eng::RecordingAudioDevice::kKeptEvents) + 5;
    for (int i = 0; i < plays; ++i) audio.play(1, std::to_string(i), false, 1.0f);
    ASSERT_LE(audio.events.size(), eng::RecordingAudioDevice::kKeptEvents);
    ASSERT_GE(audio.events.size(), eng::RecordingAudioDevice::kKeptEvents / 2);
    EXPECT_EQ(audio.events.back().clip, std::to_string(plays - 1));
    EXPECT_EQ(audio.events.front().clip, std::to_string(plays - static_cast<int>(audio.events.size())));
}

// One long frame (a stall of several seconds) carried purchases across the till between two frames: the
// two never overlapped at a frame, the belt ran out with the purchases on it, and the checkout could not
// be finished. The open till now takes an item found beyond it.
TEST(ReliabilityFixes, ALongFrameDoesNotCarryThePurchasesPastTheTill) {
    WholeGame game;
    game.engine.loadSceneNow("3cashRgister");
    game.h.run(0.5);
    game.h.frameOf(5.0);  // ten units of belt at once: more than an item and the till together
    eng::GameObject* till = game.engine.world().find("collider");
    eng::GameObject* main = game.engine.world().find("Main");
    ASSERT_TRUE(till && main);
    ASSERT_TRUE(game.h.runUntil([&] { return !main->children().empty(); }, 1.0))
        << "no item reached the till";
    EXPECT_NEAR(Bot::centre(*main->children().front()).x, till->position().x, 0.5f);
    autoplay::ScenePlayer checkout = autoplay::playerFor("3cashRgister");
    ASSERT_TRUE(checkout(game.bot)) << game.bot.reason;
    EXPECT_EQ(GameManager::Instance().things, 0);  // all nine bagged
}

// The till gives an arriving item its Drag; a finger already on the item (pressed while it rode the
// belt) then dragged it and, on release, put it where some other object had last been picked up: off the
// till, often under the cash register, out of reach, and the checkout stuck. A Drag that did not receive
// the press now ignores that finger.
TEST(ReliabilityFixes, ADragAddedUnderAFingerIgnoresThatFinger) {
    gametest::Game game;
    game.engine.registerScene("OneItem", [](eng::Engine& e) {
        auto& item = e.world().create("item");
        item.add<eng::BoxCollider>(eng::Vec2{1, 1});
    });
    game.engine.loadSceneNow("OneItem");
    eng::GameObject* item = game.engine.world().find("item");
    GameManager::Instance().is_old_position = {5, 4, 0};  // where something else was picked up before
    game.h.press({0, 0});
    item->add<Drag>();  // as the till does while the finger is down
    game.h.dragTo({2, 1}, 0.2);
    game.h.release();
    EXPECT_NEAR(item->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(item->position().y, 0.0f, 1e-4f);
    // The next press is its own: the item follows the finger and goes back where it was picked up.
    game.h.press({0, 0});
    game.h.dragTo({2, 1}, 0.2);
    EXPECT_NEAR(item->position().x, 2.0f, 1e-3f);
    game.h.release();
    EXPECT_NEAR(item->position().x, 0.0f, 1e-4f);
}

// A back press lasts several frames. It left the stage for the menu, and the menu, finding the key still
// down, opened its exit dialog as well; the dialog also hid the rate-us and more-games buttons just as
// the menu moved them into place, so they never came up. One press now does one thing, and the buttons
// come up even under the dialog.
TEST(ReliabilityFixes, OneBackPressLeavesTheStageWithoutOpeningTheExitDialog) {
    WholeGame game;
    game.start();
    ASSERT_TRUE(playUntil(game, "2shopping")) << game.bot.reason;
    game.h.holdBack(true);
    game.h.frames(6);  // a tenth of a second
    game.h.holdBack(false);
    game.h.run(3.0);
    ASSERT_EQ(game.engine.activeScene(), "0MainScene");
    EXPECT_EQ(game.engine.world().find("ExitPopBg"), nullptr);
    eng::GameObject* rateUs = game.engine.world().find("RateUs");
    ASSERT_NE(rateUs, nullptr);
    EXPECT_NEAR(rateUs->position().y, -2.36f, 0.01f);
}

TEST(ReliabilityFixes, TheMenuButtonsComeUpUnderAnExitDialogOpenedAtOnce) {
    WholeGame game;
    game.start();
    ASSERT_TRUE(playUntil(game, "1CounterScene")) << game.bot.reason;
    game.engine.loadSceneNow("0MainScene");
    game.h.frames(2);
    game.h.holdBack(true);  // a new press before the menu has come to life (0.3 s)
    game.h.frames(3);
    game.h.holdBack(false);
    ASSERT_NE(game.engine.world().find("ExitPopBg"), nullptr);
    game.h.run(3.0);
    ASSERT_TRUE(game.h.tapButton("NoButton"));
    game.h.frames(2);
    eng::GameObject* rateUs = game.engine.world().find("RateUs");
    ASSERT_NE(rateUs, nullptr);
    EXPECT_NEAR(rateUs->position().y, -2.36f, 0.01f);
    autoplay::RunResult r = autoplay::run(game.bot);
    EXPECT_TRUE(r.ok) << r.reason;
}

// The shopping list is kept from the end of the order counter until the cart is full. Left earlier by
// the back key (from the counter once the list was shown, or from the aisle), it stayed kept, drawn over
// the menu and every scene until the next order. It now goes when the menu starts.
TEST(ReliabilityFixes, TheShoppingListDoesNotFollowABackKeyToTheMenu) {
    for (const char* stage : {"1CounterScene", "2shopping"}) {
        SCOPED_TRACE(stage);
        WholeGame game;
        game.start();
        ASSERT_TRUE(playUntil(game, stage)) << game.bot.reason;
        if (std::string(stage) == "1CounterScene") {  // the whole order shown and the list kept
            ASSERT_TRUE(game.h.runUntil([&] { return game.bot.nextButtonComing(); }, 30.0));
        }
        ASSERT_NE(game.engine.world().find("Grid_not_Destroy"), nullptr);
        game.h.holdBack(true);
        game.h.frames(2);
        game.h.holdBack(false);
        ASSERT_TRUE(game.h.runUntil([&] { return game.engine.activeScene() == "0MainScene"; }, 2.0));
        game.h.run(2.0);
        EXPECT_EQ(game.engine.world().findIncludingInactive("Grid_not_Destroy"), nullptr);
        EXPECT_EQ(censusOf(game.engine).keptRoots, 2);    // the ad object and the music
        autoplay::RunResult r = autoplay::run(game.bot);  // and the next order is bought as usual
        EXPECT_TRUE(r.ok) << r.reason;
    }
}

namespace {

// Play tapped at any moment of the menu, even before its first 0.3 s are over, starts a play-through
// with its music: one "bgsound", kept from the menu and playing, through the stages.
TEST(ReliabilityFixes, PlayTappedAtOnceStillBringsTheMusic) {
    for (double after : {0.0, 0.1, 0.29, 0.31, 2.5}) {
        SCOPED_TRACE("play tapped " + std::to_string(after) + " s after the menu appeared");
        WholeGame game;
        game.settings.SetInt("Consent_Accepted", 1);  // a later visit: no privacy notice over the menu
        game.start();
        ASSERT_TRUE(game.h.runUntil([&] { return game.engine.activeScene() == "0MainScene"; }, 10.0));
        game.h.run(after);
        ASSERT_TRUE(game.h.tapButton("playButton"));
        ASSERT_TRUE(game.h.runUntil([&] { return game.engine.activeScene() == "1CounterScene"; }, 30.0));
        std::vector<eng::GameObject*> now = music(game.engine);
        ASSERT_EQ(now.size(), 1u);
        EXPECT_TRUE(now[0]->kept());
        EXPECT_TRUE(now[0]->get<eng::AudioSource>()->isPlaying());
        // The play-through finishes and its menu has one music again.
        autoplay::RunResult r = autoplay::run(game.bot);
        ASSERT_TRUE(r.ok) << r.reason;
        EXPECT_EQ(music(game.engine).size(), 1u);
    }
}

}  // namespace

namespace {

bool keptThrough(const eng::GameObject& o) {
    for (const eng::GameObject* p = &o; p; p = p->parent())
        if (p->kept()) return true;
    return false;
}

// The loading screens after the order counter (the shopping list kept) and after the buttons stage (the
// finished dress kept) cover what is kept: the loading screen's background, which fills the view, sorts
// above every shown sprite of a kept object, and the kept objects still live on into the next stage.
TEST(ReliabilityFixes, TheLoadingScreenCoversWhatIsKeptFromTheStageBefore) {
    WholeGame game;
    game.start();
    for (const char* stage : {"1CounterScene", "8button"}) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(playUntil(game, stage)) << game.bot.reason;
        autoplay::ScenePlayer player = autoplay::playerFor(stage);
        ASSERT_TRUE(player(game.bot)) << game.bot.reason;
        ASSERT_EQ(game.engine.activeScene(), "LoadingScene");
        eng::GameObject* bg = game.engine.world().find("Background");
        ASSERT_NE(bg, nullptr);
        const auto* cover = bg->get<eng::SpriteRenderer>();
        EXPECT_GE(cover->sprite.size.x, 15.0f);
        EXPECT_GE(cover->sprite.size.y, 10.0f);
        int keptShown = 0;
        for (eng::GameObject* o : game.engine.world().objects()) {
            auto* s = o->get<eng::SpriteRenderer>();
            if (o->destroyed() || !o->activeInHierarchy() || !s || !s->enabled() || !keptThrough(*o))
                continue;
            ++keptShown;
            EXPECT_LT(s->sortingOrder, cover->sortingOrder) << o->name << " is drawn over the loading screen";
        }
        EXPECT_GT(keptShown, 0) << "something is kept through this loading screen";
    }
    // The finished dress lives on into the final showcase.
    ASSERT_TRUE(game.h.runUntil([&] { return game.engine.activeScene() == "LastScene"; }, 30.0));
    EXPECT_NE(game.engine.world().find("5"), nullptr);
}

}  // namespace
