#include "engine/backend/sdl/art.hpp"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/device/log.hpp"

#ifndef DRESSMAKER_ASSET_DIR
#define DRESSMAKER_ASSET_DIR "assets"
#endif

namespace eng::sdl {

namespace {

bool isKindChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads a regular file whole. Anything else at the name (a FIFO, a device, a folder) is refused without
// waiting: O_NONBLOCK keeps a FIFO with no writer from blocking the open.
bool readFile(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string text;
    char buf[16384];
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (ok) out = std::move(text);
    return ok;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

double seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

SpriteName parseSpriteName(std::string_view image) {
    SpriteName out;
    std::string_view kind = image;
    std::size_t hash = image.find('#');
    if (hash != std::string_view::npos) {
        kind = image.substr(0, hash);
        std::string_view num = image.substr(hash + 1);
        int n = 0;
        auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
        if (num.empty() || ec != std::errc() || p != num.data() + num.size() || n <= 0) return out;
        out.variant = n;
    }
    if (kind.empty() || !std::all_of(kind.begin(), kind.end(), isKindChar)) return out;
    out.kind = std::string(kind);
    out.valid = true;
    return out;
}

Palette parsePalette(std::string_view text) {
    Palette pal;
    int lineNo = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        std::size_t colon = line.find(':');
        int n = 0;
        auto [p, ec] =
            std::from_chars(line.data(), line.data() + (colon == std::string_view::npos ? 0 : colon), n);
        if (colon == std::string_view::npos || ec != std::errc() || p != line.data() + colon || n <= 0) {
            pal.badLines.push_back(lineNo);
            continue;
        }
        std::vector<std::string> colours;
        std::istringstream words{std::string(line.substr(colon + 1))};
        std::string w;
        while (words >> w) colours.push_back(w);
        if (colours.empty()) {
            pal.badLines.push_back(lineNo);
            continue;
        }
        pal.variants[n] = std::move(colours);
    }
    return pal;
}

std::string applyPalette(std::string_view svg, const std::vector<std::string>& colours) {
    std::string out;
    out.reserve(svg.size() + 64);
    std::size_t i = 0;
    // A placeholder is a whole attribute value: a quote, "#0000f", one digit 1..9, the same quote.
    while (i < svg.size()) {
        char q = svg[i];
        if ((q == '"' || q == '\'') && i + 9 <= svg.size() && svg.compare(i + 1, 6, "#0000f") == 0 &&
            svg[i + 7] >= '1' && svg[i + 7] <= '9' && svg[i + 8] == q) {
            std::size_t k = static_cast<std::size_t>(svg[i + 7] - '1');
            if (k < colours.size()) {
                out += q;
                out += colours[k];
                out += q;
                i += 9;
                continue;
            }
        }
        out += svg[i];
        ++i;
    }
    return out;
}

int rasterStep(float pixels) {
    if (!(pixels > 8.0f)) return 8;
    // 8 * 2^(k/6): the smallest step at or above `pixels`.
    double k = std::ceil(std::log2(static_cast<double>(pixels) / 8.0) * 6.0 - 1e-9);
    int step = static_cast<int>(std::ceil(8.0 * std::exp2(k / 6.0) - 1e-6));
    return std::max(step, static_cast<int>(std::ceil(pixels)));
}

std::string assetDirectory() {
    const char* env = std::getenv("DRESSMAKER_ASSETS");
    if (env && *env) return env;
    return DRESSMAKER_ASSET_DIR;
}

namespace {
SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return surf;
}

}  // namespace

// ---------------------------------------------------------------- the background worker

// One thread rasterising queued (svg text, size) jobs into surfaces; the main thread takes the surfaces.
// Queuing a job for a picture drops that picture's queued jobs that have not started.
class ArtLibrary::Worker {
  public:
    struct Job {
        std::string image;
        std::string svg;
        int w = 0;
        int h = 0;
    };
    struct Result {
        std::string image;
        int w = 0;
        int h = 0;
        SDL_Surface* surface = nullptr;  // null: rasterising failed
        std::string error;
    };

    Worker() : thread_([this] { loop(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        for (Result& r : results_)
            if (r.surface) SDL_FreeSurface(r.surface);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues a job; returns the sizes of the same picture's queued jobs it replaced.
    std::vector<std::pair<int, int>> push(Job job) {
        std::vector<std::pair<int, int>> dropped;
        {
            std::lock_guard lock(mutex_);
            for (auto it = jobs_.begin(); it != jobs_.end();) {
                if (it->image == job.image) {
                    dropped.emplace_back(it->w, it->h);
                    it = jobs_.erase(it);
                } else {
                    ++it;
                }
            }
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
        return dropped;
    }
    std::vector<Result> take() {
        std::lock_guard lock(mutex_);
        std::vector<Result> out;
        out.swap(results_);
        return out;
    }
    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

  private:
    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            Result r{job.image, job.w, job.h, rasteriseSvg(job.svg, job.w, job.h), {}};
            if (!r.surface) r.error = IMG_GetError();
            lock.lock();
            results_.push_back(std::move(r));
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: it starts after the members it uses exist
};

// ---------------------------------------------------------------- ArtLibrary

ArtLibrary::ArtLibrary(SDL_Renderer* renderer, std::string artDir)
    : renderer_(renderer), dir_(std::move(artDir)) {}

ArtLibrary::~ArtLibrary() {
    worker_.reset();
    for (auto& [name, img] : images_)
        for (auto& [size, tex] : img.sizes) SDL_DestroyTexture(tex.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void ArtLibrary::missing(const std::string& name, const std::string& why) {
    if (reported_.insert(name).second) platform::Log::line(why);
}

ArtLibrary::Kind& ArtLibrary::kind(const std::string& name) {
    Kind& k = kinds_[name];
    if (k.loaded) return k;
    k.loaded = true;
    k.hasSvg = readFile(dir_ + "/" + name + ".svg", k.svg);
    std::string pal;
    if (readFile(dir_ + "/" + name + ".pal", pal)) {
        k.hasPalette = true;
        k.palette = parsePalette(pal);
        for (int line : k.palette.badLines)
            platform::Log::line("art palette " + name + ".pal: line " + std::to_string(line) +
                                " not understood");
    }
    return k;
}

ArtLibrary::Image& ArtLibrary::image(const std::string& name) {
    Image& img = images_[name];
    if (img.loaded) return img;
    img.loaded = true;
    SpriteName sn = parseSpriteName(name);
    if (!sn.valid) {
        missing(name, "art missing: " + name + " (not a sprite name)");
        return img;
    }
    Kind& k = kind(sn.kind);
    if (!k.hasSvg) {
        missing(name, "art missing: " + name + " (no " + dir_ + "/" + sn.kind + ".svg)");
        return img;
    }
    // Every art file has a viewBox. Checking here also keeps text that nanosvg would read as a picture
    // of no size away from SDL_image, which leaks the parsed image in that case.
    if (k.svg.find("<svg") == std::string::npos || k.svg.find("viewBox") == std::string::npos) {
        missing(name, "art broken: " + name + " (" + sn.kind + ".svg is not an SVG with a viewBox)");
        return img;
    }
    if (sn.variant == 0) {
        img.svg = k.svg;
    } else {
        auto it = k.palette.variants.find(sn.variant);
        if (it == k.palette.variants.end()) {
            missing(name, "art missing: " + name + " (no variant " + std::to_string(sn.variant) + " in " +
                              sn.kind + ".pal)");
            return img;
        }
        img.svg = applyPalette(k.svg, it->second);
    }
    img.ok = true;
    return img;
}

const std::string& ArtLibrary::svgText(const std::string& name) {
    Image& img = image(name);
    return img.ok ? img.svg : empty_;
}

SDL_Texture* ArtLibrary::rasterise(Image& img, const std::string& name, int w, int h) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    SDL_Surface* surf = rasteriseSvg(img.svg, w, h);
    rasterSpent_ += seconds(t0, SDL_GetPerformanceCounter());
    return adopt(img, name, w, h, surf);
}

SDL_Texture* ArtLibrary::adopt(Image& img, const std::string& name, int w, int h, SDL_Surface* surf) {
    ++rasterisations_;
    SDL_Texture* tex = nullptr;
    if (surf) {
        tex = SDL_CreateTextureFromSurface(renderer_, surf);
        SDL_FreeSurface(surf);
    }
    if (!tex) {
        img.broken = true;
        missing(name, "art broken: " + name + " (" + IMG_GetError() + ")");
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    Texture& slot = img.sizes[{w, h}];
    if (slot.texture) {
        // Made twice (a worker's result for a size that was also rasterised at once): keep the first.
        SDL_DestroyTexture(tex);
        return slot.texture;
    }
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    slot.texture = tex;
    slot.bytes = static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4;
    slot.lastUsed = frame_;
    bytes_ += slot.bytes;
    ++textures_;
    if (bytes_ > byteBudget_) evict();
    return tex;
}

void ArtLibrary::setBackgroundRasterising(bool on) {
    if (on && !worker_) worker_ = std::make_unique<Worker>();
    if (!on && worker_) {
        finishPending();
        worker_.reset();
    }
}

void ArtLibrary::collectFinished() {
    if (!worker_) return;
    for (Worker::Result& r : worker_->take()) {
        pending_.erase({r.image, {r.w, r.h}});
        auto it = images_.find(r.image);
        if (it == images_.end() || !it->second.ok || it->second.broken) {
            if (r.surface) SDL_FreeSurface(r.surface);
            continue;
        }
        if (!r.surface) IMG_SetError("%s", r.error.c_str());
        adopt(it->second, r.image, r.w, r.h, r.surface);
    }
}

void ArtLibrary::finishPending() {
    if (!worker_) return;
    worker_->waitIdle();
    collectFinished();
}

ArtLibrary::Picture ArtLibrary::get(const std::string& name, float w, float h) {
    Image& img = image(name);
    if (!img.ok || img.broken) return {placeholder(), true};
    // The largest texture our renderers take; a bigger sprite is drawn from a stretched texture.
    constexpr int kMaxSide = 4096;
    float big = std::max(std::fabs(w), std::fabs(h));
    float shrink = big > kMaxSide ? kMaxSide / big : 1.0f;
    int sw = std::min(rasterStep(std::fabs(w) * shrink), kMaxSide);
    int sh = std::min(rasterStep(std::fabs(h) * shrink), kMaxSide);
    auto it = img.sizes.find({sw, sh});
    if (it != img.sizes.end()) {
        it->second.lastUsed = frame_;
        return {it->second.texture, false};
    }
    bool background = worker_ && !img.sizes.empty();
    if (background && !pending_.count({name, {sw, sh}})) {
        for (auto& size : worker_->push({name, img.svg, sw, sh})) pending_.erase({name, size});
        pending_.insert({name, {sw, sh}});
    }
    if (background || (rasterBudget_ > 0.0 && rasterSpent_ >= rasterBudget_ && !img.sizes.empty())) {
        // Being made in the background, or over this frame's allowance: the nearest cached size stands in.
        auto best = img.sizes.begin();
        long bestDist = -1;
        for (auto s = img.sizes.begin(); s != img.sizes.end(); ++s) {
            long d = std::labs(static_cast<long>(s->first.first) - sw) +
                     std::labs(static_cast<long>(s->first.second) - sh);
            if (bestDist < 0 || d < bestDist) best = s, bestDist = d;
        }
        best->second.lastUsed = frame_;
        return {best->second.texture, false};
    }
    SDL_Texture* tex = rasterise(img, name, sw, sh);
    if (!tex) return {placeholder(), true};
    return {tex, false};
}

void ArtLibrary::setByteBudget(std::size_t bytes) {
    byteBudget_ = bytes;
    evict();
}

void ArtLibrary::evict() {
    // Least recently drawn first. Textures drawn in this frame or the one before stay, so a scene
    // that needs more than the budget goes over it instead of rasterising its art again every frame.
    while (bytes_ > byteBudget_) {
        Image* oldestImg = nullptr;
        std::pair<int, int> oldestSize{};
        std::uint64_t oldest = frame_ - 1;
        for (auto& [name, img] : images_)
            for (auto& [size, tex] : img.sizes)
                if (tex.lastUsed < oldest) oldest = tex.lastUsed, oldestImg = &img, oldestSize = size;
        if (!oldestImg) return;
        auto it = oldestImg->sizes.find(oldestSize);
        bytes_ -= it->second.bytes;
        --textures_;
        SDL_DestroyTexture(it->second.texture);
        oldestImg->sizes.erase(it);
    }
}

void ArtLibrary::beginFrame() {
    ++frame_;
    rasterSpent_ = 0.0;
    collectFinished();
    if (bytes_ > byteBudget_) evict();
}

ArtStats ArtLibrary::stats() const {
    return {textures_, bytes_, rasterisations_, reported_.size()};
}

SDL_Texture* ArtLibrary::placeholder() {
    if (placeholder_) return placeholder_;
    // 64 x 64: magenta and white checks of 8 pixels inside a 4-pixel dark outline.
    constexpr int kSide = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSide; ++x) {
            bool edge = x < 4 || y < 4 || x >= kSide - 4 || y >= kSide - 4;
            bool check = ((x / 8) + (y / 8)) % 2 == 0;
            Uint8 r = edge ? 0x3b : 0xff;
            Uint8 g = edge ? 0x2a : (check ? 0x00 : 0xff);
            Uint8 b = edge ? 0x4a : 0xff;
            row[x] = SDL_MapRGBA(s->format, r, g, b, 0xff);
        }
    }
    SDL_UnlockSurface(s);
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_) SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
    return placeholder_;
}

}  // namespace eng::sdl
