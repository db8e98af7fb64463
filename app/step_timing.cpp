/*
 * Turns step times held in seconds into one-line JSON, either from samples noted frame by frame or
 * from a block of frames timed as a whole.
 */
#include "app/step_timing.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace app {

namespace {

// Takes a copy, so sorting leaves the caller's samples in order.
std::string figures(std::vector<double> s) {
    if (s.empty()) return "{\"frames\":0}";
    std::sort(s.begin(), s.end());
    double total = 0.0;
    for (double v : s) total += v;
    // With an even count this is the upper middle: of 4 samples, the third.
    const double median = s[s.size() / 2];
    // For 200 samples this is index 198; up to 100 samples it is the largest.
    const double p99 = s[std::min(s.size() - 1, s.size() * 99 / 100)];
    char text[160];
    std::snprintf(text, sizeof text, "{\"frames\":%zu,\"median_us\":%.2f,\"p99_us\":%.2f,\"total_ms\":%.3f}",
                  s.size(), median * 1e6, p99 * 1e6, total * 1e3);
    return text;
}

}  // namespace

std::string StepTiming::json() const {
    std::string out = "{";
    std::vector<double> all;
    for (const auto& [scene, steps] : steps_) {
        out += "\"" + scene + "\":" + figures(steps) + ",";
        all.insert(all.end(), steps.begin(), steps.end());
    }
    // Each scene left a trailing comma, so "all" can close the object even with no scenes.
    return out + "\"all\":" + figures(all) + "}";
}

std::string idleStepFigures(eng::Headless& h, const std::vector<std::string>& scenes, int frames) {
    std::string out = "{";
    for (const std::string& scene : scenes) {
        h.engine().loadSceneNow(scene);
        // Runs before the clock starts, keeping the scene's first second out of the mean.
        h.run(1.0);
        const auto start = std::chrono::steady_clock::now();
        h.frames(frames);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char text[200];
        std::snprintf(text, sizeof text, "%s\"%s\":{\"frames\":%d,\"mean_us\":%.3f}",
                      out.size() > 1 ? "," : "", scene.c_str(), frames, seconds * 1e6 / frames);
        out += text;
    }
    return out + "}";
}

}  // namespace app
