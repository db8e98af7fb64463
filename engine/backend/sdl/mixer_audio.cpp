#include "engine/backend/sdl/mixer_audio.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

#ifdef __linux__
#include <dlfcn.h>
#endif

#include "platform/device/log.hpp"

namespace eng::sdl {

namespace {

#ifdef __linux__
// alsa-lib writes its own lines to standard error when there is no sound card (eight of them for a
// missing "default" device). The game says it once, in its log; silence alsa-lib's own reporting in
// the copy SDL has loaded, if it has.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
void silenceAlsaErrors() {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (void* f = dlsym(lib, "snd_lib_error_set_handler")) reinterpret_cast<SetHandler>(f)(quietAlsa);
    dlclose(lib);
}
#else
void silenceAlsaErrors() {}
#endif
}  // namespace

std::vector<Uint8> toMixerFormat(std::span<const float> mono, int rate, Uint16 format, int channels) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate, format, static_cast<Uint8>(channels), rate) < 0)
        return {};
    const std::size_t frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<std::size_t>(channels);
    std::vector<Uint8> out;
    out.reserve(mono.size() * frameBytes);
    // A block at a time: the conversion needs room for its widest step (float stereo, twice the 16-bit
    // stereo result), for a block rather than for the whole clip. A block is a multiple of 16 samples, so
    // every block starts as aligned as the whole clip would (SDL converts aligned runs with SIMD).
    constexpr std::size_t kBlock = 16384;
    std::vector<Uint8> scratch(kBlock * sizeof(float) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    for (std::size_t at = 0; at < mono.size(); at += kBlock) {
        const std::size_t n = std::min(kBlock, mono.size() - at);
        float* block = reinterpret_cast<float*>(scratch.data());
        for (std::size_t i = 0; i < n; ++i) {
            const float s = mono[at + i];
            block[i] = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        }
        cvt.len = static_cast<int>(n * sizeof(float));
        int bytes = cvt.len;
        if (cvt.needed) {
            cvt.buf = scratch.data();
            if (SDL_ConvertAudio(&cvt) < 0) return {};
            bytes = cvt.len_cvt;
        }
        out.insert(out.end(), scratch.data(), scratch.data() + bytes);
    }
    return out;
}

MixerAudio::MixerAudio(ClipProvider provider) : provider_(std::move(provider)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::Log::line(std::string("sound off: no audio (") + SDL_GetError() + ")");
        return;
    }
    if (const char* driver = SDL_GetCurrentAudioDriver(); driver && std::strcmp(driver, "alsa") == 0)
        silenceAlsaErrors();
    // One channel: every clip the game makes is mono and nothing is panned, so a stereo mix would hold
    // and mix every sample twice for the same sound in both speakers. The device may still open in
    // stereo or at another rate (then the clips are made so); the samples stay 16-bit, converted by SDL
    // for a device that wants another format.
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &MixerAudio::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        platform::Log::line(std::string("sound off: no audio device (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    rate_ = have.freq;
    format_ = have.format;
    channels_ = have.channels;
    open_ = true;
    SDL_PauseAudioDevice(device_, 0);
}

void MixerAudio::fill(void* self, Uint8* stream, int len) {
    // SDL holds the device lock while it asks: the voices do not change under the mix.
    auto* audio = static_cast<MixerAudio*>(self);
    audio->voices_.mix(std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream),
                                               static_cast<std::size_t>(len) / sizeof(std::int16_t)));
}

MixerAudio::~MixerAudio() {
    stopWorker_ = true;
#if !defined(__EMSCRIPTEN__) && !defined(DRESSMAKER_NO_THREADS)
    {
        std::lock_guard lock(readyMutex_);
        hurried_ = true;
    }
    hurry_.notify_all();
    if (worker_.joinable()) worker_.join();
#endif
    if (!open_) return;
    // Closing waits for the callback to return: no voice points at a clip once they go.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudio::Made MixerAudio::make(const std::string& name) const {
    Made made;
    std::vector<float> mono = provider_ ? provider_(name, rate_) : std::vector<float>{};
    if (mono.empty()) {
        made.missing = "sound missing: " + name;
        return made;
    }
    made.data = toMixerFormat(mono, rate_, format_, channels_);
    if (made.data.empty()) made.missing = "sound missing: " + name + " (" + SDL_GetError() + ")";
    made.seconds = static_cast<double>(mono.size()) / rate_;
    return made;
}

const MixerAudio::Clip* MixerAudio::clip(const std::string& name) const {
    if (!open_) return nullptr;
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.get();
    if (unknown_.count(name)) return nullptr;
    std::optional<Made> made;
    {
        std::lock_guard lock(readyMutex_);
        if (auto r = ready_.find(name); r != ready_.end()) {
            made = std::move(r->second);
            ready_.erase(r);
        }
    }
    if (!made) made = make(name);
    if (made->data.empty()) {
        unknown_.insert(name);
        platform::Log::line(made->missing);
        return nullptr;
    }
    return keep(name, std::move(made->data), made->seconds);
}

const MixerAudio::Clip* MixerAudio::keep(const std::string& name, std::vector<Uint8> data,
                                         double seconds) const {
    auto c = std::make_unique<Clip>();
    c->data = std::move(data);
    c->seconds = seconds;
    const Clip* out = c.get();
    clips_[name] = std::move(c);
    return out;
}

void MixerAudio::preload(const std::vector<std::string>& names) {
    for (const auto& n : names) clip(n);
}

#if defined(__EMSCRIPTEN__) || defined(DRESSMAKER_NO_THREADS)
// Without threads the clips are made on the main thread, a few each frame (`pumpPreload`).
void MixerAudio::preloadInBackground(std::vector<std::string> names, double) {
    if (!open_ || !provider_) return;
    for (std::string& n : names) {
        coming_.insert(n);
        toMake_.push_back(std::move(n));
    }
}

void MixerAudio::pumpPreload(double seconds) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (next_ < toMake_.size()) {
        const std::string& name = toMake_[next_++];
        clip(name);  // made now unless a play asked for it first
        coming_.erase(name);
        if (static_cast<double>(SDL_GetPerformanceCounter() - t0) / frequency >= seconds) break;
    }
    startWaitingPlays();
}

bool MixerAudio::clipComing(const std::string& name) const {
    return coming_.count(name) != 0;
}
#else
void MixerAudio::pumpPreload(double) {
    {
        // A clip played before the background made it was made here too: the background's copy goes.
        std::lock_guard lock(readyMutex_);
        std::erase_if(ready_, [this](const auto& r) { return clips_.count(r.first) != 0; });
    }
    startWaitingPlays();
}

void MixerAudio::preloadInBackground(std::vector<std::string> names, double startAfter) {
    if (!open_ || !provider_ || worker_.joinable()) return;
    {
        std::lock_guard lock(readyMutex_);
        coming_.insert(names.begin(), names.end());
    }
    worker_ = std::thread([this, names = std::move(names), startAfter] {
        {
            std::unique_lock lock(readyMutex_);
            hurry_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, startAfter)),
                            [this] { return hurried_; });
        }
        for (const std::string& n : names) {
            if (stopWorker_) return;
            // Made and converted here: the main thread only hands the clip to the mixer.
            Made made = make(n);
            std::lock_guard lock(readyMutex_);
            ready_.emplace(n, std::move(made));
            coming_.erase(n);
        }
    });
}

bool MixerAudio::clipComing(const std::string& name) const {
    std::lock_guard lock(readyMutex_);
    return coming_.count(name) != 0;
}

void MixerAudio::hurry() {
    {
        std::lock_guard lock(readyMutex_);
        hurried_ = true;
    }
    hurry_.notify_all();
}
#endif

void MixerAudio::startWaitingPlays() {
    for (std::size_t i = 0; i < waiting_.size();) {
        if (clipComing(waiting_[i].clip)) {
            ++i;
            continue;
        }
        Waiting w = std::move(waiting_[i]);
        waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
        play(w.voice, w.clip, true, w.volume);
    }
}

void MixerAudio::play(std::uint64_t voice, const std::string& name, bool loop, float volume) {
    if (!open_) return;
    stop(voice);
    // A looping clip (the music) that the background is still making starts when it is made (a
    // frame hook calls pumpPreload): making it here would hold the frame for a tenth of a second.
    if (loop && !clips_.count(name) && clipComing(name)) {
        hurry();
        waiting_.push_back({voice, name, volume});
        return;
    }
    const Clip* c = clip(name);
    if (!c) return;
    const std::span<const std::int16_t> samples(reinterpret_cast<const std::int16_t*>(c->data.data()),
                                                c->data.size() / sizeof(std::int16_t));
    SDL_LockAudioDevice(device_);
    voices_.start(voice, samples, loop, volume);
    SDL_UnlockAudioDevice(device_);
}

void MixerAudio::stop(std::uint64_t voice) {
    if (!open_) return;
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
    SDL_LockAudioDevice(device_);
    voices_.stop(voice);
    SDL_UnlockAudioDevice(device_);
}

void MixerAudio::hold(bool on) {
    held_ = on;
    if (open_) SDL_PauseAudioDevice(device_, on ? 1 : 0);
}

bool MixerAudio::sounding(std::uint64_t voice) const {
    if (!open_) return false;
    SDL_LockAudioDevice(device_);
    const bool on = voices_.playing(voice);
    SDL_UnlockAudioDevice(device_);
    return on;
}

std::size_t MixerAudio::clipBytes() const {
    std::size_t bytes = 0;
    for (const auto& [name, c] : clips_) bytes += c->data.capacity();
    return bytes;
}

std::size_t MixerAudio::clipsWaiting() const {
    std::lock_guard lock(readyMutex_);
    return ready_.size();
}

std::size_t MixerAudio::waitingBytes() const {
    std::lock_guard lock(readyMutex_);
    std::size_t bytes = 0;
    for (const auto& [name, made] : ready_) bytes += made.data.capacity();
    return bytes;
}

std::span<const Uint8> MixerAudio::clipData(const std::string& name) {
#if !defined(__EMSCRIPTEN__) && !defined(DRESSMAKER_NO_THREADS)
    if (clipComing(name) && !clips_.count(name)) hurry();
    while (clipComing(name) && !clips_.count(name)) std::this_thread::yield();
#endif
    const Clip* c = clip(name);
    return c ? std::span<const Uint8>(c->data) : std::span<const Uint8>();
}

double MixerAudio::clipLength(const std::string& name) const {
    const Clip* c = clip(name);
    return c ? c->seconds : 0.0;
}

}  // namespace eng::sdl
