// Renders every game sound to a WAV file, for listening and for measuring with other tools, and prints how
// long the whole set takes to synthesise (what the game pays at start-up).
//
// Not part of the CMake build. From the repository root:
//   g++ -std=c++20 -O2 -I. tools/dump_sounds.cpp assets/sound/game_sounds.cpp engine/media/synth.cpp
//       -o /tmp/dump_sounds
//   /tmp/dump_sounds /tmp/sounds [rate]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/sound/game_sounds.hpp"
#include "engine/media/synth.hpp"

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "/tmp/sounds";
    const int rate = argc > 2 ? std::atoi(argv[2]) : eng::synth::kDefaultSampleRate;
    std::filesystem::create_directories(dir);

    using Clock = std::chrono::steady_clock;
    double totalMs = 0.0;
    for (const std::string& name : dm::gameSoundNames()) {
        const Clock::time_point start = Clock::now();
        const std::vector<float> samples = dm::synthesizeGameSound(name, rate);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        totalMs += ms;
        const std::string path = (dir / (name + ".wav")).string();
        if (!eng::synth::writeWav(path, samples, rate)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-10s %7.3f s  peak %.3f  rms %.3f  first %+.4f  last %+.4f  %6.2f ms%s\n", name.c_str(),
                    static_cast<double>(samples.size()) / rate, eng::synth::peak(samples),
                    eng::synth::rms(samples), samples.empty() ? 0.0 : samples.front(),
                    samples.empty() ? 0.0 : samples.back(), ms, dm::gameSoundLoops(name) ? "  (loop)" : "");
    }
    std::printf("all clips: %.1f ms at %d Hz\n", totalMs, rate);
    return 0;
}
