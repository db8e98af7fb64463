// The real time of each frame's Engine::step, per scene, while the autoplay plays a game: the figure that
// compares the browser build with the native one (bench/web_measure.mjs runs both on the same seed, so
// both step the very same frames).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"

namespace app {

class StepTiming {
  public:
    // Notes the last frame's step of `h` under the scene open now.
    void note(eng::Headless& h) { steps_[h.engine().activeScene()].push_back(h.lastStepSeconds()); }
    // {"scene":{"frames":N,"median_us":M,"p99_us":P,"total_ms":T},...,"all":{...}} on one line.
    std::string json() const;

  private:
    std::map<std::string, std::vector<double>> steps_;
};

// Each scene opened on its own and left to run: after a second, `frames` frames stepped in one block
// timed by two clock reads (precise even where the clock is coarse, as in a browser). One line of JSON:
// {"scene":{"frames":N,"mean_us":M},...}.
std::string idleStepFigures(eng::Headless& h, const std::vector<std::string>& scenes, int frames);

}  // namespace app
