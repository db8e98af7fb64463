// Real input to the engine: window points to world points at any window size and pixel density, one
// pointer from mouse or touch, the back key, and pointer filters.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/input_events.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "tests/app/sdl_test_support.hpp"

namespace {

using eng::PointerEvent;
using eng::sdl::EventTranslator;

// Each row pairs a window point with the world point worked out by hand. In the row for the left
// bar, an 1800 x 800 window shows a 1200 x 800 view starting at x = 300, at 80 pixels per world
// unit. Point 150 lies 150 pixels left of the view, so its world x is -7.5 - 150 / 80 = -9.375.
// Points in the bars are thus carried on past the view's edge, not clamped to it.
struct MappingCase {
    const char* what;
    int windowW, windowH;  // points
    float density;         // drawable pixels per point
    float px, py;          // a window point
    float wx, wy;          // the world point it shows
};

class WindowToWorld : public ::testing::TestWithParam<MappingCase> {};

// Goes through both halves of the mapping: window points are scaled to drawable pixels, then the
// camera turns the pixels into world units. At 1.5x density, 1000 x 600 points become 1500 x 900
// pixels, the view is 1350 x 900 in the middle, and point (500, 0) becomes pixel (750, 0), the
// view's top centre at world (0, 5).
TEST_P(WindowToWorld, MapsThroughTheLetterboxedView) {
    const MappingCase& c = GetParam();
    int dw = static_cast<int>(c.windowW * c.density);
    int dh = static_cast<int>(c.windowH * c.density);
    eng::Vec2 pixel = eng::sdl::windowToDrawable({c.px, c.py}, c.windowW, c.windowH, dw, dh);
    eng::Camera cam;
    cam.screenSize = {static_cast<float>(dw), static_cast<float>(dh)};
    eng::Vec2 w = cam.screenToWorld(pixel);
    // The tolerance is in world units here and in pixels for the way back; at 80 pixels per unit,
    // 1e-3 is less than a tenth of a pixel.
    EXPECT_NEAR(w.x, c.wx, 1e-3) << c.what;
    EXPECT_NEAR(w.y, c.wy, 1e-3) << c.what;
    // And back: the world point is drawn where the pointer is.
    eng::Vec2 back = cam.worldToScreen(w);
    EXPECT_NEAR(back.x, pixel.x, 1e-2) << c.what;
    EXPECT_NEAR(back.y, pixel.y, 1e-2) << c.what;
}

// The rows cover bars at the sides, bars above and below, and no bars, at several densities. For
// the tall 3x row the drawable is 1800 x 3000 and the view 1800 x 1200 from y = 900, so point (0,
// 700) is pixel (0, 2100), the view's bottom-left corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowToWorld,
    ::testing::Values(MappingCase{"exact fit, centre", 1200, 800, 1, 600, 400, 0, 0},
                      MappingCase{"exact fit, top-left corner", 1200, 800, 1, 0, 0, -7.5f, 5},
                      MappingCase{"exact fit, bottom-right corner", 1200, 800, 1, 1200, 800, 7.5f, -5},
                      MappingCase{"high-DPI 2x, centre", 1200, 800, 2, 600, 400, 0, 0},
                      MappingCase{"high-DPI 2x, a quarter in", 1200, 800, 2, 300, 200, -3.75f, 2.5f},
                      MappingCase{"1.5x density", 1000, 600, 1.5f, 500, 0, 0, 5},
                      MappingCase{"wide: left edge of the view", 1800, 800, 1, 300, 400, -7.5f, 0},
                      MappingCase{"wide: in the left bar", 1800, 800, 1, 150, 400, -9.375f, 0},
                      MappingCase{"wide 2x: right edge", 1800, 800, 2, 1500, 0, 7.5f, 5},
                      MappingCase{"tall: top of the view", 600, 1000, 1, 300, 300, 0, 5},
                      MappingCase{"tall 3x: bottom-left", 600, 1000, 3, 0, 700, -7.5f, -5},
                      MappingCase{"small phone, landscape", 640, 360, 3, 320, 180, 0, 0}));

// ---------------------------------------------------------------- events

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    // SDL marks mouse events it makes up from touches with SDL_TOUCH_MOUSEID here; the default of
    // 0 stands for a real mouse.
    e.button.which = which;
    return e;
}

SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, as SDL reports them, unlike the
// mouse's whole window points. The touch device is the same throughout, so fingers differ by their
// id alone.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

struct EventFixture : ::testing::Test {
    eng::Input input;
    EventTranslator tr;
    void SetUp() override { tr.setSizes(1200, 800, 2400, 1600); }  // a 2x high-DPI window
    // Copies the queue before emptying it, so each call returns just what was queued since the
    // last one. Tests that call it twice rely on this for their counts.
    std::vector<PointerEvent> events() {
        auto out = input.queue();
        input.queue().clear();
        return out;
    }
};

// A mouse position is moved to the middle of its point before scaling: (100 + 0.5) * 2 = 201, and
// likewise (70 + 0.5) * 2 = 141 for the release.
TEST_F(EventFixture, MouseDrivesThePointerInDrawablePixels) {
    tr.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), input);
    tr.handle(mouseMove(200, 60), input);
    tr.handle(mouseButton(SDL_MOUSEBUTTONUP, 210, 70), input);
    auto ev = events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, PointerEvent::Kind::Down);
    EXPECT_FLOAT_EQ(ev[0].screen.x, 201.0f);  // the centre of point 100 at density 2
    EXPECT_FLOAT_EQ(ev[0].screen.y, 101.0f);
    EXPECT_EQ(ev[1].kind, PointerEvent::Kind::Move);
    EXPECT_FLOAT_EQ(ev[1].screen.x, 401.0f);
    EXPECT_EQ(ev[2].kind, PointerEvent::Kind::Up);
    EXPECT_FLOAT_EQ(ev[2].screen.y, 141.0f);
}

TEST_F(EventFixture, OnlyTheLeftMouseButtonPresses) {
    tr.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), input);
    tr.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT), input);
    EXPECT_TRUE(events().empty());
}

TEST_F(EventFixture, TouchDrivesThePointerAndASecondFingerIsIgnored) {
    tr.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), input);
    tr.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), input);    // second finger: ignored
    tr.handle(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), input);  // ignored
    tr.handle(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), input);
    tr.handle(finger(SDL_FINGERUP, 8, 0.8f, 0.8f), input);  // ignored
    // Lifting the second finger must not end the press, which belongs to the finger that began it.
    EXPECT_TRUE(tr.pointerHeld());
    tr.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.25f), input);
    auto ev = events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, PointerEvent::Kind::Down);
    EXPECT_FLOAT_EQ(ev[0].screen.x, 600.0f);  // 0.25 of 2400 drawable pixels
    EXPECT_FLOAT_EQ(ev[0].screen.y, 800.0f);
    EXPECT_EQ(ev[1].kind, PointerEvent::Kind::Move);
    EXPECT_FLOAT_EQ(ev[1].screen.x, 1200.0f);
    EXPECT_EQ(ev[2].kind, PointerEvent::Kind::Up);
    EXPECT_FLOAT_EQ(ev[2].screen.y, 400.0f);
    EXPECT_FALSE(tr.pointerHeld());
    // With the first finger up, a new finger presses.
    tr.handle(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), input);
    // The same id that was ignored earlier can press now: what counts is whether the pointer is
    // free, not which finger it is. The queue was emptied above, so the one event is this press.
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(EventFixture, MouseEventsMadeUpFromTouchAreNotCountedTwice) {
    tr.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), input);
    tr.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 600, 400, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), input);
    tr.handle(mouseMove(600, 400, SDL_TOUCH_MOUSEID), input);
    tr.handle(mouseButton(SDL_MOUSEBUTTONUP, 600, 400, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), input);
    tr.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.5f), input);
    auto ev = events();
    // Just the finger's own press and release; counting the mouse events tagged as touch would
    // give five.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(ev[1].kind, PointerEvent::Kind::Up);
}

// Whichever device presses first owns the pointer until it lets go, and what the other does
// meanwhile is dropped, not kept for later.
TEST_F(EventFixture, TheMouseWaitsWhileAFingerIsDownAndTheOtherWayRound) {
    tr.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), input);
    tr.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), input);
    tr.handle(mouseMove(20, 20), input);
    tr.handle(mouseButton(SDL_MOUSEBUTTONUP, 20, 20), input);
    tr.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.5f), input);
    EXPECT_EQ(events().size(), 2u);
    tr.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), input);
    tr.handle(finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), input);
    tr.handle(finger(SDL_FINGERUP, 2, 0.5f, 0.5f), input);
    tr.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 10), input);
    auto ev = events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(ev[1].kind, PointerEvent::Kind::Up);
}

TEST_F(EventFixture, EscapeAndAndroidBackHoldTheBackKey) {
    tr.handle(key(SDL_KEYDOWN, SDLK_ESCAPE), input);
    EXPECT_TRUE(input.backKey());
    // Marks the hold as seen by a step. Without this call the release below would count as a tap
    // too short to be seen, and the key would stay held until the next step.
    tr.afterStep(input);
    tr.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, true), input);  // key repeat: still held
    EXPECT_TRUE(input.backKey());
    tr.handle(key(SDL_KEYDOWN, SDLK_AC_BACK), input);
    tr.handle(key(SDL_KEYUP, SDLK_ESCAPE), input);
    EXPECT_TRUE(input.backKey()) << "the Android back key is still held";
    // This key went down after the step, yet its release takes effect at once: the hold as a
    // whole, begun with Escape, has already been through a step.
    tr.handle(key(SDL_KEYUP, SDLK_AC_BACK), input);
    EXPECT_FALSE(input.backKey());
    tr.handle(key(SDL_KEYDOWN, SDLK_a), input);
    EXPECT_FALSE(input.backKey());
}

TEST_F(EventFixture, ABackTapShorterThanAFrameIsHeldForOneStep) {
    tr.handle(key(SDL_KEYDOWN, SDLK_ESCAPE), input);
    tr.handle(key(SDL_KEYUP, SDLK_ESCAPE), input);
    EXPECT_TRUE(input.backKey()) << "the next step must see it";
    tr.afterStep(input);
    EXPECT_FALSE(input.backKey());
    // A tap, then a new press before the step: held through that step and after it.
    tr.handle(key(SDL_KEYDOWN, SDLK_AC_BACK), input);
    tr.handle(key(SDL_KEYUP, SDLK_AC_BACK), input);
    tr.handle(key(SDL_KEYDOWN, SDLK_AC_BACK), input);
    // The tap's put-off release must not cancel the press that followed it, since the key is
    // physically down when the step ends.
    tr.afterStep(input);
    EXPECT_TRUE(input.backKey());
    tr.handle(key(SDL_KEYUP, SDLK_AC_BACK), input);
    EXPECT_FALSE(input.backKey()) << "held across a step: let go at once";
}

TEST_F(EventFixture, LosingFocusLetsGoOfTheBackKeyAndEndsAPress) {
    tr.handle(key(SDL_KEYDOWN, SDLK_ESCAPE), input);
    tr.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), input);
    tr.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), input);
    // Losing focus clears the key at once, although no step has seen the press; the rule that
    // stretches short taps does not apply here.
    EXPECT_FALSE(input.backKey());
    auto ev = events();
    ASSERT_EQ(ev.size(), 2u);
    // The translator makes up this release itself, so that the engine is not left with a press
    // that never ends.
    EXPECT_EQ(ev[1].kind, PointerEvent::Kind::Up);
    // The release that comes later belongs to no press.
    tr.handle(mouseButton(SDL_MOUSEBUTTONUP, 100, 100), input);
    EXPECT_TRUE(events().empty());
}

TEST_F(EventFixture, WindowKeysAndClosing) {
    EXPECT_TRUE(tr.handle(key(SDL_KEYDOWN, SDLK_F11), input).toggleFullscreen);
    // A repeat must not toggle, or holding the key down would flip the window back and forth.
    EXPECT_FALSE(tr.handle(key(SDL_KEYDOWN, SDLK_F11, true), input).toggleFullscreen);
    EXPECT_TRUE(tr.handle(key(SDL_KEYDOWN, SDLK_F1), input).toggleDebug);
    EXPECT_FALSE(tr.handle(key(SDL_KEYUP, SDLK_F1), input).toggleDebug);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(tr.handle(quit, input).quit);
    EXPECT_TRUE(tr.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), input).resized);
}

TEST_F(EventFixture, PointerFiltersTakeEventsBeforeTheEngine) {
    // A layer over the top 100 drawable pixels takes what lands on it.
    std::vector<PointerEvent> taken;
    // Returning true takes the event, so it never reaches the input queue; returning false lets it
    // through. The filter sees positions already in drawable pixels: point 10 arrives as 21 and is
    // taken, point 300 arrives as 601 and passes.
    tr.addPointerFilter([&](const PointerEvent& e) {
        if (e.screen.y >= 100.0f) return false;
        taken.push_back(e);
        return true;
    });
    tr.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), input);
    tr.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 10), input);
    tr.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 300), input);
    EXPECT_EQ(taken.size(), 2u);
    auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_FLOAT_EQ(ev[0].screen.y, 601.0f);
}

// A click in a high-DPI, letterboxed window presses the object that is drawn under it.
TEST(WindowClick, PressesTheObjectUnderTheClickedPoint) {
    struct Counter : eng::Behaviour {
        int downs = 0;
        void OnMouseDown() override { ++downs; }
    };
    eng::Engine engine;
    auto& target = engine.world().create("target");
    target.setLocalPosition({6, -4, 0});
    target.add<eng::BoxCollider>(eng::Vec2{0.5f, 0.5f});
    auto& counter = target.add<Counter>();
    engine.step(1.0 / 60.0);
    // Window 1000 x 400 points at density 2: drawable 2000 x 800, view 1200 x 800 from x = 400.
    EventTranslator tr;
    tr.setSizes(1000, 400, 2000, 800);
    // The camera must have the same drawable size as the translator, because the translator's
    // pixels are turned into world points through it.
    engine.camera().screenSize = {2000, 800};
    // World (6, -4) is drawable (400 + 13.5 * 80, 9 * 80) = (1480, 720): window point (740, 360).
    tr.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 740, 360), engine.input());
    // Handling the event only queues it; the press reaches the object during the step, so the
    // count is read afterwards.
    engine.step(1.0 / 60.0);
    EXPECT_EQ(counter.downs, 1);
    // The pointer has to be let go before the next click, which would otherwise not be a new
    // press.
    tr.handle(mouseButton(SDL_MOUSEBUTTONUP, 740, 360), engine.input());
    engine.step(1.0 / 60.0);
    // A point in the bar next to it presses nothing.
    tr.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 990, 360), engine.input());
    // Point 990 is pixel 1981, past the view's right edge at 1600, so it maps to a world x of
    // about 12.3, far from the target at 6.
    engine.step(1.0 / 60.0);
    EXPECT_EQ(counter.downs, 1);
}

}  // namespace
