// The stitching stage "7stichingDress", driven through its real scene with pointer input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/core/random.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/Order.hpp"
#include "game/input/Drag.hpp"
#include "platform/device/log.hpp"
#include "scenes/stitching.hpp"
#include "tests/game/stage_fixture.hpp"

namespace {

struct StitchingStage : gametest::Stage {
    StitchingStage() : Stage("7stichingDress") {}
    void SetUp() override {
        Stage::SetUp();
        standIn("LoadingScene");
    }
    void open() {
        Stage::open();
        platform::Log::take();
    }

    eng::GameObject* dress() { return find("Dress (" + std::to_string(GameManager::Instance().Dress) + ")"); }

    std::vector<eng::GameObject*> dots() {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* c : dress()->children())
            if (c->tag == "dots") out.push_back(c);
        return out;
    }
    static bool sewn(const eng::GameObject* dot) {
        const auto* r = dot->get<eng::SpriteRenderer>();
        return r->enabled() && r->color.a == 1.0f && !dot->get<eng::BoxCollider>()->enabled();
    }
    int sewnCount() {
        auto d = dots();
        return static_cast<int>(std::count_if(d.begin(), d.end(), sewn));
    }

    // Narrows the stitching point to a pin, so that one dot at a time can be brought onto it.
    void narrowStitchingPoint() { find("stitchingPoint")->get<eng::BoxCollider>()->size = {0.01f, 0.01f}; }

    // While the dress is held: jumps it (one frame, no sweep) so that `dot` lies on the stitching point,
    // and steps the frame in which the contact is reported.
    void bringToPoint(const eng::GameObject& dot) {
        eng::Vec3 p = find("stitchingPoint")->position();
        eng::Vec3 target = p - (dot.position() - dress()->position());
        eng::Vec3 now = dress()->position();
        eng::Vec2 pointer = h.pointer();
        h.moveTo({pointer.x + target.x - now.x, pointer.y + target.y - now.y});
        h.frames(1);
    }
    void pickUpDress() { h.press({dress()->position().x, dress()->position().y}); }
    // Jumps the held dress to a place where no dot touches the point.
    void moveClear() {
        eng::Vec2 pointer = h.pointer();
        h.moveTo({pointer.x - 6.0f, pointer.y});
        h.frames(1);
    }
};

TEST_F(StitchingStage, DefaultGameStateShowsDressFourInClothFiveWithThreadAndNeedleOne) {
    open();
    EXPECT_FLOAT_EQ(engine.camera().aspect, 1.5f);
    for (int n : order::Dress.values())
        EXPECT_EQ(engine.world().findIncludingInactive("Dress (" + std::to_string(n) + ")")->activeSelf(),
                  n == 4);
    ASSERT_NE(dress(), nullptr);
    for (int k : order::kDressPatterns)
        EXPECT_EQ(dress()->child(static_cast<std::size_t>(k - 1))->activeSelf(), k == 5);
    EXPECT_EQ(dress()->child(4)->get<eng::SpriteRenderer>()->sprite.image, "dress4#5");
    auto d = dots();
    ASSERT_EQ(static_cast<int>(d.size()), order::dotsOf(4));
    for (eng::GameObject* dot : d) {
        EXPECT_EQ(dot->get<eng::SpriteRenderer>()->sprite.image, "stitch#1");
        // The seams to sew show faintly until sewn.
        EXPECT_TRUE(dot->get<eng::SpriteRenderer>()->enabled());
        EXPECT_LT(dot->get<eng::SpriteRenderer>()->color.a, 0.5f);
        EXPECT_TRUE(dot->get<eng::BoxCollider>()->enabled());
    }
    EXPECT_EQ(find("needle")->get<eng::SpriteRenderer>()->sprite.image, "machine_needle#1");
    EXPECT_EQ(find("thread_dori")->get<eng::SpriteRenderer>()->sprite.image, "thread_dori#1");
    EXPECT_EQ(find("machineThread")->get<eng::SpriteRenderer>()->sprite.image, "machine_thread#1");
    EXPECT_EQ(GameManager::Instance().dotCounter, 0);
}

// Every value the order can take finds a dress, a pattern, a stitch, a thread and a needle picture.
TEST_F(StitchingStage, EveryOrderValueDressesTheStage) {
    struct Case {
        int dress, cloth, thread, needle;
    };
    std::vector<Case> cases;
    for (int v : order::thread_color.values())
        cases.push_back({order::Dress.cycle(v), order::Dress_Color.cycle(v), v, order::needle.cycle(v)});
    GameManager& gm = GameManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dress " << c.dress << " cloth " << c.cloth << " thread "
                                        << c.thread << " needle " << c.needle);
        gm.Dress = c.dress;
        gm.Dress_Color = c.cloth;
        gm.thread_color = c.thread;
        gm.needle = c.needle;
        gm.dotCounter = 99;  // left over from an earlier stage
        open();
        ASSERT_NE(dress(), nullptr);
        EXPECT_EQ(engine.world().findAllWithTag("dress").size(), 1u);
        eng::GameObject* pattern = dress()->child(static_cast<std::size_t>(c.cloth - 1));
        EXPECT_TRUE(pattern->activeSelf());
        EXPECT_EQ(pattern->get<eng::SpriteRenderer>()->sprite.image,
                  "dress" + std::to_string(c.dress) + "#" + std::to_string(c.cloth));
        auto d = dots();
        EXPECT_EQ(static_cast<int>(d.size()), order::dotsOf(c.dress));
        std::string stitch = "stitch#" + std::to_string(c.thread);
        EXPECT_TRUE(std::all_of(d.begin(), d.end(), [&](eng::GameObject* dot) {
            return dot->get<eng::SpriteRenderer>()->sprite.image == stitch;
        }));
        EXPECT_EQ(find("machineThread")->get<eng::SpriteRenderer>()->sprite.image,
                  "machine_thread#" + std::to_string(c.thread));
        EXPECT_EQ(find("thread_dori")->get<eng::SpriteRenderer>()->sprite.image,
                  "thread_dori#" + std::to_string(c.thread));
        EXPECT_EQ(find("needle")->get<eng::SpriteRenderer>()->sprite.image,
                  "machine_needle#" + std::to_string(c.needle));
        EXPECT_EQ(gm.dotCounter, 0);
    }
}

// Only the active dress's dots take the thread colour; the hidden dresses' dots keep the scene's picture.
TEST_F(StitchingStage, OnlyTheShownDressesDotsAreRecoloured) {
    GameManager::Instance().thread_color = 7;
    open();
    eng::GameObject* other = engine.world().findIncludingInactive("Dress (2)");
    int seen = 0;
    for (eng::GameObject* c : other->children()) {
        if (c->tag != "dots") continue;
        ++seen;
        EXPECT_EQ(c->get<eng::SpriteRenderer>()->sprite.image, "stitch#1");
    }
    EXPECT_EQ(seen, order::dotsOf(2));
}

TEST_F(StitchingStage, TheLastStitchEndsTheStageAtOnceWhileTheDressIsHeld) {
    open();
    narrowStitchingPoint();
    auto d = dots();
    const int all = order::dotsOf(4);  // the default order's dress
    ASSERT_EQ(static_cast<int>(d.size()), all);
    eng::Vec3 machineAt = find("machine")->position();
    pickUpDress();
    for (int k = 0; k < all - 1; ++k) bringToPoint(*d[static_cast<std::size_t>(k)]);
    EXPECT_EQ(GameManager::Instance().dotCounter, all - 1);
    EXPECT_EQ(sewnCount(), all - 1);
    // Still open: the dress is held, the machine sews, nothing has moved on.
    EXPECT_NE(dress()->get<Drag>(), nullptr);
    EXPECT_TRUE(platform::Log::take().empty());
    EXPECT_FALSE(eng::Tween::IsTweening(*find("machine")));
    EXPECT_TRUE(find("stitching_sound")->get<eng::AudioSource>()->isPlaying());

    bringToPoint(*d.back());
    EXPECT_EQ(GameManager::Instance().dotCounter, all);
    EXPECT_EQ(platform::Log::take(), std::vector<std::string>{"called"});
    EXPECT_EQ(dress()->get<Drag>(), nullptr);
    EXPECT_FALSE(dress()->get<eng::BoxCollider>()->enabled());
    EXPECT_FALSE(find("stitching_sound")->get<eng::AudioSource>()->isPlaying());
    // The machine's parts keep running: nothing stopped the tweens that the pick-up started.
    for (const char* part : {"needle", "thread_dori", "wheel", "machineThread"})
        EXPECT_TRUE(eng::Tween::IsTweening(*find(part))) << part;

    // The finger goes on moving and is lifted: the dress no longer follows and is not put back.
    h.dragTo({h.pointer().x + 2.0f, h.pointer().y}, 0.2);
    h.release();
    h.run(3.5);
    eng::Vec3 at = dress()->position();
    EXPECT_NEAR(at.x, -1.2f, 1e-3);
    EXPECT_NEAR(at.y, 0.0f, 1e-3);
    EXPECT_NEAR(dress()->eulerAngles().z, 90.0f, 1e-3);
    EXPECT_NEAR(find("machine")->position().y, 7.0f, 1e-3);
    EXPECT_FLOAT_EQ(find("machine")->position().x, machineAt.x);
    // Lifted, nothing of the machine is left in view (the top edge is y 5): the lowest point of every
    // picture hung from it, turned or not, lies above it.
    std::vector<const eng::GameObject*> parts{find("machine")};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (const eng::GameObject* c : parts[i]->children()) parts.push_back(c);
        const auto* r = parts[i]->get<eng::SpriteRenderer>();
        if (!r || !r->enabled() || r->sprite.empty()) continue;
        const eng::Vec3 s = parts[i]->lossyScale();
        const float w = r->sprite.size.x * std::fabs(s.x), hgt = r->sprite.size.y * std::fabs(s.y);
        const float reach = parts[i]->eulerAngles().z == 0.0f ? hgt * 0.5f : 0.5f * std::hypot(w, hgt);
        EXPECT_GT(parts[i]->position().y - reach, 5.0f) << parts[i]->name;
    }
    EXPECT_NEAR(find("nextButton")->position().y, 0.0f, 1e-3);
    EXPECT_TRUE(eng::Tween::IsTweening(*find("wheel")));
    EXPECT_EQ(sewnCount(), all);
    EXPECT_TRUE(platform::Log::take().empty());  // "called" once only

    // The next button leads to the buttons stage.
    ASSERT_TRUE(h.tapButton("nextButton"));
    h.frames(1);
    EXPECT_EQ(LoadingScene::SceneNumber, 8);
    EXPECT_EQ(engine.activeScene(), "LoadingScene");
}

TEST_F(StitchingStage, ADotPassingTwiceCountsOnceAndTheDressAloneCountsNothing) {
    open();
    narrowStitchingPoint();
    auto d = dots();
    pickUpDress();
    // The dress's own collider over the point, with no dot there: nothing is sewn.
    h.moveTo({h.pointer().x + 5.0f, h.pointer().y + 0.3f});
    h.frames(2);
    ASSERT_TRUE(find("stitchingPoint")
                    ->get<eng::BoxCollider>()
                    ->worldBounds()
                    .overlaps(dress()->get<eng::BoxCollider>()->worldBounds()));
    EXPECT_EQ(GameManager::Instance().dotCounter, 0);

    bringToPoint(*d[20]);
    moveClear();
    bringToPoint(*d[20]);
    h.frames(3);
    EXPECT_EQ(GameManager::Instance().dotCounter, 1);
    EXPECT_TRUE(sewn(d[20]));
}

TEST_F(StitchingStage, ReleasingEarlyStopsTheMachineAndKeepsTheStitches) {
    open();
    narrowStitchingPoint();
    auto d = dots();
    eng::Vec3 rest = dress()->position();
    pickUpDress();
    for (int k = 0; k < 10; ++k) bringToPoint(*d[static_cast<std::size_t>(k)]);
    h.release();
    h.frames(1);
    EXPECT_EQ(dress()->position(), rest);
    EXPECT_FALSE(find("stitching_sound")->get<eng::AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(find("needle")->localPosition().y, -1.4f);
    EXPECT_FLOAT_EQ(find("wheel")->eulerAngles().z, 0.0f);
    EXPECT_EQ(GameManager::Instance().dotCounter, 10);
    EXPECT_EQ(sewnCount(), 10);
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(sewn(d[static_cast<std::size_t>(k)]));
    EXPECT_NE(dress()->get<Drag>(), nullptr);

    // Sewing goes on at the next pick-up, counting from where it stopped.
    pickUpDress();
    EXPECT_TRUE(find("stitching_sound")->get<eng::AudioSource>()->isPlaying());
    bringToPoint(*d[10]);
    EXPECT_EQ(GameManager::Instance().dotCounter, 11);
}

// The machine's stitching point catches the dots that pass under the needle with a child's hand: an
// ordinary drag along a seam sews the dots it passes, and only those.
TEST_F(StitchingStage, DraggingAlongASeamSewsTheDotsItPasses) {
    open();
    auto d = dots();  // dress 4: the hem comes first, left to right
    eng::Vec3 p = find("stitchingPoint")->position();
    eng::Vec3 first = d[0]->position() - dress()->position();
    eng::Vec3 tenth = d[9]->position() - dress()->position();
    pickUpDress();
    eng::Vec2 grab = h.pointer();
    eng::Vec3 start = dress()->position();
    // From well below the first dot, up onto it, then along the hem to the tenth.
    eng::Vec3 a = p - first;
    eng::Vec3 b = p - tenth;
    h.dragTo({grab.x + a.x - start.x, grab.y + a.y - start.y - 1.5f}, 0.2);
    h.dragTo({grab.x + a.x - start.x, grab.y + a.y - start.y}, 0.5);
    h.dragTo({grab.x + b.x - start.x, grab.y + b.y - start.y}, 1.0);
    h.frames(2);
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(sewn(d[static_cast<std::size_t>(k)])) << k;
    EXPECT_FALSE(sewn(d[40]));
    EXPECT_EQ(GameManager::Instance().dotCounter, sewnCount());
}

// The dress lies above the machine where it is sewn (its cloth and stitches over the bed and pillar), and
// the needle goes down into it, drawn over the cloth.
TEST_F(StitchingStage, TheDressLiesOnTheMachineUnderTheNeedle) {
    open();
    const int machine = find("machine_body")->get<eng::SpriteRenderer>()->sortingOrder;
    const int needle = find("needle")->get<eng::SpriteRenderer>()->sortingOrder;
    for (eng::GameObject* c : dress()->children()) {
        if (!c->activeInHierarchy()) continue;
        const int order = c->get<eng::SpriteRenderer>()->sortingOrder;
        EXPECT_GT(order, machine) << c->name;
        EXPECT_LT(order, needle) << c->name;
    }
    EXPECT_GT(find("machineThread")->get<eng::SpriteRenderer>()->sortingOrder, machine);
}

// The hint hand shows at the start what to do: it goes from the unsewn stitch nearest to the needle to
// the needle. It hides while the dress is moved and comes back, at the stitch now nearest, when the child
// holds still for a moment or lets go.
TEST_F(StitchingStage, TheHintShowsWhichPartToBringToTheNeedle) {
    open();
    eng::GameObject* hand = engine.world().findIncludingInactive("hand");
    ASSERT_NE(hand, nullptr);
    const eng::Vec3 needle = find("stitchingPoint")->position();
    const float lift = hand->get<eng::SpriteRenderer>()->sprite.size.y * 0.5f;
    auto nearestUnsewn = [&] {
        const eng::GameObject* best = nullptr;
        for (eng::GameObject* d : dots())
            if (d->get<eng::BoxCollider>()->enabled() &&
                (!best || std::hypot(d->position().x - needle.x, d->position().y - needle.y) <
                              std::hypot(best->position().x - needle.x, best->position().y - needle.y)))
                best = d;
        return best;
    };
    auto startsAt = [&](const eng::GameObject* dot) {  // the hand's loop starts at the dot
        return hand->activeSelf() && std::fabs(hand->position().x - dot->position().x) < 1e-3f &&
               std::fabs(hand->position().y - lift - dot->position().y) < 1e-3f;
    };
    EXPECT_TRUE(hand->activeSelf());
    const eng::GameObject* first = nearestUnsewn();
    ASSERT_TRUE(hand->activeSelf());
    h.frames(30);
    EXPECT_TRUE(eng::Tween::IsTweening(*hand)) << "the hand keeps showing the way to the needle";

    // Picked up and moved: the hint goes. Half the dress sewn by bringing its dots to the needle.
    pickUpDress();
    auto d = dots();
    for (std::size_t i = 0; i < d.size() / 2; ++i) bringToPoint(*d[i]);
    EXPECT_FALSE(hand->activeSelf());
    h.run(0.5);
    EXPECT_FALSE(hand->activeSelf()) << "a short pause is not a stop";
    ASSERT_TRUE(h.runUntil([&] { return hand->activeSelf(); }, 0.6));
    const eng::GameObject* now = nearestUnsewn();
    ASSERT_NE(now, first);
    EXPECT_TRUE(startsAt(now));
    // Let go: the dress goes back, and the hint shows the unsewn stitch nearest to the needle from there.
    h.release();
    ASSERT_TRUE(h.runUntil([&] { return hand->activeSelf(); }, 0.1));
    EXPECT_TRUE(startsAt(nearestUnsewn()));
}

namespace {

// A child sewing: holds the dress somewhere and pulls a part of it under the needle at a child's speed with
// a shaky hand (roughly at one of the faint seams it sees, or anywhere on the dress, or, when the hint has
// come up, the part the hint's hand starts from), scrubs about there and pauses; now and then lets go and
// takes the dress up again. Returns the seconds it took, or a negative number.
double childSews(eng::Headless& h, eng::Engine& engine, eng::GameObject& dress, std::uint64_t seed,
                 double limit) {
    eng::Random r;
    r.seed(seed);
    eng::GameObject* point = engine.world().find("stitchingPoint");
    eng::GameObject* hand = engine.world().findIncludingInactive("hand");
    const double start = engine.time();
    auto done = [&] { return dress.get<Drag>() == nullptr; };
    auto unit = [&] { return static_cast<float>(r.Range(-1000, 1000)) * 0.001f; };
    // What the child sees of the hint: where the hand started its way to the needle when it came up.
    std::optional<eng::Vec2> hintFrom;
    bool wasShown = false;
    const float lift = hand ? hand->get<eng::SpriteRenderer>()->sprite.size.y * 0.5f : 0.0f;
    auto look = [&] {
        const bool shown = hand && hand->activeSelf();
        if (shown && !wasShown) hintFrom = eng::Vec2{hand->position().x, hand->position().y - lift};
        if (!shown) hintFrom.reset();
        wasShown = shown;
    };
    auto moveTo = [&](eng::Vec2 p) {
        h.moveTo(p);
        look();
    };
    auto wait = [&](double seconds) {
        for (double t = 0; t < seconds && !done(); t += h.frameTime()) {
            h.frames(1);
            look();
        }
    };
    auto handTarget = [&] { return hintFrom; };
    // Moves the held dress so that the world point `part` (on the dress as it lies now) goes to the
    // needle, in a wobbly line at about 3 units a second (3 cm a second on a phone).
    auto pull = [&](eng::Vec2 part) {
        const eng::Vec3 needle = point->position();
        const eng::Vec2 from = h.pointer();
        const eng::Vec2 to{from.x + needle.x - part.x, from.y + needle.y - part.y};
        const float len = std::hypot(to.x - from.x, to.y - from.y);
        const int steps = std::max(2, static_cast<int>(len / (3.0f / 60.0f)));
        for (int i = 1; i <= steps && !done(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            moveTo({from.x + (to.x - from.x) * t + unit() * 0.05f,
                    from.y + (to.y - from.y) * t + unit() * 0.05f});
        }
    };
    while (!done() && engine.time() - start < limit) {
        // Take the dress at a random spot of it.
        const eng::Rect b = dress.get<eng::BoxCollider>()->worldBounds();
        h.press({(b.minX + b.maxX) * 0.5f + unit() * (b.maxX - b.minX) * 0.35f,
                 (b.minY + b.maxY) * 0.5f + unit() * (b.maxY - b.minY) * 0.35f});
        look();
        const int moves = r.Range(2, 6);
        for (int m = 0; m < moves && !done(); ++m) {
            std::optional<eng::Vec2> hinted = handTarget();
            std::vector<eng::GameObject*> faint;  // the seams still to sew, which the child can see
            for (eng::GameObject* c : dress.children())
                if (c->tag == "dots" && c->get<eng::BoxCollider>()->enabled()) faint.push_back(c);
            const int choice = r.Range(0, 9);
            if (hinted && choice < 8) {
                pull(*hinted);
            } else if (!faint.empty() && choice < 6) {
                // Aims at a faint seam, roughly.
                const eng::Vec3 p =
                    faint[static_cast<std::size_t>(r.Range(0, static_cast<int>(faint.size()) - 1))]
                        ->position();
                pull({p.x + unit() * 0.3f, p.y + unit() * 0.3f});
            } else {
                const eng::Rect now = dress.get<eng::BoxCollider>()->worldBounds();
                pull({(now.minX + now.maxX) * 0.5f + unit() * (now.maxX - now.minX) * 0.5f,
                      (now.minY + now.maxY) * 0.5f + unit() * (now.maxY - now.minY) * 0.5f});
            }
            // Scrubs back and forth a little under the needle, then pauses (sometimes long enough for the
            // hint to come).
            for (int k = 0; k < 20 && !done(); ++k)
                moveTo({h.pointer().x + std::sin(static_cast<float>(k) * 0.4f) * 0.06f + unit() * 0.02f,
                        h.pointer().y + unit() * 0.04f});
            wait(r.Range(3, 20) * 0.1);
        }
        if (done()) break;
        h.release();
        look();
        wait(r.Range(3, 15) * 0.1);
    }
    return done() ? engine.time() - start : -1.0;
}

}  // namespace

// Random-ish dragging of the dress under the needle, as a child does, finishes every dress within a
// minute.
TEST_F(StitchingStage, AChildDraggingTheDressAboutFinishesWithinAMinute) {
    for (int n : order::Dress.values())
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("dress " + std::to_string(n) + ", seed " + std::to_string(seed));
            GameManager::Instance().Dress = n;
            open();
            const double took = childSews(h, engine, *dress(), seed, 60.0);
            EXPECT_GT(took, 0.0) << sewnCount() << " of " << dots().size() << " sewn after 60 s";
            if (h.pointerDown()) h.release();
        }
}

}  // namespace
