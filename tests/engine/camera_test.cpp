// The camera: a 15 x 10 world view letterboxed into windows of any size, and the mapping between
// screen pixels and world points both ways.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/headless.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "tests/engine/probe.hpp"

namespace {

using eng::Rect;
using eng::Vec2;

// One window size with the pixels the view should fill in it. For 1920 x 1080 the height is the
// limit: 1080 x 1.5 = 1620 pixels of width, which leaves 300 for two bars of 150, so the view runs
// from x = 150 to 1770. The name becomes the end of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct WindowCase {
    const char* name;
    Vec2 window;
    Rect viewport;  // expected, in pixels, worked out by hand
};

class CameraWindow : public ::testing::TestWithParam<WindowCase> {
  protected:
    eng::Camera cam;
    // Only the window changes. The camera keeps its default position and view, on which the
    // corners of 7.5 and 5 expected below depend.
    void SetUp() override { cam.screenSize = GetParam().window; }
};

// The tolerance is in the units of the points compared: the callers pass 1e-3 for world points and
// 0.01 for pixels.
void expectNear(Vec2 a, Vec2 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}

TEST_P(CameraWindow, ViewportIsTheLetterboxedView) {
    Rect v = cam.viewport();
    Rect e = GetParam().viewport;
    EXPECT_NEAR(v.minX, e.minX, 0.01f);
    EXPECT_NEAR(v.minY, e.minY, 0.01f);
    EXPECT_NEAR(v.maxX, e.maxX, 0.01f);
    EXPECT_NEAR(v.maxY, e.maxY, 0.01f);
    // The shape is checked on the camera's own numbers, so a view stretched to the window fails
    // here whatever the table says.
    EXPECT_NEAR((v.maxX - v.minX) / (v.maxY - v.minY), 1.5f, 1e-4);
}

TEST_P(CameraWindow, ViewportCornersAreTheViewCorners) {
    // The corners come from the table and not from cam.viewport(), so a mistake shared by
    // viewport() and the mapping cannot cancel itself out.
    Rect v = GetParam().viewport;
    // Screen y grows downwards, world y upwards.
    expectNear(cam.screenToWorld({v.minX, v.minY}), {-7.5f, 5}, 1e-3f, "top left");
    expectNear(cam.screenToWorld({v.maxX, v.minY}), {7.5f, 5}, 1e-3f, "top right");
    expectNear(cam.screenToWorld({v.minX, v.maxY}), {-7.5f, -5}, 1e-3f, "bottom left");
    expectNear(cam.screenToWorld({v.maxX, v.maxY}), {7.5f, -5}, 1e-3f, "bottom right");
    // Bars on opposite sides are equally wide, so the middle of the window is the middle of the
    // view in every case.
    expectNear(cam.screenToWorld({GetParam().window.x / 2, GetParam().window.y / 2}), {0, 0}, 1e-3f,
               "centre");
    expectNear(cam.worldToScreen({-7.5f, 5}), {v.minX, v.minY}, 0.01f, "top left back");
    expectNear(cam.worldToScreen({7.5f, -5}), {v.maxX, v.maxY}, 0.01f, "bottom right back");
}

TEST_P(CameraWindow, WorldPointsRoundTrip) {
    // The point (7.5, -5) is a corner of the view and lands right on the viewport's edge, which is
    // why the bounds below allow 0.01 pixel.
    for (Vec2 p : {Vec2{0, 0}, Vec2{3.25f, -1.5f}, Vec2{-7.4f, 4.9f}, Vec2{7.5f, -5}, Vec2{-2, 0.01f}}) {
        Vec2 s = cam.worldToScreen(p);
        expectNear(cam.screenToWorld(s), p, 1e-3f, "round trip");
        Rect v = cam.viewport();
        EXPECT_GE(s.x, v.minX - 0.01f);
        EXPECT_LE(s.x, v.maxX + 0.01f);
    }
}

TEST_P(CameraWindow, BarsAreOutsideTheView) {
    Rect v = cam.viewport();
    Rect view = cam.worldView();
    // A window without side bars skips this part. In 1920 x 1080 the point tried is x = 75, and at
    // 108 pixels to a unit that is (75 - 960) / 108 = -8.19, left of -7.5: the mapping must go on
    // past the view's edge and not clamp to it.
    if (v.minX > 0.5f) {
        Vec2 w = cam.screenToWorld({v.minX / 2, GetParam().window.y / 2});
        EXPECT_LT(w.x, view.minX);
    }
    if (v.minY > 0.5f) {
        Vec2 w = cam.screenToWorld({GetParam().window.x / 2, v.minY / 2});
        EXPECT_GT(w.y, view.maxY);
    }
}

TEST_P(CameraWindow, MovedCameraShiftsTheMapping) {
    // The camera's position is the centre of the view, so the top left corner becomes (2 - 7.5, -1
    // + 5) = (-5.5, 4), while the viewport in pixels stays as it was.
    cam.position = {2, -1};
    expectNear(cam.screenToWorld({GetParam().window.x / 2, GetParam().window.y / 2}), {2, -1}, 1e-3f,
               "centre");
    Rect v = GetParam().viewport;
    expectNear(cam.screenToWorld({v.minX, v.minY}), {-5.5f, 4}, 1e-3f, "top left");
    expectNear(cam.worldToScreen({2, -1}), {GetParam().window.x / 2, GetParam().window.y / 2}, 0.01f, "back");
}

// 1200 x 800 is the view's own shape; wider windows get bars left and right, taller ones above and below.
INSTANTIATE_TEST_SUITE_P(Windows, CameraWindow,
                         ::testing::Values(WindowCase{"Exact", {1200, 800}, {0, 0, 1200, 800}},
                                           WindowCase{"ExactLarger", {1500, 1000}, {0, 0, 1500, 1000}},
                                           WindowCase{"Wide16x9", {1920, 1080}, {150, 0, 1770, 1080}},
                                           WindowCase{"UltraWide", {2400, 800}, {600, 0, 1800, 800}},
                                           WindowCase{"Square", {800, 800}, {0, 133.333f, 800, 666.667f}},
                                           WindowCase{"Portrait", {600, 1200}, {0, 400, 600, 800}},
                                           WindowCase{"Odd", {1001, 333}, {250.75f, 0, 750.25f, 333}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, DefaultViewIsFifteenByTen) {
    eng::Camera cam;
    Rect view = cam.worldView();
    EXPECT_FLOAT_EQ(view.minX, -7.5f);
    EXPECT_FLOAT_EQ(view.maxX, 7.5f);
    EXPECT_FLOAT_EQ(view.minY, -5.0f);
    EXPECT_FLOAT_EQ(view.maxY, 5.0f);
    EXPECT_FLOAT_EQ(cam.viewWidth(), 15.0f);
    EXPECT_FLOAT_EQ(cam.viewHeight(), 10.0f);
}

TEST(Camera, EmptyWindowMapsToTheCameraPosition) {
    eng::Camera cam;
    // A window of no size gives no scale to divide by. The answer must still be a finite point,
    // and a NaN would fail both comparisons, since it equals nothing.
    cam.screenSize = {0, 0};
    cam.position = {1, 2};
    Vec2 w = cam.screenToWorld({10, 10});
    EXPECT_FLOAT_EQ(w.x, 1.0f);
    EXPECT_FLOAT_EQ(w.y, 2.0f);
}

// The headless backend presses at world points through the camera, so a press lands on the same object
// whatever the window.
TEST(Camera, PressesLandOnTheSameObjectInAnyWindow) {
    for (Vec2 window : {Vec2{1200, 800}, Vec2{1920, 1080}, Vec2{600, 1200}}) {
        eng::Engine engine;
        eng::Headless h(engine);
        // The size must be set before the tap, because the tap goes from world to screen and back
        // through this camera.
        engine.camera().screenSize = window;
        enginetest::CallLog log;
        eng::GameObject& o = engine.world().create("corner");
        o.setPosition({6.9f, -4.4f, 0});
        o.add<eng::BoxCollider>(Vec2{1, 1});
        o.add<enginetest::Probe>(&log);
        // The box spans 6.4 to 7.4 across and -4.9 to -3.9 up, so the press is only 0.1 inside its
        // right and lower edges. A mapping that is off by more than that towards the corner misses
        // the object.
        h.tap({7.3f, -4.8f});
        EXPECT_EQ(enginetest::matching(log, "OnMouseDown").size(), 1u) << window.x << " x " << window.y;
    }
}

}  // namespace
