#include "app/game_clips.hpp"

#include <cmath>
#include <functional>

#include "assets/sound/game_sounds.hpp"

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

// The one place where the window's mixer meets the game's synthesised sounds.
eng::sdl::ClipProvider gameClips() {
    // A name the game has no recipe for still makes a short blip, so a missing sound is heard as one.
    return [](const std::string& name, int rate) {
        std::vector<float> clip = dm::synthesizeGameSound(name, rate);
        return clip.empty() ? blipClip(name, rate) : clip;
    };
}

std::vector<std::string> gameClipNames() {
    return dm::gameSoundNames();
}

}  // namespace app
