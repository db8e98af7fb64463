// The command line of the dressmaker executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool fullscreen = false;
    bool help = false;
    double seconds = 0.0;  // 0: until the game ends (headless: until the autoplay ends or forever)
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene;  // start in this scene instead of the first one
    std::string screenshot;
    double at = 0.0;  // game seconds before the screenshot is taken
    std::string ads = "fill";
    std::string profile;   // the store profile ("standard" or "kids"); empty: the build's own
    bool control = false;  // JSON commands on standard input, answers on standard output
    int controlPort = 0;   // the same protocol on 127.0.0.1:PORT (0: off)
    std::string record;    // write every input event with its frame to this file
    std::string replay;    // play a recording back
    int width = 1200;
    int height = 800;
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: a bad command line
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
