// A window put away (minimised, hidden, the app in the background) holds the game and its sound, and
// goes on where it was when it is back. The window runs on SDL's dummy video and audio drivers; the
// window manager's word is pushed as the event it sends.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/backend/sdl/mixer_audio.hpp"
#include "engine/backend/sdl/window.hpp"
#include "engine/media/sprite.hpp"
#include "platform/device/log.hpp"
#include "tests/app/sdl_test_support.hpp"

namespace {

// The fixture queues SDL events and calls Window::frame on the real clock, then compares the
// engine's time, the count of presented frames and the away callback's record before, during and
// after the absence. The audio test needs no window: it holds a MixerAudio directly and watches
// whether a short clip is still sounding.
struct WindowAway : ::testing::Test {
    sdltest::ArtDir art;
    eng::Engine engine;
    std::unique_ptr<eng::sdl::Window> window;
    std::vector<bool> told;

    void SetUp() override {
        sdltest::useDummyDrivers();
        platform::Log::capture(true);
        art.write("halves.svg", sdltest::halvesSvg("#ff8000", "#0080ff"));
        window = std::make_unique<eng::sdl::Window>(sdltest::windowConfig(art.art(), 400, 300));
        ASSERT_TRUE(window->ok());
        engine.world().create("box").add<eng::SpriteRenderer>(eng::Sprite{"halves", {3, 2}}, 1);
        window->onAway([this](bool away) { told.push_back(away); });
    }
    void TearDown() override {
        // Destroyed here, while `told` still exists: the window's callback appends to it, and
        // members are destroyed in reverse order, which would take `told` first.
        window.reset();
        platform::Log::capture(false);
    }
    // Only queues the event, so it has no effect until a later frame takes it. `windowEvent`
    // counts for SDL_WINDOWEVENT alone, which must also carry the window's id.
    void push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_WINDOWEVENT) {
            e.window.windowID = SDL_GetWindowID(window->sdlWindow());
            e.window.event = windowEvent;
        }
        SDL_PushEvent(&e);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(window->frame(engine));
            // No frame time is set by hand here, so real time has to pass between frames for the
            // game to move on.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(WindowAway, PutAwayTheGameStandsStillAndBackItGoesOnByAFrame) {
    struct Case {
        const char* what;
        Uint32 away;
        Uint8 awayEvent;
        Uint32 back;
        Uint8 backEvent;
    };
    const Case cases[] = {
        {"minimised, then restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT,
         SDL_WINDOWEVENT_RESTORED},
        {"hidden, then shown", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT,
         SDL_WINDOWEVENT_SHOWN},
        {"the app sent to the background and back", SDL_APP_WILLENTERBACKGROUND, 0,
         SDL_APP_DIDENTERFOREGROUND, 0},
    };
    frames(3);
    for (const Case& c : cases) {
        told.clear();
        push(c.away, c.awayEvent);
        frames(1);
        // Read after the frame that takes the event, so that whatever that frame still does is not
        // counted as time away.
        const double held = engine.time();
        const std::uint64_t presented = window->stats().presented;
        // With a redraw asked for, an unchanged count shows that drawing is held, not merely that
        // the picture had no change to show.
        window->scene().forceRedraw();
        frames(5);
        // Well over the 0.1 s allowed below, so stepping the whole absence on return would show.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        frames(1);
        EXPECT_TRUE(window->away()) << c.what;
        EXPECT_EQ(engine.time(), held) << c.what << ": the game stepped while away";
        EXPECT_EQ(window->stats().presented, presented) << c.what << ": a frame was drawn while away";
        push(c.back, c.backEvent);
        frames(1);
        EXPECT_FALSE(window->away()) << c.what;
        EXPECT_GT(engine.time(), held) << c.what;
        EXPECT_LT(engine.time() - held, 0.1) << c.what << ": the time away was stepped";
        EXPECT_GT(window->stats().presented, presented) << c.what << ": back in front, the frame is drawn";
        // Exactly one call each way: the frames spent away must not report it again.
        EXPECT_EQ(told, (std::vector<bool>{true, false})) << c.what;
    }
}

TEST(AudioHeld, AHeldDeviceKeepsEveryVoiceWhereItIsUntilLetGo) {
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    {
        // The clip is made for the rate `r` it is asked for: at 48000 that is 2400 samples, a
        // twentieth of a second.
        eng::sdl::MixerAudio audio([](const std::string&, int r) {
            return std::vector<float>(static_cast<std::size_t>(r / 20), 0.1f);  // 50 ms
        });
        ASSERT_TRUE(audio.open());
        audio.hold(true);
        audio.play(1, "blip", false, 1.0f);
        // Eight times the clip's length, so a device that was not held would have finished it.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_TRUE(audio.sounding(1)) << "a held device played the clip through";
        audio.hold(false);
        // Stops as soon as the clip ends; the 3000 waits of at least 1 ms only bound a run in
        // which it never does.
        for (int i = 0; i < 3000 && audio.sounding(1); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(audio.sounding(1)) << "let go, the clip was not played through";
    }
    platform::Log::capture(false);
}

}  // namespace
