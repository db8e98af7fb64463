// Helpers of the SDL backend tests: a throw-away art folder, SVG snippets, colour checks, and SDL set
// up for a machine without display or sound card.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backend/sdl/window.hpp"

namespace sdltest {

// Tests never need a display or a sound card; the offscreen renderer needs no video driver at all.
inline void useDummyDrivers() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

// A folder of SVG and palette files, removed at the end of the test.
class ArtDir {
  public:
    ArtDir() {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("dm_art_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::create_directories(path_ / "art");
    }
    ~ArtDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ArtDir(const ArtDir&) = delete;
    ArtDir& operator=(const ArtDir&) = delete;

    // The folder of the assets (holding art/).
    std::string root() const { return path_.string(); }
    std::string art() const { return (path_ / "art").string(); }
    void write(const std::string& file, const std::string& text) const {
        std::ofstream(path_ / "art" / file, std::ios::binary) << text;
    }

  private:
    std::filesystem::path path_;
};

// A square picture filled with one colour (a placeholder like "#0000f1" works too).
inline std::string solidSvg(const std::string& fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
           "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"" +
           fill + "\"/></svg>";
}

// A square picture: left half `left`, right half `right`.
inline std::string halvesSvg(const std::string& left, const std::string& right) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
           "<rect x=\"0\" y=\"0\" width=\"50\" height=\"100\" fill=\"" +
           left + "\"/><rect x=\"50\" y=\"0\" width=\"50\" height=\"100\" fill=\"" + right + "\"/></svg>";
}

// Sets an environment variable for the scope of a test.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) had_ = true, old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

inline ::testing::AssertionResult near(SDL_Color got, Rgb want, int tolerance = 3) {
    int dr = std::abs(got.r - want.r);
    int dg = std::abs(got.g - want.g);
    int db = std::abs(got.b - want.b);
    if (dr <= tolerance && dg <= tolerance && db <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                         << "), want (" << want.r << ", " << want.g << ", " << want.b << ")";
}

inline Rgb rgb(SDL_Color c) {
    return {c.r, c.g, c.b};
}

// A test window's settings: its size, no vsync (frames as fast as the test asks for them), the test's
// art folder, and each picture made in the frame that first draws it unless `backgroundArt`.
inline eng::sdl::WindowConfig windowConfig(const std::string& artDir, int width, int height,
                                           bool backgroundArt = false) {
    eng::sdl::WindowConfig c;
    c.width = width;
    c.height = height;
    c.vsync = false;
    c.artDir = artDir;
    c.backgroundArt = backgroundArt;
    return c;
}

}  // namespace sdltest
