// The tween rules: duration from speed, loops and ping-pong, rotate-by turns, defaults, local and world,
// fades over children, stopping, and tweens that end early (object gone, nothing to do).
#include "engine/tween/tween.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"

namespace {

using eng::GameObject;
using eng::TweenBuilder;
using eng::Vec3;

// As the driver is built from the engine, the engine has to be declared first.
struct TweenFixture : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};

    // The position is local, so for an object with a parent it is an offset from that parent and
    // not a world point.
    GameObject& object(const char* name, Vec3 at = {}, GameObject* parent = nullptr) {
        GameObject& o = engine.world().create(name, parent);
        o.setLocalPosition(at);
        return o;
    }
    // Steps the frame in which a tween made between frames captures its start (it does not advance there).
    void capture() { h.frames(1); }
};

// ---------------------------------------------------------------- duration from speed

struct SpeedCase {
    // One kind of tween with its start, speed and expected length. The builder comes without speed
    // and ease because the test adds the same two steps to each kind.
    const char* name;
    std::function<void(GameObject&)> startState;
    std::function<TweenBuilder(GameObject&)> tween;  // the target, before speed and ease
    float speed;
    double seconds;  // expected duration = distance / speed
    // Reads a single number, such as y or an alpha, that stands for the progress of the whole
    // tween.
    std::function<float(const GameObject&)> read;
    float startValue;
    float endValue;
};

class TweenSpeed : public TweenFixture, public ::testing::WithParamInterface<SpeedCase> {};

// Brackets the end of the tween: still running 0.05 s before distance over speed, and finished
// 0.05 s after it. A wrong distance formula moves the end out of this window.
TEST_P(TweenSpeed, DurationIsDistanceOverSpeed) {
    const SpeedCase& c = GetParam();
    GameObject& o = object("o");
    // The fade case needs something with an alpha to act on. The other cases leave the sprite
    // alone.
    o.add<eng::SpriteRenderer>(eng::Sprite{"x", {1, 1}});
    c.startState(o);
    // With a linear ease, half the time is half the way, which the midpoint check relies on.
    eng::TweenId id = c.tween(o).speed(c.speed).ease(eng::Ease::linear).id();
    capture();
    EXPECT_FLOAT_EQ(c.read(o), c.startValue);

    h.run(c.seconds / 2);
    // The tolerance scales with the change, so degrees and alphas share one check: 0.18 for a turn
    // of 180 degrees, 0.00075 for a fade of 0.75.
    EXPECT_NEAR(c.read(o), (c.startValue + c.endValue) / 2, std::fabs(c.endValue - c.startValue) * 1e-3);
    h.run(c.seconds / 2 - 0.05);
    EXPECT_TRUE(engine.tweens().running(id)) << "ended before distance / speed";
    EXPECT_NE(c.read(o), c.endValue);
    h.run(0.1);
    EXPECT_FALSE(engine.tweens().running(id)) << "still running after distance / speed";
    // The end value is reached after the duration has been passed, so the last step must not
    // overshoot.
    EXPECT_FLOAT_EQ(c.read(o), c.endValue);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenSpeed,
    ::testing::Values(
        // (1,1) to (4,5): a change of length 5 at 2 units/s.
        SpeedCase{"MoveIsEuclidean",
                  [](GameObject& o) {
                      // The axes change by 3 and 4, and the length 5 at speed 2 gives 2.5 s.
                      // Measuring the longest axis alone would give 2 s.
                      o.setPosition({1, 1, 0});
                  },
                  [](GameObject& o) { return eng::Tween::Move(o).x(4).y(5); }, 2.0f, 2.5,
                  [](const GameObject& o) { return o.position().y; }, 1.0f, 5.0f},
        SpeedCase{"RotateInDegrees",
                  [](GameObject& o) {
                      // From 30 to 120 is 90 degrees, which takes 2 s at 45 degrees per second.
                      o.setEulerAngles({0, 0, 30});
                  },
                  [](GameObject& o) { return eng::Tween::Rotate(o).z(120); }, 45.0f, 2.0,
                  [](const GameObject& o) { return o.eulerAngles().z; }, 30.0f, 120.0f},
        // Half a turn is 180 degrees.
        SpeedCase{"RotateByTurnsTimes360",
                  [](GameObject& o) {
                      // Relative to the start: 0.5 turn adds 180 to the initial 10, so the end is
                      // 190, reached in 2 s at 90 degrees per second.
                      o.setEulerAngles({0, 0, 10});
                  },
                  [](GameObject& o) { return eng::Tween::RotateBy(o).z(0.5f); }, 90.0f, 2.0,
                  [](const GameObject& o) { return o.eulerAngles().z; }, 10.0f, 190.0f},
        SpeedCase{"RotateByBackwards",
                  [](GameObject& o) {
                      // A full turn back ends at 10 - 360 = -350. The angle has to be kept
                      // unwrapped, since as an orientation this equals the start and the turn
                      // would look like no change. The distance is taken as positive: 360 / 180 =
                      // 2 s.
                      o.setEulerAngles({0, 0, 10});
                  },
                  [](GameObject& o) { return eng::Tween::RotateBy(o).z(-1); }, 180.0f, 2.0,
                  [](const GameObject& o) { return o.eulerAngles().z; }, 10.0f, -350.0f},
        // (1,1) to (4,5) again, in scale units.
        SpeedCase{"ScaleIsEuclidean", [](GameObject&) {},
                  [](GameObject& o) { return eng::Tween::Scale(o).x(4).y(5); }, 5.0f, 1.0,
                  [](const GameObject& o) { return o.localScale().x; }, 1.0f, 4.0f},
        SpeedCase{"FadeInAlpha", [](GameObject&) {},
                  [](GameObject& o) { return eng::Tween::Fade(o).alpha(0.25f); }, 0.5f, 1.5,
                  [](const GameObject& o) { return eng::alphaOf(o); }, 1.0f, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

struct FrameCountCase {
    // Steps such as 0.1 or 1/60 have no exact binary form, so their sum may fall just short of the
    // duration.
    double frameTime;
    float seconds;
    int frames;  // frames after the capture frame until the tween has ended
};

class TweenFrames : public TweenFixture, public ::testing::WithParamInterface<FrameCountCase> {};

// A tween lasts exactly its duration: it ends on the frame its time is reached, not one frame late
// because frame times do not add up to whole seconds in floating point.
TEST_P(TweenFrames, EndsOnTheFrameItsDurationIsReached) {
    const FrameCountCase& c = GetParam();
    // Set before the first frame, so that the capture frame and the counted frames all have the
    // same length.
    h.setFrameTime(c.frameTime);
    GameObject& o = object("o");
    eng::TweenId id = eng::Tween::Move(o).x(10).time(c.seconds).id();
    capture();
    // Stopping one frame early and then adding that frame pins the end to exactly one frame,
    // neither sooner nor later.
    h.frames(c.frames - 1);
    EXPECT_TRUE(engine.tweens().running(id));
    h.frames(1);
    EXPECT_FALSE(engine.tweens().running(id));
    // Compared exactly: the tween must finish on the target itself and not on a value that is
    // merely close to it.
    EXPECT_EQ(o.position().x, 10.0f);
}

// Covers frame times that divide the duration evenly in theory, for example 90 frames of 1/30 s
// for 3 s and 7 frames of 0.1 s for 0.7 s.
INSTANTIATE_TEST_SUITE_P(Rates, TweenFrames,
                         ::testing::Values(FrameCountCase{1.0 / 60, 1.0f, 60},
                                           FrameCountCase{1.0 / 60, 2.0f, 120},
                                           FrameCountCase{1.0 / 60, 0.5f, 30},
                                           FrameCountCase{1.0 / 30, 3.0f, 90}, FrameCountCase{0.1, 0.7f, 7},
                                           FrameCountCase{0.02, 1.0f, 50}));

TEST_F(TweenFixture, SpeedIsMeasuredWhenTheTweenStartsNotWhenItIsBuilt) {
    GameObject& o = object("o");
    // When built, the distance is 4 and would take 2 s. After the move below it is 2 and takes 1
    // s, which the checks at 0.95 s and 1.05 s tell apart.
    eng::TweenId id = eng::Tween::Move(o).x(4).speed(2).ease(eng::Ease::linear).id();
    o.setPosition({2, 0, 0});  // moved after building: the distance is 2, not 4
    capture();
    h.run(0.95);
    EXPECT_TRUE(engine.tweens().running(id));
    h.run(0.1);
    EXPECT_FALSE(engine.tweens().running(id));
    EXPECT_FLOAT_EQ(o.position().x, 4.0f);
}

// ---------------------------------------------------------------- loops

struct LoopPoint {
    // One sample of a looping tween. There is no name here, so the cases get numbers as their test
    // names.
    eng::LoopType loop;
    eng::Ease ease;
    double at;  // seconds after the capture frame
    float x;    // expected position on a 0 -> 10 tween of 1 s
};

class TweenLoop : public TweenFixture, public ::testing::WithParamInterface<LoopPoint> {};

TEST_P(TweenLoop, PositionAtTime) {
    const LoopPoint& c = GetParam();
    GameObject& o = object("o");
    // The id is not kept because a looping tween has no end to ask about; only the position is
    // checked.
    eng::Tween::Move(o).x(10).time(1).ease(c.ease).loop(c.loop);
    capture();
    h.run(c.at);
    EXPECT_NEAR(o.position().x, c.x, 1e-3) << "at " << c.at << " s";
}

// The ease squares the progress, so this is 10 * 0.5625 = 5.625.
constexpr float kQuad075 = 10 * 0.75f * 0.75f;  // easeInQuad at 0.75
// At 1.25 s a ping-pong tween is 0.25 s into its way back, which mirrors forward time 0.75 and
// gives 5.625. Easing the way back afresh would give 9.375 instead. The plain loop is sampled away
// from whole seconds, where the end of one round meets the start of the next.
INSTANTIATE_TEST_SUITE_P(
    Legs, TweenLoop,
    ::testing::Values(
        // Ping-pong: each leg the full duration; the way back is the forward leg run backwards in time.
        LoopPoint{eng::LoopType::pingPong, eng::Ease::linear, 0.25, 2.5f},
        LoopPoint{eng::LoopType::pingPong, eng::Ease::linear, 1.0, 10.0f},
        LoopPoint{eng::LoopType::pingPong, eng::Ease::linear, 1.25, 7.5f},
        LoopPoint{eng::LoopType::pingPong, eng::Ease::linear, 2.0, 0.0f},
        LoopPoint{eng::LoopType::pingPong, eng::Ease::linear, 2.25, 2.5f},
        LoopPoint{eng::LoopType::pingPong, eng::Ease::easeInQuad, 0.75, kQuad075},
        LoopPoint{eng::LoopType::pingPong, eng::Ease::easeInQuad, 1.25, kQuad075},
        LoopPoint{eng::LoopType::pingPong, eng::Ease::easeInQuad, 1.75, 10 * 0.25f * 0.25f},
        // Loop: back to the start value, the time past the end carried into the next round.
        LoopPoint{eng::LoopType::loop, eng::Ease::linear, 0.5, 5.0f},
        LoopPoint{eng::LoopType::loop, eng::Ease::linear, 1.25, 2.5f},
        LoopPoint{eng::LoopType::loop, eng::Ease::linear, 3.75, 7.5f},
        LoopPoint{eng::LoopType::loop, eng::Ease::easeInQuad, 1.75, kQuad075}));

// The same 0 to 10 tween of 1 s, stepped with frames so long that one of them can cross one or
// more leg ends.
struct LongFrameCase {
    const char* name;
    eng::LoopType loop;
    double frame;  // one frame time
    int frames;
    float x;  // expected after that many frames
};

class TweenLongFrames : public TweenFixture, public ::testing::WithParamInterface<LongFrameCase> {};

// Frames longer than a leg: the leftover carries over instead of snapping to the start of a leg.
TEST_P(TweenLongFrames, LeftoverTimeCarries) {
    const LongFrameCase& c = GetParam();
    GameObject& o = object("o");
    eng::Tween::Move(o).x(10).time(1).ease(eng::Ease::linear).loop(c.loop);
    // The capture frame has the driver's usual length, but the tween does not advance in it, so
    // only the long frames count towards the expected position.
    capture();
    for (int i = 0; i < c.frames; ++i) h.frameOf(c.frame);
    EXPECT_NEAR(o.position().x, c.x, 1e-3);
}

// Worked through: two frames of 0.7 s make 1.4 s, which is 4 in the second round of a loop, but 10
// - 4 = 6 on the way back of a ping-pong. A single frame of 3.25 s passes three legs and lands
// 0.25 into the fourth, a way back, so 10 - 2.5 = 7.5.
INSTANTIATE_TEST_SUITE_P(
    Carry, TweenLongFrames,
    ::testing::Values(LongFrameCase{"LoopTwoFramesOf0_7", eng::LoopType::loop, 0.7, 2, 4.0f},
                      LongFrameCase{"LoopThreeFramesOf0_7", eng::LoopType::loop, 0.7, 3, 1.0f},
                      LongFrameCase{"LoopOneFrameOf2_5", eng::LoopType::loop, 2.5, 1, 5.0f},
                      LongFrameCase{"PingPongTwoFramesOf0_7", eng::LoopType::pingPong, 0.7, 2, 6.0f},
                      LongFrameCase{"PingPongOneFrameOf2_5", eng::LoopType::pingPong, 2.5, 1, 5.0f},
                      LongFrameCase{"PingPongOneFrameOf3_25", eng::LoopType::pingPong, 3.25, 1, 7.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Small errors at each turn would add up over many legs, so the position is checked after a long
// run both at a turning point and in the middle of a leg.
TEST_F(TweenFixture, LoopsNeverCompleteAndDoNotDriftOverManyRounds) {
    GameObject& o = object("o");
    int completions = 0;
    eng::Tween::Move(o)
        .x(10)
        .time(0.5f)
        .ease(eng::Ease::linear)
        .loop(eng::LoopType::pingPong)
        .onComplete([&] { ++completions; });
    capture();
    // An even number of legs ends at the start value; an odd number would end at 10.
    h.run(100.0);  // 200 legs of 6000 frames of 1/60 s: back at the start
    EXPECT_NEAR(o.position().x, 0.0f, 1e-2);
    // Half of a 0.5 s leg further on, so halfway to 10.
    h.run(0.25);
    EXPECT_NEAR(o.position().x, 5.0f, 1e-2);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(eng::Tween::IsTweening(o));
}

// ---------------------------------------------------------------- defaults

TEST_F(TweenFixture, DefaultsAreOneSecondEaseOutExpoOnceInWorldSpace) {
    // The parent is offset so that world and local targets differ: a local target of 10 would end
    // at world x 15.
    GameObject& parent = object("parent", {5, 0, 0});
    GameObject& child = object("child", {0, 0, 0}, &parent);
    int completions = 0;
    // Only the target and the callback are given, so time, ease, looping and space all come from
    // the defaults.
    eng::TweenId id = eng::Tween::Move(child).x(10).onComplete([&] { ++completions; }).id();
    capture();
    // The midpoint identifies the ease: the expected value is 9.84375, where a linear ease would
    // give 7.5.
    h.run(0.5);
    // easeOutExpo at 0.5 is 1 - 2^-5, from world x 5 to world x 10.
    EXPECT_NEAR(child.position().x, 5.0f + 5.0f * (1.0f - std::pow(2.0f, -5.0f)), 1e-3);
    // At 0.99 s it must still run and at 1.01 s it must have ended, which fixes the default
    // duration at 1 s.
    h.run(0.49);
    EXPECT_TRUE(engine.tweens().running(id));
    h.run(0.02);
    EXPECT_FALSE(engine.tweens().running(id));
    EXPECT_FLOAT_EQ(child.position().x, 10.0f);  // world target, so local 5
    EXPECT_FLOAT_EQ(child.localPosition().x, 5.0f);
    // A default that looped would move the object or call back again during these two seconds.
    h.run(2.0);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(child.position().x, 10.0f);
}

TEST_F(TweenFixture, AxesNotNamedKeepTheirValues) {
    GameObject& o = object("o", {1, 2, 3});
    // Names only y. The axes x and z must be filled in from the object when the tween starts, not
    // from the 1 and 3 it has now.
    eng::Tween::Move(o).y(-4).time(0.5f);
    o.setPosition({7, 2, 8});  // captured at the start: the other axes follow what the object has then
    capture();
    h.run(1.0);
    EXPECT_EQ(o.position(), (Vec3{7, -4, 8}));
}

// The start value is taken when the delay runs out and not on the first frame, so a move made
// during the delay shifts where the tween begins.
TEST_F(TweenFixture, DelayHoldsTheStartAndTheCapture) {
    GameObject& o = object("o");
    int completions = 0;
    eng::TweenId id = eng::Tween::Move(o)
                          .x(10)
                          .time(1)
                          .delay(0.5f)
                          .ease(eng::Ease::linear)
                          .onComplete([&] { ++completions; })
                          .id();
    capture();
    // With frames of 1/60 s this is 0.25 s, half of the delay.
    h.frames(15);
    EXPECT_EQ(o.position().x, 0.0f) << "moved during its delay";
    o.setPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    h.frames(15);              // 0.5 s: the delay is over
    // The delay has just ended and the tween has spent no time yet, so the object is still where
    // it was put.
    EXPECT_FLOAT_EQ(o.position().x, 4.0f);
    // Half of the 1 s tween: 4 + 6 * 0.5 = 7. Had the start been captured before the delay, the
    // result would be 5.
    h.frames(30);
    EXPECT_NEAR(o.position().x, 7.0f, 1e-3);
    // One frame short of the end, so the delay must add exactly 30 frames and leave the duration
    // unchanged.
    h.frames(29);
    EXPECT_TRUE(engine.tweens().running(id));
    h.frames(1);  // 0.5 s of delay and 1 s of tween after the capture frame
    EXPECT_FALSE(engine.tweens().running(id));
    EXPECT_FLOAT_EQ(o.position().x, 10.0f);
    EXPECT_EQ(completions, 1);
}

// ---------------------------------------------------------------- local against world

struct SpaceCase {
    // A target in one space and the value to expect from the given reader. Several cases set a
    // value in one space and read it in the other, so that mixing up the spaces cannot cancel out.
    const char* name;
    std::function<TweenBuilder(GameObject&)> tween;
    std::function<Vec3(const GameObject&)> read;
    // Given in the space that the reader returns, which need not be the space of the tween.
    Vec3 expected;
};

class TweenSpace : public TweenFixture, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(TweenSpace, LandsOnTheTargetInItsSpace) {
    const SpaceCase& c = GetParam();
    // A parent moved, turned by 90 degrees and scaled by 2: world and local values all differ.
    GameObject& parent = object("parent", {2, 3, 0});
    // With this turn and scale, the child's local (1, 0) lies at world (2, 5): the offset is
    // doubled to (2, 0), turned to (0, 2) and added to (2, 3).
    parent.setLocalEulerAngles({0, 0, 90});
    parent.setLocalScale({2, 2, 1});
    GameObject& child = object("child", {1, 0, 0}, &parent);
    // The ease stays at its default because only the final value is checked, after the tween has
    // ended.
    c.tween(child).time(0.5f);
    capture();
    h.run(1.0);
    Vec3 v = c.read(child);
    EXPECT_NEAR(v.x, c.expected.x, 1e-4);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4);
}

// For the rotations, a world angle of 120 under a parent at 90 is 30 locally, a local 120 is 210
// in the world, and a quarter turn takes the child from world 90 to 180. For the scale, local (3,
// 1, 1) times the parent's (2, 2, 1) gives (6, 2, 1).
INSTANTIATE_TEST_SUITE_P(
    Spaces, TweenSpace,
    ::testing::Values(SpaceCase{"MoveWorld",
                                [](GameObject& o) { return eng::Tween::Move(o).x(4).y(4); },
                                [](const GameObject& o) { return o.position(); },
                                {4, 4, 0}},
                      // The world point of local (4, 4): parent (2, 3) + Rz(90) * (8, 8) = (-6, 11).
                      SpaceCase{"MoveLocal",
                                [](GameObject& o) { return eng::Tween::Move(o).x(4).y(4).local(); },
                                [](const GameObject& o) { return o.position(); },
                                {-6, 11, 0}},
                      SpaceCase{"RotateWorld",
                                [](GameObject& o) { return eng::Tween::Rotate(o).z(120); },
                                [](const GameObject& o) { return o.localEulerAngles(); },
                                {0, 0, 30}},
                      SpaceCase{"RotateLocal",
                                [](GameObject& o) { return eng::Tween::Rotate(o).z(120).local(); },
                                [](const GameObject& o) { return o.eulerAngles(); },
                                {0, 0, 210}},
                      SpaceCase{"RotateByWorld",
                                [](GameObject& o) { return eng::Tween::RotateBy(o).z(0.25f); },
                                [](const GameObject& o) { return o.eulerAngles(); },
                                {0, 0, 180}},
                      // Scale is always the local scale.
                      SpaceCase{"ScaleIsLocal",
                                [](GameObject& o) { return eng::Tween::Scale(o).x(3); },
                                [](const GameObject& o) { return o.lossyScale(); },
                                {6, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- fade

TEST_F(TweenFixture, FadeActsOnTheObjectAndAllItsChildren) {
    GameObject& root = object("root");
    auto& rootSprite = root.add<eng::SpriteRenderer>(eng::Sprite{"a", {1, 1}});
    GameObject& child = object("child", {}, &root);
    auto& childImage = child.add<eng::UIImage>();
    // Two levels below the root and carrying two kinds of visible component, so the fade must
    // reach deeper than direct children and act on more than one component per object.
    GameObject& grandchild = object("grandchild", {}, &child);
    auto& text = grandchild.add<eng::UIText>("hello");
    auto& grandSprite = grandchild.add<eng::SpriteRenderer>(eng::Sprite{"b", {1, 1}});
    // Stands outside the root's tree and must keep its full alpha.
    GameObject& other = object("other");
    auto& otherSprite = other.add<eng::SpriteRenderer>(eng::Sprite{"c", {1, 1}});

    eng::Tween::Fade(root).alpha(0).time(1).ease(eng::Ease::linear);
    capture();
    h.run(0.5);
    // All alphas start at 1, so halfway through a linear fade to 0 each must read 0.5, whatever
    // its depth or component type.
    for (float a : {rootSprite.color.a, childImage.color.a, text.color.a, grandSprite.color.a})
        EXPECT_NEAR(a, 0.5f, 1e-3);
    // This makes 1.1 s in total, past the end, so the alphas must be exactly 0 and not just close.
    h.run(0.6);
    for (float a : {rootSprite.color.a, childImage.color.a, text.color.a, grandSprite.color.a})
        EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(otherSprite.color.a, 1.0f);
    EXPECT_EQ(rootSprite.color.r, 1.0f);  // only the alpha changes
}

// ---------------------------------------------------------------- stopping and early ends

TEST_F(TweenFixture, StopAllLeavesTheObjectWhereItIsAndTouchesNothingElse) {
    // Two tweens of different kinds run on the first object and one on the second, to show that
    // stopping takes in all of an object's tweens and none of its neighbour's.
    GameObject& a = object("a");
    GameObject& b = object("b");
    int completions = 0;
    eng::Tween::Move(a).x(10).time(1).ease(eng::Ease::linear).onComplete([&] { ++completions; });
    eng::Tween::Scale(a).x(3).time(1).ease(eng::Ease::linear);
    eng::Tween::Move(b).x(10).time(1).ease(eng::Ease::linear);
    capture();
    h.run(0.5);
    eng::Tween::StopAll(a);
    // Taken right after the stop and compared exactly later, so even one further write by a
    // stopped tween would show.
    Vec3 stoppedAt = a.position();
    Vec3 stoppedScale = a.localScale();
    EXPECT_NEAR(stoppedAt.x, 5.0f, 1e-3);
    EXPECT_FALSE(eng::Tween::IsTweening(a));
    h.run(1.0);
    EXPECT_EQ(a.position(), stoppedAt);
    EXPECT_EQ(a.localScale(), stoppedScale);
    // Being stopped does not count as completing, so the callback must stay silent.
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(b.position().x, 10.0f);
}

// Covers a tween on the destroyed object itself and one on its child, which is destroyed only
// through its parent. Neither callback may run.
TEST_F(TweenFixture, TweenOfADestroyedObjectEndsSilently) {
    GameObject& a = object("a");
    a.add<eng::SpriteRenderer>();
    GameObject& child = object("child", {}, &a);
    int completions = 0;
    eng::TweenId move = eng::Tween::Move(a).x(10).time(1).onComplete([&] { ++completions; }).id();
    eng::TweenId fade = eng::Tween::Fade(child).alpha(0).time(1).onComplete([&] { ++completions; }).id();
    capture();
    h.run(0.3);
    eng::Destroy(&a);  // the child goes with it
    h.run(2.0);
    // The ids outlive their tweens here, so asking about an ended tween must simply give false.
    EXPECT_FALSE(engine.tweens().running(move));
    EXPECT_FALSE(engine.tweens().running(fade));
    // Ended tweens must be removed from the engine's list too, not just reported as stopped.
    EXPECT_EQ(engine.tweens().count(), 0u);
    EXPECT_EQ(completions, 0);
}

// Here the object is marked for destruction before any frame has run, so the tween goes away
// without the usual running phase.
TEST_F(TweenFixture, TweenMadeOnAnObjectDestroyedTheSameFrameEndsSilently) {
    GameObject& a = object("a");
    eng::TweenId id = eng::Tween::Move(a).x(10).id();
    eng::Destroy(&a);
    h.frames(3);
    EXPECT_FALSE(engine.tweens().running(id));
}

struct InstantCase {
    const char* name;
    std::function<TweenBuilder(GameObject&)> tween;
    Vec3 expected;  // position or euler angles after the capture frame
    // Selects which value is compared with the expected vector: the euler angles if true,
    // otherwise the position.
    bool angles;
};

class TweenInstant : public TweenFixture, public ::testing::WithParamInterface<InstantCase> {};

// Nothing to do, or no time to do it in: done in the frame it starts, the callback runs once.
TEST_P(TweenInstant, FinishesAtOnce) {
    // The object starts at (1, 2, 0), so a move to x 1 covers no distance and a move to x 5 ends
    // at (5, 2, 0).
    const InstantCase& c = GetParam();
    GameObject& o = object("o", {1, 2, 0});
    int completions = 0;
    eng::TweenId id = c.tween(o).onComplete([&] { ++completions; }).id();
    capture();
    EXPECT_FALSE(engine.tweens().running(id));
    EXPECT_EQ(completions, 1);
    Vec3 v = c.angles ? o.eulerAngles() : o.position();
    // No distance at a given speed means a duration of 0, and dividing elapsed time by it could
    // give 0 / 0, which is not a number. This check catches such a value reaching the transform.
    EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
    EXPECT_EQ(v, c.expected);
    // Further frames must not run the callback a second time.
    h.frames(5);
    EXPECT_EQ(completions, 1);
}

// A tween without distance ends at once even when it was given 2 s. The looping cases with zero
// duration also have to end, on the target and with a callback, unlike loops that have a length;
// otherwise they could go round without using up any time.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenInstant,
    ::testing::Values(
        InstantCase{"ZeroDistanceWithTime",
                    [](GameObject& o) { return eng::Tween::Move(o).x(1).time(2); },
                    {1, 2, 0},
                    false},
        InstantCase{"ZeroDistanceWithSpeed",
                    [](GameObject& o) { return eng::Tween::Move(o).x(1).y(2).speed(3); },
                    {1, 2, 0},
                    false},
        InstantCase{"ZeroTurnsWithSpeed",
                    [](GameObject& o) { return eng::Tween::RotateBy(o).z(0).speed(90); },
                    {0, 0, 0},
                    true},
        InstantCase{
            "ZeroDuration", [](GameObject& o) { return eng::Tween::Move(o).x(5).time(0); }, {5, 2, 0}, false},
        InstantCase{
            "ZeroDurationPingPong",
            [](GameObject& o) { return eng::Tween::Move(o).x(5).time(0).loop(eng::LoopType::pingPong); },
            {5, 2, 0},
            false},
        InstantCase{"ZeroDurationLoop",
                    [](GameObject& o) { return eng::Tween::Move(o).x(5).time(0).loop(eng::LoopType::loop); },
                    {5, 2, 0},
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// The callback adds a tween while the engine is still handling the one that just ended, so the
// list of tweens must cope with growing at that moment.
TEST_F(TweenFixture, CompletionCallbackMayStartTheNextTween) {
    GameObject& o = object("o");
    eng::Tween::Move(o).x(2).time(0.5f).ease(eng::Ease::linear).onComplete([&] {
        eng::Tween::Move(o).x(0).time(0.5f).ease(eng::Ease::linear);
    });
    capture();
    // The first tween ends at 0.5 s, so the second is about halfway from 2 back to 0. The bounds
    // are wide enough not to depend on the exact frame in which it starts.
    h.run(0.75);
    EXPECT_GT(o.position().x, 0.5f);
    EXPECT_LT(o.position().x, 2.0f);
    h.run(1.0);
    EXPECT_FLOAT_EQ(o.position().x, 0.0f);
    // Both tweens are finished by now, and nothing may remain of the first or of the one started
    // in its callback.
    EXPECT_EQ(engine.tweens().count(), 0u);
}

// Both tweens start together and last equally long, so they set x for the last time in the same
// frame. The one made later must have the final word, which ties the outcome to creation order.
TEST_F(TweenFixture, LaterTweenWinsOnASharedProperty) {
    GameObject& o = object("o");
    eng::Tween::Move(o).x(10).time(1);
    eng::Tween::Move(o).x(-10).time(1);
    capture();
    h.run(1.5);
    EXPECT_FLOAT_EQ(o.position().x, -10.0f);
}

}  // namespace
