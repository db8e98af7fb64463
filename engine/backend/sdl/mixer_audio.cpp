#include "engine/backend/sdl/mixer_audio.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __linux__
#include <dlfcn.h>
#endif

#include "platform/device/log.hpp"

namespace eng::sdl {

namespace {
constexpr int kChannels = 32;
constexpr int kMaxChannels = 128;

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

MixerAudio::MixerAudio(ClipProvider provider) : provider_(std::move(provider)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::Log::line(std::string("sound off: no audio (") + SDL_GetError() + ")");
        return;
    }
    if (const char* driver = SDL_GetCurrentAudioDriver(); driver && std::strcmp(driver, "alsa") == 0)
        silenceAlsaErrors();
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        platform::Log::line(std::string("sound off: no audio device (") + Mix_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    rate_ = freq;
    format_ = format;
    channels_ = channels;
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, 0);
    open_ = true;
}

MixerAudio::~MixerAudio() {
    stopWorker_ = true;
#if !defined(__EMSCRIPTEN__) && !defined(DRESSMAKER_NO_THREADS)
    if (worker_.joinable()) worker_.join();
#endif
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, c] : clips_)
        if (c->chunk) Mix_FreeChunk(c->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const MixerAudio::Clip* MixerAudio::clip(const std::string& name) const {
    if (!open_) return nullptr;
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.get();
    if (unknown_.count(name)) return nullptr;
    std::vector<float> mono;
    {
        std::lock_guard lock(readyMutex_);
        if (auto r = ready_.find(name); r != ready_.end()) {
            mono = std::move(r->second);
            ready_.erase(r);
        }
    }
    if (mono.empty() && provider_) mono = provider_(name, rate_);
    if (mono.empty()) {
        unknown_.insert(name);
        platform::Log::line("sound missing: " + name);
        return nullptr;
    }
    for (float& s : mono) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    // Mono float at the mixer's rate -> the mixer's own format and channel count.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate_, format_, static_cast<Uint8>(channels_), rate_) < 0) {
        unknown_.insert(name);
        platform::Log::line("sound missing: " + name + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    auto c = std::make_unique<Clip>();
    std::size_t inBytes = mono.size() * sizeof(float);
    cvt.len = static_cast<int>(inBytes);
    c->data.resize(inBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c->data.data(), mono.data(), inBytes);
    if (cvt.needed) {
        cvt.buf = c->data.data();
        SDL_ConvertAudio(&cvt);
        // The conversion needs room for its widest step (float stereo: twice the 16-bit stereo
        // result); the clip keeps only what it plays, not a buffer twice its size for the whole run.
        c->data.resize(static_cast<std::size_t>(cvt.len_cvt));
        c->data.shrink_to_fit();
    } else {
        c->data.resize(inBytes);
    }
    c->chunk = Mix_QuickLoad_RAW(c->data.data(), static_cast<Uint32>(c->data.size()));
    c->seconds = static_cast<double>(mono.size()) / rate_;
    const Clip* out = c.get();
    clips_[name] = std::move(c);
    return out;
}

void MixerAudio::preload(const std::vector<std::string>& names) {
    for (const auto& n : names) clip(n);
}

#if defined(__EMSCRIPTEN__) || defined(DRESSMAKER_NO_THREADS)
// Without threads the clips are made on the main thread, a few each frame (`pumpPreload`).
void MixerAudio::preloadInBackground(std::vector<std::string> names) {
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
    startWaitingPlays();
}

void MixerAudio::preloadInBackground(std::vector<std::string> names) {
    if (!open_ || !provider_ || worker_.joinable()) return;
    {
        std::lock_guard lock(readyMutex_);
        coming_.insert(names.begin(), names.end());
    }
    worker_ = std::thread([this, names = std::move(names)] {
        for (const std::string& n : names) {
            if (stopWorker_) return;
            std::vector<float> samples = provider_(n, rate_);
            std::lock_guard lock(readyMutex_);
            ready_.emplace(n, std::move(samples));
            coming_.erase(n);
        }
    });
}

bool MixerAudio::clipComing(const std::string& name) const {
    std::lock_guard lock(readyMutex_);
    return coming_.count(name) != 0;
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
        waiting_.push_back({voice, name, volume});
        return;
    }
    const Clip* c = clip(name);
    if (!c || !c->chunk) return;
    int ch = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
    if (ch < 0 && static_cast<int>(channelVoice_.size()) < kMaxChannels) {
        // Every channel busy: grow the mixer and try once more.
        int more = std::min(kMaxChannels, static_cast<int>(channelVoice_.size()) * 2);
        Mix_AllocateChannels(more);
        channelVoice_.resize(static_cast<std::size_t>(more), 0);
        ch = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
    }
    if (ch < 0) return;
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    voiceChannel_[voice] = ch;
    channelVoice_[static_cast<std::size_t>(ch)] = voice;
}

void MixerAudio::stop(std::uint64_t voice) {
    if (!open_) return;
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return;
    int ch = it->second;
    voiceChannel_.erase(it);
    if (channelVoice_[static_cast<std::size_t>(ch)] == voice) {
        Mix_HaltChannel(ch);
        channelVoice_[static_cast<std::size_t>(ch)] = 0;
    }
}

bool MixerAudio::sounding(std::uint64_t voice) const {
    if (!open_) return false;
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return false;
    return channelVoice_[static_cast<std::size_t>(it->second)] == voice && Mix_Playing(it->second) != 0;
}

std::size_t MixerAudio::clipBytes() const {
    std::size_t bytes = 0;
    for (const auto& [name, c] : clips_) bytes += c->data.capacity();
    return bytes;
}

double MixerAudio::clipLength(const std::string& name) const {
    const Clip* c = clip(name);
    return c ? c->seconds : 0.0;
}

}  // namespace eng::sdl
