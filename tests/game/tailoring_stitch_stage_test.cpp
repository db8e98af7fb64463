// The stitching stage "7stichingDress", driven through its real scene with pointer input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/input/Drag.hpp"
#include "platform/device/log.hpp"
#include "scenes/stitching.hpp"

namespace {

struct StitchingStage : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};

    void SetUp() override {
        GameManager::resetForTests();
        platform::Log::capture(true);
        engine.registerScene("7stichingDress", scenes::buildStitching);
        engine.registerScene("LoadingScene", [](eng::Engine&) {});
    }
    void TearDown() override { platform::Log::capture(false); }

    void open() {
        engine.loadSceneNow("7stichingDress");
        h.frames(1);
        platform::Log::take();
    }

    eng::GameObject* find(const std::string& name) { return engine.world().find(name); }
    eng::GameObject* dress() { return find("Dress (" + std::to_string(GameManager::Instance().Dress) + ")"); }

    std::vector<eng::GameObject*> dots() {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* c : dress()->children())
            if (c->tag == "dots") out.push_back(c);
        return out;
    }
    static bool sewn(const eng::GameObject* dot) {
        return dot->get<eng::SpriteRenderer>()->enabled() && !dot->get<eng::BoxCollider>()->enabled();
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
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(engine.world().findIncludingInactive("Dress (" + std::to_string(n) + ")")->activeSelf(),
                  n == 4);
    ASSERT_NE(dress(), nullptr);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(dress()->child(static_cast<std::size_t>(k - 1))->activeSelf(), k == 5);
    EXPECT_EQ(dress()->child(4)->get<eng::SpriteRenderer>()->sprite.image, "dress4#5");
    auto d = dots();
    ASSERT_EQ(d.size(), 150u);
    for (eng::GameObject* dot : d) {
        EXPECT_EQ(dot->get<eng::SpriteRenderer>()->sprite.image, "stitch#1");
        EXPECT_FALSE(dot->get<eng::SpriteRenderer>()->enabled());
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
    for (int v = 1; v <= 12; ++v) cases.push_back({1 + v % 4, 2 + (v % 11), v, 1 + v % 6});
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
        const int stitches[] = {0, 167, 171, 143, 150};
        EXPECT_EQ(static_cast<int>(d.size()), stitches[c.dress]);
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
    EXPECT_EQ(seen, 171);
}

TEST_F(StitchingStage, TheLastStitchEndsTheStageAtOnceWhileTheDressIsHeld) {
    open();
    narrowStitchingPoint();
    auto d = dots();
    eng::Vec3 machineAt = find("machine")->position();
    pickUpDress();
    for (int k = 0; k < 149; ++k) bringToPoint(*d[static_cast<std::size_t>(k)]);
    EXPECT_EQ(GameManager::Instance().dotCounter, 149);
    EXPECT_EQ(sewnCount(), 149);
    // Still open: the dress is held, the machine sews, nothing has moved on.
    EXPECT_NE(dress()->get<Drag>(), nullptr);
    EXPECT_TRUE(platform::Log::take().empty());
    EXPECT_FALSE(eng::Tween::IsTweening(*find("machine")));
    EXPECT_TRUE(find("stitching_sound")->get<eng::AudioSource>()->isPlaying());

    bringToPoint(*d[149]);
    EXPECT_EQ(GameManager::Instance().dotCounter, 150);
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
    EXPECT_NEAR(find("nextButton")->position().y, 0.0f, 1e-3);
    EXPECT_TRUE(eng::Tween::IsTweening(*find("wheel")));
    EXPECT_EQ(sewnCount(), 150);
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

}  // namespace
