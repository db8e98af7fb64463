// The dress cutting stage ("6cuttingDress") played through its real scene: marking the outline with the
// chalk, the marking ending exactly at each dress's number of dots, the per-dress cutting sequences, and
// the scene's set-up for every value of the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
#include "game/stages/tailoring/CuttingDress.hpp"
#include "game/stages/tailoring/cuttingDressTrigger.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"
#include "tests/game/stage_fixture.hpp"

namespace {

struct DressCutting : gametest::Stage {
    DressCutting() : Stage("6cuttingDress") {}

    eng::GameObject& carrier() {
        return obj("Dress " + std::to_string(GameManager::Instance().Dress) + " Animation");
    }
    std::vector<eng::GameObject*> dots() { return engine.world().findAllWithTag("dots"); }
    int shownDots() {
        int n = 0;
        for (eng::GameObject* d : dots()) n += shown(*d) ? 1 : 0;
        return n;
    }
    int dotCounter() const { return GameManager::Instance().dotCounter; }
    int called() {
        auto lines = platform::Log::take();
        return static_cast<int>(std::count(lines.begin(), lines.end(), "called"));
    }

    // Picks up the chalk and moves it so that its tip visits the points in turn (one frame each after a
    // first approach); the chalk stays held.
    void holdChalkAndTrace(const std::vector<eng::Vec2>& points) {
        eng::GameObject& chalk = obj("Chalk");
        const eng::Vec2 grip = centre(chalk);
        const eng::Vec2 tip = centre(obj("chalk_collider"));
        reach = {tip.x - grip.x, tip.y - grip.y};
        h.press(grip);
        if (points.empty()) return;
        h.dragTo({points[0].x - reach.x, points[0].y - reach.y}, 0.3);
        traceHeld(points);
    }
    // Moves the held chalk's tip over the points, one frame each, and holds it at the last for a frame
    // (contacts are found at the start of the frame after a move).
    void traceHeld(const std::vector<eng::Vec2>& points) {
        for (eng::Vec2 p : points) h.dragTo({p.x - reach.x, p.y - reach.y}, h.frameTime());
        h.frames(1);
    }
    eng::Vec2 reach{};  // from the finger to the chalk's tip
    std::vector<eng::Vec2> positions(const std::vector<eng::GameObject*>& list) {
        std::vector<eng::Vec2> out;
        for (eng::GameObject* o : list) out.push_back({o->position().x, o->position().y});
        return out;
    }
    // Traces every dot of the dress and lets go.
    void markAll() {
        holdChalkAndTrace(positions(dots()));
        h.release();
    }
    eng::Vec3 caughtAt{};  // where the tool was in the frame a contact took it over
    // Carries the tool towards the target until a contact takes it over (its Drag goes); returns the time
    // of that frame, or -1.
    double layOn(eng::GameObject& tool, const eng::GameObject& target) {
        const eng::Vec2 from = centre(tool);
        const eng::Vec2 to = centre(target);
        double caught = -1.0;
        h.press(from);
        for (int i = 1; i <= 30; ++i) {
            const float t = static_cast<float>(i) / 30.0f;
            h.moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            if (caught < 0.0 && tool.get<Drag>() == nullptr) {
                caught = engine.time();
                caughtAt = tool.position();
            }
        }
        h.release();
        return caught;
    }
};

TEST_F(DressCutting, DefaultOrderShowsDress4InPattern5WithThreadDotsChalkAndScissors1) {
    open();
    EXPECT_FLOAT_EQ(engine.camera().aspect, 1.5f);
    auto* stage = eng::FindObjectOfType<CuttingDress>();
    ASSERT_NE(stage, nullptr);
    for (int d : order::Dress.values())
        EXPECT_EQ(stage->Dresses[static_cast<std::size_t>(d)]->activeSelf(), d == 4) << d;
    ASSERT_EQ(stage->design.size(), order::Dress_Color.slots());
    for (int k : order::kDressPatterns)
        EXPECT_EQ(stage->design[static_cast<std::size_t>(k)]->activeSelf(), k == 5) << k;
    EXPECT_EQ(stage->design[5]->get<eng::SpriteRenderer>()->sprite.image, "dress4#5");
    ASSERT_EQ(static_cast<int>(dots().size()), order::dotsOf(4));
    for (eng::GameObject* d : dots()) EXPECT_EQ(d->get<eng::SpriteRenderer>()->sprite.image, "dot#1");
    EXPECT_EQ(obj("Chalk").get<eng::SpriteRenderer>()->sprite.image, "chalk_big#1");
    EXPECT_EQ(obj("scissors (1)").parent(), &obj("Dress 4 Animation"));
    EXPECT_EQ(dotCounter(), 0);
    EXPECT_LT(obj("nextButton").position().y, -5.0f);
}

TEST_F(DressCutting, SceneHoldsEveryObjectTheStageLooksUpForEveryOrderValue) {
    for (int i = 0; i < order::thread_color.count(); ++i) {
        GameManager& gm = GameManager::Instance();
        gm.Dress = order::Dress.cycle(i);
        gm.Dress_Color = order::Dress_Color.cycle(i * 5);
        gm.thread_color = order::thread_color.cycle(i);
        gm.chalk = order::chalk.high - i;
        gm.sissor = order::sissor.cycle(i);
        gm.dotCounter = 99;
        open();
        SCOPED_TRACE("dress " + std::to_string(gm.Dress) + ", cloth " + std::to_string(gm.Dress_Color) +
                     ", thread " + std::to_string(gm.thread_color) + ", chalk " + std::to_string(gm.chalk) +
                     ", scissors " + std::to_string(gm.sissor));
        EXPECT_EQ(gm.dotCounter, 0);
        auto* stage = eng::FindObjectOfType<CuttingDress>();
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->Dresses.size(), order::Dress.slots());
        ASSERT_EQ(stage->thread_dot_Sprite.size(), order::thread_color.slots());
        ASSERT_EQ(stage->chalks.size(), order::chalk.slots());
        ASSERT_EQ(stage->Sissor.size(), order::sissor.slots());
        eng::GameObject* dress = stage->Dresses[static_cast<std::size_t>(gm.Dress)];
        ASSERT_NE(dress, nullptr);
        ASSERT_GE(dress->children().size(), static_cast<std::size_t>(order::kDressPatterns.high));
        EXPECT_EQ(stage->design[0], nullptr);
        for (int k : order::kDressPatterns) {
            const auto i = static_cast<std::size_t>(k);
            EXPECT_EQ(stage->design[i], dress->child(i - 1)) << k;
            EXPECT_EQ(stage->design[i]->activeSelf(), k == gm.Dress_Color) << k;
        }
        // The dots: exactly the dress's number, hidden, armed, in the thread's colour.
        const auto found = dots();
        EXPECT_EQ(static_cast<int>(found.size()), order::dotsOf(gm.Dress));
        for (eng::GameObject* d : found) {
            EXPECT_EQ(&d->root(), dress);
            EXPECT_FALSE(shown(*d));
            ASSERT_NE(d->get<eng::BoxCollider>(), nullptr);
            EXPECT_TRUE(d->get<eng::BoxCollider>()->isTrigger);
            EXPECT_TRUE(colliderOn(*d));
            EXPECT_EQ(d->get<eng::SpriteRenderer>()->sprite.image, "dot#" + std::to_string(gm.thread_color));
        }
        // The four pieces, found by name, are the ordered pattern's.
        for (const char* piece : {"1", "2", "3", "4"}) {
            eng::GameObject* p = engine.world().find(piece);
            ASSERT_NE(p, nullptr) << piece;
            EXPECT_EQ(p->parent(), stage->design[static_cast<std::size_t>(gm.Dress_Color)]) << piece;
        }
        for (int d : order::Dress.values()) {
            eng::GameObject& c = obj("Dress " + std::to_string(d) + " Animation");
            EXPECT_EQ(c.tag, "SissorMain");
            EXPECT_FALSE(colliderOn(c));
            EXPECT_NE(c.get<Drag>(), nullptr);
            ASSERT_NE(c.get<eng::Animator>(), nullptr);
            EXPECT_FALSE(animating(c));
        }
        eng::GameObject* scissors = stage->Sissor[static_cast<std::size_t>(gm.sissor)];
        ASSERT_NE(scissors, nullptr);
        EXPECT_EQ(scissors->parent(), &carrier());
        EXPECT_TRUE(scissors->activeInHierarchy());
        ASSERT_NE(scissors->get<eng::Animator>(), nullptr);
        EXPECT_FALSE(animating(*scissors));
        eng::GameObject& chalk = obj("Chalk");
        EXPECT_EQ(chalk.get<eng::SpriteRenderer>()->sprite.image, "chalk_big#" + std::to_string(gm.chalk));
        EXPECT_TRUE(colliderOn(chalk));
        EXPECT_NE(chalk.get<Drag>(), nullptr);
        eng::GameObject& tip = obj("chalk_collider");
        EXPECT_EQ(tip.parent(), &chalk);
        EXPECT_TRUE(tip.get<eng::BoxCollider>()->isTrigger);
        EXPECT_TRUE(colliderOn(tip));
        EXPECT_NE(tip.get<cuttingDressTrigger>(), nullptr);
        eng::GameObject& hand = obj("hand");
        EXPECT_NE(hand.get<cuttingDressTrigger>(), nullptr);
        EXPECT_FALSE(shown(hand));
        EXPECT_TRUE(hand.get<eng::BoxCollider>()->isTrigger);
        EXPECT_FALSE(colliderOn(hand));
        for (const char* name : {"Points", "chalk_sound", "scissor_sound", "btnclick", "nextButton"})
            EXPECT_NE(engine.world().find(name), nullptr) << name;
        for (const char* sound : {"chalk_sound", "scissor_sound", "btnclick"})
            EXPECT_NE(obj(sound).get<eng::AudioSource>(), nullptr) << sound;
        auto* button = obj("nextButton").get<eng::UIButton>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->onClick.target, obj("nextButton").id());
        EXPECT_EQ(button->onClick.operation, "OnClickNextButtoN");
        EXPECT_EQ(std::get<int>(button->onClick.argument), 7);
        EXPECT_NE(obj("nextButton").get<nextSceneScript>(), nullptr);
        EXPECT_NE(eng::FindObjectOfType<BackButton>(), nullptr);
    }
}

// With one dot short of the dress's number the scissors stay out of reach; that dot ends the marking at once.
TEST_F(DressCutting, MarkingEndsExactlyAtEachDressesNumberOfDots) {
    for (int dress : order::Dress.values()) {
        SCOPED_TRACE("dress " + std::to_string(dress));
        GameManager::Instance().Dress = dress;
        open();
        auto all = dots();
        ASSERT_EQ(static_cast<int>(all.size()), order::dotsOf(dress));
        // Hold one dot back from the chalk and trace the whole outline.
        eng::GameObject& last = *all[all.size() / 2];
        last.get<eng::BoxCollider>()->setEnabled(false);
        holdChalkAndTrace(positions(all));
        EXPECT_EQ(dotCounter(), order::dotsOf(dress) - 1);
        EXPECT_EQ(shownDots(), order::dotsOf(dress) - 1);
        EXPECT_EQ(called(), 0);
        EXPECT_FALSE(colliderOn(carrier()));
        EXPECT_FALSE(colliderOn(obj("hand")));
        EXPECT_NE(obj("Chalk").get<Drag>(), nullptr);
        EXPECT_TRUE(obj("Points").activeInHierarchy());
        // Let go, then hold the tip over the last dot as it comes back.
        h.release();
        holdChalkAndTrace({{last.position().x, last.position().y}});
        last.get<eng::BoxCollider>()->setEnabled(true);
        h.frames(1);
        EXPECT_EQ(dotCounter(), order::dotsOf(dress));
        EXPECT_EQ(called(), 1);
        eng::GameObject& chalk = obj("Chalk");
        EXPECT_EQ(chalk.get<Drag>(), nullptr);
        EXPECT_FALSE(colliderOn(chalk));
        EXPECT_FALSE(colliderOn(obj("chalk_collider")));
        EXPECT_TRUE(colliderOn(carrier()));
        EXPECT_TRUE(shown(obj("hand")));
        EXPECT_TRUE(colliderOn(obj("hand")));
        EXPECT_EQ(engine.world().find("Points"), nullptr);
        h.release();
        h.run(6.0);
        EXPECT_NEAR(chalk.position().x, 6.35f, 1e-4);
        EXPECT_NEAR(chalk.position().y, 0.5f, 1e-4);
        EXPECT_EQ(called(), 0);
        EXPECT_EQ(dotCounter(), order::dotsOf(dress));
    }
}

TEST_F(DressCutting, ADotPassedTwiceCountsOnceAndAnEarlyReleaseKeepsTheMarks) {
    open();
    auto all = dots();
    std::vector<eng::GameObject*> firstPart(all.begin(), all.begin() + 40);
    auto there = positions(firstPart);
    auto back = there;
    std::reverse(back.begin(), back.end());
    holdChalkAndTrace(there);
    const int once = dotCounter();
    EXPECT_GT(once, 30);
    traceHeld(back);
    EXPECT_EQ(dotCounter(), once);
    EXPECT_EQ(shownDots(), once);
    // Let go: the chalk goes back, the marks stay.
    const eng::Vec3 home{-5.6f, 0.5f, 0};
    h.release();
    EXPECT_NEAR(obj("Chalk").position().x, home.x, 1e-4);
    EXPECT_EQ(dotCounter(), once);
    EXPECT_EQ(shownDots(), once);
    EXPECT_FALSE(colliderOn(carrier()));
    // Taking it up again finishes the outline.
    markAll();
    EXPECT_EQ(dotCounter(), order::dotsOf(4));
    EXPECT_TRUE(colliderOn(carrier()));
}

// The scene starts without contacts among its dots: each dot waits for the chalk alone.
TEST_F(DressCutting, DotTriggersNeverTouchEachOther) {
    for (int dress : order::Dress.values()) {
        GameManager::Instance().Dress = dress;
        open();
        const auto all = dots();
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(all[i]->get<eng::BoxCollider>()->worldBounds().overlaps(
                    all[j]->get<eng::BoxCollider>()->worldBounds()))
                    << "dress " << dress << ": dots " << i << " and " << j;
    }
}

TEST_F(DressCutting, ScissorsCannotBeLaidBeforeTheMarkingEnds) {
    open();
    eng::GameObject& c = carrier();
    const eng::Vec3 home = c.position();
    EXPECT_LT(layOn(c, obj("hand")), 0.0);
    EXPECT_EQ(c.position(), home);
    EXPECT_FALSE(animating(c));
}

// Each dress: the scissors laid on "hand" cut along the outline while the pieces slide off to the right,
// downwards, to the left and upwards after the dress's waits; then the next button drops in.
TEST_F(DressCutting, EachDressesCutSendsItsPiecesAwayOnItsOwnTimes) {
    struct Move {
        double at;  // seconds after the scissors were laid
        const char* piece;
        float x, y;
    };
    const Move cuts[5][4] = {
        {},
        {{1.1, "1", 6.4f, 0.014f},
         {4.1, "2", 0.28f, -4.4f},
         {6.6, "3", -5.5f, 0.007f},
         {9.8, "4", 0.29f, 4.85f}},
        {{1.1, "1", 6.4f, 0.014f},
         {3.3, "2", 0.28f, -4.4f},
         {5.4, "3", -5.5f, 0.007f},
         {9.4, "4", 0.29f, 4.85f}},
        {{1.2, "2", 6.3f, 0.023f},
         {4.9, "3", 0.007f, -4.53f},
         {5.5, "4", -5.3f, 0.023f},
         {9.3, "1", 0.013f, 4.53f}},
        {{1.0, "1", 6.4f, 0.014f},
         {3.3, "2", 0.28f, -4.4f},
         {6.0, "3", -5.5f, 0.007f},
         {8.1, "4", 0.29f, 4.85f}},
    };
    for (int dress : order::Dress.values()) {
        SCOPED_TRACE("dress " + std::to_string(dress));
        GameManager& gm = GameManager::Instance();
        gm.Dress = dress;
        gm.sissor = 2 + dress;
        gm.Dress_Color = 3 + dress;
        open();
        markAll();
        ASSERT_EQ(dotCounter(), order::dotsOf(dress));
        eng::GameObject& c = carrier();
        eng::GameObject& scissors = obj("scissors (" + std::to_string(gm.sissor) + ")");
        eng::GameObject* pieces[4] = {};
        eng::Vec3 starts[4];
        for (int i = 0; i < 4; ++i) {
            pieces[i] = &obj(cuts[dress][i].piece);
            starts[i] = pieces[i]->position();
        }
        const eng::Vec2 target = centre(obj("hand"));
        const double laid = layOn(c, obj("hand"));
        ASSERT_GT(laid, 0.0);
        // The cut starts where the scissors were laid.
        EXPECT_NEAR(caughtAt.x, target.x, 0.1f);
        EXPECT_NEAR(caughtAt.y, target.y, 0.1f);
        EXPECT_FALSE(colliderOn(c));
        EXPECT_TRUE(animating(c));
        EXPECT_TRUE(animating(scissors));
        EXPECT_FALSE(shown(obj("hand")));
        EXPECT_FALSE(colliderOn(obj("hand")));
        auto* sound = obj("scissor_sound").get<eng::AudioSource>();
        EXPECT_TRUE(sound->isPlaying());
        for (int i = 0; i < 4; ++i) {
            const Move& m = cuts[dress][i];
            runTo(laid + m.at - 0.03);
            EXPECT_FALSE(eng::Tween::IsTweening(*pieces[i])) << m.piece;
            EXPECT_EQ(pieces[i]->position(), starts[i]) << m.piece;
            EXPECT_TRUE(sound->isPlaying());
            EXPECT_FALSE(eng::Tween::IsTweening(obj("nextButton")));
            runTo(laid + m.at + 0.02);
            EXPECT_TRUE(eng::Tween::IsTweening(*pieces[i])) << m.piece;
        }
        // Right after the fourth move.
        EXPECT_FALSE(sound->isPlaying());
        EXPECT_TRUE(eng::Tween::IsTweening(obj("nextButton")));
        runTo(laid + cuts[dress][3].at + 6.0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(pieces[i]->position().x, cuts[dress][i].x, 1e-4) << cuts[dress][i].piece;
            EXPECT_NEAR(pieces[i]->position().y, cuts[dress][i].y, 1e-4) << cuts[dress][i].piece;
            // Wholly off the screen.
            eng::GameObject* cloth = pieces[i]->child(0);
            ASSERT_NE(cloth, nullptr);
            const eng::Vec3 p = cloth->position();
            const eng::Vec2 size = cloth->get<eng::SpriteRenderer>()->sprite.size;
            const bool off = p.x - size.x / 2 >= 7.5f || p.x + size.x / 2 <= -7.5f ||
                             p.y - size.y / 2 >= 5.0f || p.y + size.y / 2 <= -5.0f;
            EXPECT_TRUE(off) << cuts[dress][i].piece;
        }
        EXPECT_NEAR(obj("nextButton").position().y, -1.0f, 1e-4);
        // The scissors have finished and left the table; the dress stays.
        EXPECT_GT(c.position().x, 7.5f);
        EXPECT_TRUE(obj("cutting dress (" + std::to_string(dress) + ")").activeInHierarchy());
        ASSERT_TRUE(h.tapButton("nextButton"));
        h.frames(1);
        EXPECT_EQ(LoadingScene::SceneNumber, 7);
        EXPECT_EQ(engine.activeScene(), "LoadingScene");
    }
}

}  // namespace

namespace {

// A child's trace of the drawn edge, one lap at about 2 units a second: the tip follows the dots' line
// (the edge the child sees) with a hand that wobbles square to it by up to `wobble` units (a slow sway and
// a little shake). The chalk stays held.
std::vector<eng::Vec2> wobblyLap(const std::vector<eng::Vec2>& line, float wobble, std::uint64_t seed) {
    eng::Random r;
    r.seed(seed);
    std::vector<eng::Vec2> out;
    const std::size_t n = line.size();
    float along = 0.0f;
    const float phase = static_cast<float>(r.Range(0, 628)) * 0.01f;
    for (std::size_t i = 0; i <= n; ++i) {
        const eng::Vec2 a = line[i % n], b = line[(i + 1) % n];
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0.0f) continue;
        const int steps = std::max(1, static_cast<int>(len / (2.0f / 60.0f)));
        for (int k = 0; k < steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            along += len / static_cast<float>(steps);
            const float sway = std::sin(along * 5.0f + phase) * 0.85f;
            const float shake = static_cast<float>(r.Range(-15, 15)) * 0.01f;
            const float off = std::clamp(sway + shake, -1.0f, 1.0f) * wobble;
            out.push_back({a.x + dx * t - dy / len * off, a.y + dy * t + dx / len * off});
        }
    }
    return out;
}

// The dots lie on the edge the child sees, and a hand that stays within about 0.35 units of it marks every
// dot in one lap, on every dress.
TEST_F(DressCutting, AWobblyHandMarksEveryDotInOneLap) {
    for (int dress : order::Dress.values())
        for (float wobble : {0.0f, 0.2f, 0.33f})
            for (std::uint64_t seed : {1u, 2u, 3u}) {
                SCOPED_TRACE("dress " + std::to_string(dress) + ", wobble " + std::to_string(wobble) +
                             ", seed " + std::to_string(seed));
                GameManager::Instance().Dress = dress;
                open();
                const auto lap = wobblyLap(positions(dots()), wobble, seed);
                holdChalkAndTrace(lap);
                EXPECT_EQ(dotCounter(), order::dotsOf(dress));
                EXPECT_EQ(called(), 1);
                h.release();
            }
}

// When the child stops (holding the chalk still, or letting it go) with dots unmarked, the hint moves to
// the unmarked dot nearest to where the chalk's tip was.
TEST_F(DressCutting, WhenTheChildStopsTheHintShowsTheNearestUnmarkedDot) {
    open();
    auto all = dots();
    eng::GameObject& hint = obj("Points");
    const eng::Vec3 offset = hint.position() - all[0]->position();
    auto nearestUnmarkedTo = [&](eng::Vec2 p) {
        std::size_t best = all.size();
        float bestD = 1e9f;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!colliderOn(*all[i])) continue;
            const float d = std::hypot(all[i]->position().x - p.x, all[i]->position().y - p.y);
            if (d < bestD) bestD = d, best = i;
        }
        return best;
    };
    auto pointsAt = [&](std::size_t i) {
        return std::fabs(hint.position().x - (all[i]->position().x + offset.x)) < 1e-4f &&
               std::fabs(hint.position().y - (all[i]->position().y + offset.y)) < 1e-4f;
    };
    // Marks the first 70 dots but skips 20 to 40 (the chalk lifted a little), then stands still.
    std::vector<eng::Vec2> path;
    for (std::size_t i = 0; i <= 70; ++i) path.push_back({all[i]->position().x, all[i]->position().y});
    for (std::size_t i = 20; i <= 40; ++i) all[i]->get<eng::BoxCollider>()->setEnabled(false);
    holdChalkAndTrace(path);
    for (std::size_t i = 20; i <= 40; ++i) all[i]->get<eng::BoxCollider>()->setEnabled(true);
    ASSERT_FALSE(colliderOn(*all[70]));
    const eng::Vec2 stop = centre(obj("chalk_collider"));
    const eng::Vec3 before = hint.position();
    h.run(0.5);
    EXPECT_EQ(hint.position().x, before.x) << "not while the child only pauses";
    h.run(1.0);
    const std::size_t ahead = nearestUnmarkedTo(stop);
    ASSERT_LT(ahead, all.size());
    EXPECT_GT(ahead, 70u);
    EXPECT_TRUE(pointsAt(ahead));

    // Back towards the start, stopping short of the skipped dots, and let go: the hint shows the skipped
    // dot nearest to where the tip was (it has not gone home with the chalk).
    std::vector<eng::Vec2> back;
    for (std::size_t i = 70; i >= 50; --i) back.push_back({all[i]->position().x, all[i]->position().y});
    traceHeld(back);
    const eng::Vec2 last = centre(obj("chalk_collider"));
    h.release();
    h.run(1.5);
    const std::size_t skipped = nearestUnmarkedTo(last);
    EXPECT_GE(skipped, 20u);
    EXPECT_LE(skipped, 40u);
    EXPECT_TRUE(pointsAt(skipped));
}

}  // namespace
