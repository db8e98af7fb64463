/*
 * Sums 16-bit clips into an output buffer from a fixed table whose first `count_` entries are
 * live. `start` fills or overwrites an entry; `stop` and the end of a clip move the last live
 * entry into the gap. `mix` works block by block through one shared 32-bit buffer, advancing each
 * clip's read position.
 */
#include "engine/media/voice_mix.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

VoiceMix::VoiceMix(std::size_t maxVoices) : voices_(std::max<std::size_t>(1, maxVoices)), sum_(kBlock) {}

VoiceMix::Voice* VoiceMix::find(std::uint64_t voice) {
    for (std::size_t i = 0; i < count_; ++i)
        if (voices_[i].id == voice) return &voices_[i];
    return nullptr;
}

bool VoiceMix::start(std::uint64_t voice, std::span<const std::int16_t> samples, bool loop, float volume) {
    Voice* v = find(voice);
    // An empty clip must not reach the table: a looping voice of length 0 would never fill a block
    // in `mix`.
    if (samples.empty()) {
        if (v) stop(voice);
        return false;
    }
    if (!v) {
        if (count_ == voices_.size()) return false;
        v = &voices_[count_++];
    }
    // NaN would pass through the clamp, so a non-finite volume becomes silence; 0.5 gives a gain
    // of 32768.
    const float g = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    *v = Voice{voice, samples.data(), samples.size(), 0, static_cast<std::int32_t>(std::lround(g * 65536.0f)),
               loop};
    return true;
}

void VoiceMix::stop(std::uint64_t voice) {
    Voice* v = find(voice);
    if (!v) return;
    // The last playing voice takes the freed slot: the order of voices does not change the sum.
    *v = voices_[--count_];
}

void VoiceMix::stopAll() {
    count_ = 0;
}

bool VoiceMix::playing(std::uint64_t voice) const {
    for (std::size_t i = 0; i < count_; ++i)
        if (voices_[i].id == voice) return true;
    return false;
}

void VoiceMix::mix(std::span<std::int16_t> out) {
    for (std::size_t done = 0; done < out.size();) {
        const std::size_t n = std::min(kBlock, out.size() - done);
        std::fill_n(sum_.begin(), n, 0);
        for (std::size_t i = 0; i < count_;) {
            Voice& v = voices_[i];
            std::size_t filled = 0;
            // A short loop wraps inside the block: 200 samples fill 512 as runs of 200, 200 and
            // 112, leaving `at` at 112.
            while (filled < n) {
                const std::size_t run = std::min(n - filled, v.length - v.at);
                const std::int16_t* s = v.samples + v.at;
                for (std::size_t k = 0; k < run; ++k)
                    sum_[filled + k] +=
                        static_cast<std::int32_t>((static_cast<std::int64_t>(s[k]) * v.gain) >> 16);
                filled += run;
                v.at += run;
                if (v.at < v.length) continue;
                if (!v.loop) break;
                // Rewound even when the block is full, so `at` stays below `length` and the next
                // run is not empty.
                v.at = 0;
            }
            if (!v.loop && v.at >= v.length)
                v = voices_[--count_];  // ended: the last voice moves here and is mixed next
            else
                ++i;
        }
        for (std::size_t k = 0; k < n; ++k)
            out[done + k] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[k], -32768, 32767));
        done += n;
    }
}

}  // namespace eng
