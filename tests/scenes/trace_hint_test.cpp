// The idle hint's step along a line of dots: the way to the nearest dot still to do, then along the line
// for as far as one straight move passes over every dot still to do.
#include "scenes/trace_hint.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "engine/physics/physics.hpp"

namespace {

struct TraceFixture : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};
    scenes::TraceHint trace;

    // An L of dots 0.1 apart: along y = 0 from x 0 to 2, then up x = 2 to y 1; a pen (the marker) held by
    // `held`, 0.5 above it.
    void SetUp() override {
        engine.registerScene("trace", [this](eng::Engine& e) {
            eng::World& w = e.world();
            trace.held = &w.create("held");
            trace.held->add<eng::BoxCollider>(eng::Vec2{1.4f, 1.4f});
            trace.marker = &w.create("pen", trace.held);
            trace.marker->setLocalPosition({0, -0.5f, 0});
            trace.aim = &w.create("aim");
            auto dot = [&](float x, float y) {
                eng::GameObject& d = w.create("dot " + std::to_string(trace.dots.size()));
                d.setPosition({x, y, 0});
                d.add<eng::BoxCollider>(eng::Vec2{0.06f, 0.06f}, true);
                trace.dots.push_back(&d);
            };
            for (int i = 0; i <= 20; ++i) dot(0.1f * static_cast<float>(i), 0.0f);
            for (int i = 1; i <= 10; ++i) dot(2.0f, 0.1f * static_cast<float>(i));
        });
        engine.loadSceneNow("trace");
        h.frames(1);
        trace.reach = 0.05f;  // a pen that must pass right over each dot: the corner ends a stretch
    }
    // Where the pen would be once the held thing's middle is at the aim.
    eng::Vec2 penAtAim() const {
        const eng::Vec3 a = trace.aim->position();
        return {a.x, a.y - 0.5f};
    }
    void penAt(float x, float y) { trace.held->setPosition({x, y + 0.5f, 0}); }
    void done(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) trace.dots[i]->get<eng::BoxCollider>()->setEnabled(false);
    }
};

TEST_F(TraceFixture, ShowsTheNearestDotFirstThenEachStraightStretch) {
    struct Case {
        const char* what;
        eng::Vec2 pen;
        std::size_t doneUpTo;  // dots [0, doneUpTo) already done
        eng::Vec2 want;        // where the pen is shown to go
    };
    const Case cases[] = {
        {"away from the line: to the nearest dot", {-2.0f, -3.0f}, 0, {0.0f, 0.0f}},
        {"on the line: along it to the corner", {0.0f, 0.0f}, 0, {2.0f, 0.0f}},
        {"half done: on from the first left", {1.0f, 0.0f}, 10, {2.0f, 0.0f}},
        {"round the corner: up the other side", {2.0f, 0.1f}, 21, {2.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (eng::GameObject* d : trace.dots) d->get<eng::BoxCollider>()->setEnabled(true);
        done(0, c.doneUpTo);
        penAt(c.pen.x, c.pen.y);
        IdleHint::Step s = trace.step();
        ASSERT_EQ(s.touch, trace.held);
        ASSERT_EQ(s.bringTo, trace.aim);
        EXPECT_NEAR(penAtAim().x, c.want.x, 1e-3);
        EXPECT_NEAR(penAtAim().y, c.want.y, 1e-3);
    }
}

TEST_F(TraceFixture, ShowsNothingWhenAllIsDoneOrTheHeldThingCannotBeTaken) {
    done(0, trace.dots.size());
    EXPECT_EQ(trace.step().touch, nullptr);
    for (eng::GameObject* d : trace.dots) d->get<eng::BoxCollider>()->setEnabled(true);
    trace.held->get<eng::BoxCollider>()->setEnabled(false);
    EXPECT_EQ(trace.step().touch, nullptr);
}

// The dress carries its seams under a fixed needle: the hand shows the dress moving the other way.
TEST_F(TraceFixture, AHeldLineMovesAgainstTheWayOfTheStretch) {
    trace.markerMovesWithHeld = false;
    trace.marker->setParent(nullptr);
    trace.marker->setPosition({0, 0, 0});  // the needle, on the line's first dot
    trace.held->setPosition({1, 1, 0});
    IdleHint::Step s = trace.step();
    ASSERT_EQ(s.bringTo, trace.aim);
    EXPECT_NEAR(trace.aim->position().x, 1.0f - 2.0f, 1e-3);  // the corner brought back onto the needle
    EXPECT_NEAR(trace.aim->position().y, 1.0f, 1e-3);
}

}  // namespace
