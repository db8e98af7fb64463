#include "app/game_clips.hpp"

#include <cmath>
#include <functional>

namespace app {

std::vector<float> blipClip(const std::string& name, int rate) {
    if (name.empty() || name == "music" || rate < 8000) return {};
    // 80 ms, pitch 420..900 Hz from the name, quick attack and exponential decay.
    std::size_t h = std::hash<std::string>{}(name);
    double freq = 420.0 + static_cast<double>(h % 481);
    std::size_t n = static_cast<std::size_t>(0.08 * rate);
    std::vector<float> out(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double env = std::min(1.0, t / 0.004) * std::exp(-t * 40.0);
        out[i] = static_cast<float>(0.25 * env * std::sin(2.0 * 3.14159265358979 * freq * t));
    }
    return out;
}

eng::sdl::ClipProvider gameClips() {
    return blipClip;
}

std::vector<std::string> gameClipNames() {
    return {};
}

}  // namespace app
