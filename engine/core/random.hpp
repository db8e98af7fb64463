// The engine's random generator: seeded, so tests and the autoplay are repeatable.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // A whole number drawn uniformly from min to max, both included (max < min gives min).
    int Range(int min, int max) {
        if (max <= min) return min;
        std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
        // Rejection sampling keeps the draw unbiased.
        std::uint64_t limit = (std::uint64_t{0xFFFFFFFFFFFFFFFF} / span) * span;
        std::uint64_t r = 0;
        do r = gen_();
        while (r >= limit);
        return static_cast<int>(min + static_cast<std::int64_t>(r % span));
    }
    // A float in [0, 1).
    float value() { return static_cast<float>((gen_() >> 40) * (1.0 / 16777216.0)); }

  private:
    std::mt19937_64 gen_;
};

}  // namespace eng
