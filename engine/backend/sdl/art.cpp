#include "engine/backend/sdl/art.hpp"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/device/log.hpp"

#ifndef DRESSMAKER_ASSET_DIR
#define DRESSMAKER_ASSET_DIR "assets"
#endif

namespace eng::sdl {

namespace {

// Textures destroyed per frame at most (see ArtLibrary::drop), and their bytes (or one bigger texture).
constexpr int kDestroyPerFrame = 4;
constexpr std::size_t kDestroyBytesPerFrame = 4u << 20;
// Let-go textures this big wait for a picture of their size that is being made, to be filled with it.
constexpr std::size_t kRefillBytes = 1u << 20;
// Frames at most the biggest texture the trim lets go of waits for the next scene's pictures to be
// asked for (`sceneAskedAhead`): a scene that knows what comes next may ask a little after its trim.
constexpr std::uint64_t kSpareFrames = 120;
// A scene's entry, in frames from its start (half a second at 60 frames a second): finished pictures
// that only improve on a size already drawn wait for it to end.
constexpr std::uint64_t kEntryFrames = 30;
// The niceness of the background rasteriser's threads (0 is the main thread's).
[[maybe_unused]] constexpr int kWorkerNice = 5;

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

namespace {
// A sprite name's parts, the kind a view into the name.
struct NameParts {
    std::string_view kind;
    int variant = 0;
    bool valid = false;
};

NameParts splitName(std::string_view image) {
    NameParts out;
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
    out.kind = kind;
    out.valid = true;
    return out;
}
}  // namespace

SpriteName parseSpriteName(std::string_view image) {
    const NameParts parts = splitName(image);
    SpriteName out;
    if (!parts.valid) return out;
    out.kind = std::string(parts.kind);
    out.variant = parts.variant;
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
    applyPalette(svg, colours, out);
    return out;
}

namespace {
// Hands the substituted text to `emit` in pieces: runs of the SVG as it is and the colours put in.
template <typename Emit>
void substitute(std::string_view svg, const std::vector<std::string>& colours, Emit&& emit) {
    std::size_t from = 0;  // the start of the run not handed out yet
    std::size_t i = 0;
    // A placeholder is a whole attribute value: a quote, "#0000f", one digit 1..9, the same quote.
    while (i < svg.size()) {
        char q = svg[i];
        if ((q == '"' || q == '\'') && i + 9 <= svg.size() && svg.compare(i + 1, 6, "#0000f") == 0 &&
            svg[i + 7] >= '1' && svg[i + 7] <= '9' && svg[i + 8] == q) {
            std::size_t k = static_cast<std::size_t>(svg[i + 7] - '1');
            if (k < colours.size()) {
                emit(svg.substr(from, i + 1 - from));  // up to and with the opening quote
                emit(std::string_view(colours[k]));
                from = i + 8;  // the closing quote starts the next run
                i += 9;
                continue;
            }
        }
        ++i;
    }
    emit(svg.substr(from));
}
}  // namespace

void applyPalette(std::string_view svg, const std::vector<std::string>& colours, std::string& out) {
    std::size_t size = 0;
    substitute(svg, colours, [&size](std::string_view piece) { size += piece.size(); });
    if (out.capacity() < size) {
        // Exactly the room needed: growing the string in place would keep up to twice the largest text.
        std::string room;
        room.reserve(size);
        out.swap(room);
    }
    out.clear();
    substitute(svg, colours, [&out](std::string_view piece) { out.append(piece); });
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
SDL_Surface* rasteriseSvg(std::string_view svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return surf;
}

// Whether every pixel of a rasterised picture is fully opaque. SDL_image's SVG loader makes 32-bit RGBA
// surfaces (bytes R, G, B, A): the alpha byte is read directly. The surface's format is not looked at:
// SDL shares format structs between surfaces and threads without a lock a thread checker can see.
bool opaqueSurface(SDL_Surface* s) {
    if (!s || !s->pixels || s->w <= 0 || s->h <= 0 || s->pitch < s->w * 4) return false;
    if (SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 0xff) return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- the background rasteriser

// A queue of (svg text, size) jobs turned into surfaces, by worker threads or, with none, by `runHere`
// on the main thread; the main thread takes the surfaces. Jobs asked for by a frame ("soon") go before
// prefetched ones. Queuing a soon job for a picture drops that picture's other soon jobs that have not
// started. A job names its picture by the library's own record (never removed, never moved) and its
// kind's file text and palette colours, which do not change once read: queuing a job and taking its
// result copy no text, and the queues keep their capacity, so neither allocates once they have grown.
// The thread that runs a job puts the colours in into its own buffer, which no other thread touches.
struct ArtLibrary::Finished {
    Image* img = nullptr;
    int w = 0;
    int h = 0;
    bool exact = false;
    SDL_Surface* surface = nullptr;  // null: rasterising failed
    bool opaque = false;
    std::string error;   // only when rasterising failed
    bool soon = false;   // asked for by a frame (set when collected)
    bool stale = false;  // asked only by a scene gone since (set when collected)
    bool done = false;   // collected
};

namespace {
// Jobs and results a queue holds before it grows (a scene's pictures, and their other sizes).
constexpr std::size_t kQueueCapacity = 256;
}  // namespace

class ArtLibrary::Worker {
  public:
    struct Job {
        Image* img = nullptr;
        const std::string* svg = nullptr;
        const std::vector<std::string>* colours = nullptr;  // null: the file text as it is
        int w = 0;
        int h = 0;
        bool exact = false;
    };
    using Result = Finished;

    explicit Worker(int threads) {
        soon_.reserve(kQueueCapacity);
        later_.reserve(kQueueCapacity);
        results_.reserve(kQueueCapacity);
#if !defined(__EMSCRIPTEN__) && !defined(DRESSMAKER_NO_THREADS)
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { loop(); });
#else
        (void)threads;
#endif
    }
    ~Worker() {
#if !defined(__EMSCRIPTEN__) && !defined(DRESSMAKER_NO_THREADS)
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
#endif
        for (Result& r : results_)
            if (r.surface) SDL_FreeSurface(r.surface);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues a job; the sizes of the same picture's queued jobs it replaced go to `replaced` (cleared
    // first).
    void push(const Job& job, bool soon, std::vector<std::pair<int, int>>& replaced) {
        replaced.clear();
        {
            std::lock_guard lock(mutex_);
            if (soon) {
                for (auto it = soon_.begin(); it != soon_.end();) {
                    if (it->img == job.img) {
                        replaced.emplace_back(it->w, it->h);
                        it = soon_.erase(it);
                    } else {
                        ++it;
                    }
                }
                // Asked for by a frame now: a prefetch of the same size moves up.
                for (auto it = later_.begin(); it != later_.end(); ++it)
                    if (it->img == job.img && it->w == job.w && it->h == job.h) {
                        later_.erase(it);
                        break;
                    }
                soon_.push_back(job);
            } else {
                later_.push_back(job);
            }
        }
#if !defined(__EMSCRIPTEN__) && !defined(DRESSMAKER_NO_THREADS)
        wake_.notify_one();
#endif
    }
    // Moves the finished results to the end of `out`.
    void take(std::vector<Result>& out) {
        std::lock_guard lock(mutex_);
        for (Result& r : results_) out.push_back(std::move(r));
        results_.clear();
    }
    // Without threads: works through queued jobs on this thread for about `seconds` (at least one),
    // making variants' texts in `text` (the caller's buffer).
    void runHere(double seconds, std::string& text) {
        if (!threads_.empty()) return;
        Uint64 t0 = SDL_GetPerformanceCounter();
        for (;;) {
            Job job;
            if (!next(job)) return;
            results_.push_back(run(job, text));
            if (seconds <= 0.0 || ArtLibrary::Worker::since(t0) >= seconds) return;
        }
    }
    void waitIdle(std::string& text) {
        if (threads_.empty()) {
            runHere(0.0, text);
            while (!soon_.empty() || !later_.empty()) runHere(0.0, text);
            return;
        }
#if !defined(__EMSCRIPTEN__) && !defined(DRESSMAKER_NO_THREADS)
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return soon_.empty() && later_.empty() && busy_ == 0; });
#endif
    }
    // The bytes the worker threads' buffers hold.
    std::size_t bufferBytes() const {
        std::lock_guard lock(mutex_);
        return bufferBytes_;
    }

  private:
    static double since(Uint64 t0) {
        return seconds(t0, SDL_GetPerformanceCounter());
    }
    static Result run(const Job& job, std::string& text) {
        Result r;
        r.img = job.img;
        r.w = job.w;
        r.h = job.h;
        r.exact = job.exact;
        std::string_view svg = *job.svg;
        if (job.colours) {
            applyPalette(svg, *job.colours, text);
            svg = text;
        }
        r.surface = rasteriseSvg(svg, job.w, job.h);
        if (!r.surface)
            r.error = IMG_GetError();
        else
            r.opaque = opaqueSurface(r.surface);
        return r;
    }
    // The next job (soon ones first), taken off the queue; the caller holds the lock where threaded.
    bool nextLocked(Job& job) {
        std::vector<Job>& q = !soon_.empty() ? soon_ : later_;
        if (q.empty()) return false;
        job = q.front();
        q.erase(q.begin());
        return true;
    }
    bool next(Job& job) {
        return nextLocked(job);
    }

#if !defined(__EMSCRIPTEN__) && !defined(DRESSMAKER_NO_THREADS)
    void loop() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        // Below the main thread and the GL driver's threads: a frame being drawn gets the cores first,
        // the pictures take the rest of the frame (a software GL draws on every core it has).
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
#endif
        // This thread's buffer for variants' texts: it grows to the largest one and stays.
        std::string text;
        const std::size_t inlineRoom = text.capacity();  // the room inside the string itself
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !soon_.empty() || !later_.empty(); });
            if (stop_) break;
            Job job;
            nextLocked(job);
            ++busy_;
            lock.unlock();
            const std::size_t held = text.capacity();
            Result r = run(job, text);
            lock.lock();
            bufferBytes_ += text.capacity() - held;
            results_.push_back(std::move(r));
            --busy_;
            if (soon_.empty() && later_.empty() && busy_ == 0) idle_.notify_all();
        }
        bufferBytes_ -= text.capacity() - inlineRoom;
    }
    std::condition_variable wake_;
    std::condition_variable idle_;
    int busy_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;  // last: they start after the members they use exist
#else
    std::vector<int> threads_;  // always empty: the queue is worked through by runHere
#endif
    mutable std::mutex mutex_;
    std::size_t bufferBytes_ = 0;  // the capacity of the threads' text buffers
    std::vector<Job> soon_;        // short: taking the first moves the rest down, which allocates nothing
    std::vector<Job> later_;
    std::vector<Result> results_;
};

// ---------------------------------------------------------------- the node pool

ArtLibrary::NodePool::~NodePool() {
    for (void* c : chunks_) ::operator delete(c);
}

void ArtLibrary::NodePool::grow() {
    // 256 blocks a chunk: a few scenes' worth of picture sizes before the next chunk.
    constexpr std::size_t kBlocks = 256;
    static_assert(kBlock % alignof(std::max_align_t) == 0 && kBlock >= sizeof(Free));
    auto* chunk = static_cast<unsigned char*>(::operator new(kBlock* kBlocks));
    chunks_.push_back(chunk);
    for (std::size_t i = kBlocks; i-- > 0;) give(chunk + i * kBlock);
}

void* ArtLibrary::NodePool::take() {
    if (!free_) grow();
    Free* f = free_;
    free_ = f->next;
    return f;
}

void ArtLibrary::NodePool::give(void* p) {
    auto* f = static_cast<Free*>(p);
    f->next = free_;
    free_ = f;
}

// ---------------------------------------------------------------- ArtLibrary

ArtLibrary::ArtLibrary(SDL_Renderer* renderer, std::string artDir)
    : renderer_(renderer), dir_(std::move(artDir)) {
    finished_.reserve(kQueueCapacity);
    doomed_.reserve(kQueueCapacity);
    replaced_.reserve(16);
}

double ArtLibrary::secondsSince(std::uint64_t counter) {
    return seconds(counter, SDL_GetPerformanceCounter());
}

ArtLibrary::~ArtLibrary() {
    for (const Doomed& d : doomed_) SDL_DestroyTexture(d.texture);
    for (Worker::Result& r : finished_)
        if (r.surface) SDL_FreeSurface(r.surface);
    worker_.reset();
    for (auto& [name, img] : images_)
        for (auto& [size, tex] : img.sizes) SDL_DestroyTexture(tex.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void ArtLibrary::missing(const std::string& name, const std::string& why) {
    if (reported_.insert(name).second) platform::Log::line(why);
}

ArtLibrary::Kind& ArtLibrary::kind(std::string_view kindName) {
    auto found = kinds_.find(kindName);
    if (found == kinds_.end()) found = kinds_.try_emplace(std::string(kindName)).first;
    Kind& k = found->second;
    if (k.loaded) return k;
    k.loaded = true;
    const std::string& name = found->first;
    k.hasSvg = readFile(dir_ + "/" + name + ".svg", k.svg);
    std::string pal;
    if (readFile(dir_ + "/" + name + ".pal", pal)) {
        k.hasPalette = true;
        k.palette = parsePalette(pal);
        for (int line : k.palette.badLines)
            platform::Log::line("art palette " + name + ".pal: line " + std::to_string(line) +
                                " not understood");
        // Every variant's record is made now, with the kind: a variant first shown later (a fabric
        // picked in a later game) finds its record and makes no name or node in that frame.
        for (const auto& [n, colours] : k.palette.variants)
            images_.try_emplace(name + "#" + std::to_string(n), &pool_);
    }
    return k;
}

ArtLibrary::Image& ArtLibrary::image(const std::string& name) {
    auto found = images_.find(name);
    if (found != images_.end() && found->second.loaded) return found->second;
    if (found == images_.end()) found = images_.try_emplace(name, &pool_).first;
    Image& img = found->second;
    img.name = &found->first;
    img.loaded = true;
    const NameParts sn = splitName(name);
    if (!sn.valid) {
        missing(name, "art missing: " + name + " (not a sprite name)");
        return img;
    }
    Kind& k = kind(sn.kind);
    if (!k.hasSvg) {
        missing(name, "art missing: " + name + " (no " + dir_ + "/" + std::string(sn.kind) + ".svg)");
        return img;
    }
    // Every art file has a viewBox. Checking here also keeps text that nanosvg would read as a picture
    // of no size away from SDL_image, which leaks the parsed image in that case.
    if (k.svg.find("<svg") == std::string::npos || k.svg.find("viewBox") == std::string::npos) {
        missing(name,
                "art broken: " + name + " (" + std::string(sn.kind) + ".svg is not an SVG with a viewBox)");
        return img;
    }
    if (sn.variant != 0) {
        auto it = k.palette.variants.find(sn.variant);
        if (it == k.palette.variants.end()) {
            missing(name, "art missing: " + name + " (no variant " + std::to_string(sn.variant) + " in " +
                              std::string(sn.kind) + ".pal)");
            return img;
        }
        img.colours = &it->second;
    }
    img.svg = &k.svg;
    img.ok = true;
    return img;
}

std::string_view ArtLibrary::textOf(const Image& img) {
    if (!img.colours) return *img.svg;
    applyPalette(*img.svg, *img.colours, text_);
    return text_;
}

const std::string& ArtLibrary::svgText(const std::string& name) {
    Image& img = image(name);
    if (!img.ok) return empty_;
    if (!img.colours) return *img.svg;
    textOf(img);
    return text_;
}

ArtLibrary::Texture* ArtLibrary::rasterise(Image& img, int w, int h) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    SDL_Surface* surf = rasteriseSvg(textOf(img), w, h);
    bool opaque = opaqueSurface(surf);
    rasterSpent_ += seconds(t0, SDL_GetPerformanceCounter());
    return adopt(img, w, h, surf, opaque, false);
}

ArtLibrary::Texture* ArtLibrary::adopt(Image& img, int w, int h, SDL_Surface* surf, bool opaque, bool exact) {
    ++rasterisations_;
    if (auto made = img.sizes.find({w, h}); surf && made != img.sizes.end() && made->second.texture) {
        // Made twice (a worker's result for a size that was also rasterised at once): keep the first.
        SDL_FreeSurface(surf);
        return &made->second;
    }
    SDL_Texture* tex = nullptr;
    if (surf) {
        tex = refill(surf);
        if (!tex) tex = SDL_CreateTextureFromSurface(renderer_, surf);
        SDL_FreeSurface(surf);
    }
    if (!tex) {
        img.broken = true;
        missing(*img.name, "art broken: " + *img.name + " (" + IMG_GetError() + ")");
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    Texture& slot = img.sizes[{w, h}];
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    slot.texture = tex;
    slot.bytes = static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4;
    slot.lastUsed = frame_;
    slot.opaque = opaque;
    bytes_ += slot.bytes;
    ++textures_;
    if (exact) {
        // The picture's other sizes go once they are no longer drawn.
        for (auto& [size, other] : img.sizes)
            if (&other != &slot && !other.superseded) {
                other.superseded = true;
                ++superseded_;
            }
    }
    if (bytes_ > byteBudget_) evict();
    return &slot;
}

void ArtLibrary::setBackgroundRasterising(bool on) {
    if (on && !worker_) worker_ = std::make_unique<Worker>(threads_);
    if (!on && worker_) {
        finishPending();
        worker_.reset();
    }
}

void ArtLibrary::request(Image& img, int w, int h, bool soon, bool exact) {
    auto it = img.asked.find({w, h});
    // Asked already; a prefetched one asked for by a frame moves up once.
    if (it != img.asked.end() && (it->second.soon || !soon)) {
        it->second.frame = frame_;
        return;
    }
    worker_->push({&img, img.svg, img.colours, w, h, exact}, soon, replaced_);
    for (const std::pair<int, int>& size : replaced_)
        if (size != std::make_pair(w, h)) forget(img, size);
    auto [slot, added] = img.asked.try_emplace({w, h});
    if (added) ++pending_;
    slot->second = {exact, soon, frame_};
}

void ArtLibrary::forget(Image& img, std::pair<int, int> size) {
    if (img.asked.erase(size) > 0) --pending_;
}

void ArtLibrary::collectFinished(double seconds) {
    if (!worker_) return;
    worker_->take(finished_);
    // Making a texture of a big picture costs milliseconds on a software GL: past `seconds` in one
    // frame, the rest wait for the next. Pictures asked for by a frame go first, then the others, each
    // in the order they were made.
    for (Worker::Result& r : finished_) {
        auto it = r.img->asked.find({r.w, r.h});
        r.soon = it != r.img->asked.end() && it->second.soon;
        // Asked only by a scene gone since (the menu's last frames asked for a dialog, then the loading
        // screen came): the trim has let go of that scene's art, or would not see this texture as old,
        // so it is not made at all. A picture prefetched for the scene now open is kept, as by the trim.
        r.stale = it != r.img->asked.end() && it->second.frame < sceneFrame_ &&
                  !(!it->second.soon && it->second.frame >= lastSceneFrame_);
    }
    Uint64 t0 = SDL_GetPerformanceCounter();
    std::size_t made = 0;
    bool over = false;
    const bool entry = seconds > 0.0 && sceneFrame_ > 0 && frame_ < sceneFrame_ + kEntryFrames;
    for (int pass = 0; pass < 2 && !over; ++pass) {
        const bool soon = pass == 0;
        for (Worker::Result& r : finished_) {
            if (r.done || r.soon != soon) continue;
            if (seconds > 0.0 && made > 0 && secondsSince(t0) >= seconds) {
                over = true;
                break;
            }
            Image& img = *r.img;
            // In a scene's first frames only pictures with nothing to draw yet become textures; another
            // size of a picture already drawn waits for the entry to end (making a texture of a picture
            // the size of the screen is 20 ms at 3840 x 2160, bench/present_probe.cpp).
            if (entry && img.ok && !img.broken && !img.sizes.empty()) continue;
            ++made;
            r.done = true;
            forget(img, {r.w, r.h});
            if (!img.ok || img.broken || r.stale) {
                if (r.surface) SDL_FreeSurface(r.surface);
                r.surface = nullptr;
                continue;
            }
            if (!r.surface) IMG_SetError("%s", r.error.c_str());
            adopt(img, r.w, r.h, r.surface, r.opaque, r.exact);
            r.surface = nullptr;
        }
    }
    std::erase_if(finished_, [](const Worker::Result& r) { return r.done; });
}

void ArtLibrary::finishPending() {
    if (!worker_) return;
    worker_->waitIdle(text_);
    collectFinished(0.0);
}

ArtLibrary::Picture ArtLibrary::picture(Texture& t, const std::pair<int, int>& size) {
    t.lastUsed = frame_;
    return {t.texture, false, false, t.opaque, size.first, size.second};
}

namespace {
// The largest texture our renderers take; a bigger sprite is drawn from a stretched texture.
constexpr int kMaxSide = 4096;
// Frames a picture is drawn at one pixel size before it is rasterised at exactly that size.
constexpr int kSettleFrames = 20;

struct Sizes {
    std::pair<int, int> step;   // on the ladder
    std::pair<int, int> exact;  // the drawn size, rounded up
};

Sizes sizesFor(float w, float h) {
    float big = std::max(std::fabs(w), std::fabs(h));
    float shrink = big > kMaxSide ? kMaxSide / big : 1.0f;
    Sizes s;
    s.step = {std::min(rasterStep(std::fabs(w) * shrink), kMaxSide),
              std::min(rasterStep(std::fabs(h) * shrink), kMaxSide)};
    s.exact = {std::clamp(static_cast<int>(std::ceil(std::fabs(w) * shrink - 0.01f)), 1, kMaxSide),
               std::clamp(static_cast<int>(std::ceil(std::fabs(h) * shrink - 0.01f)), 1, kMaxSide)};
    return s;
}

// Whether a texture of size `t` drawn at `d` pixels is within 2% on both sides.
bool closeEnough(std::pair<int, int> t, std::pair<int, int> d) {
    return std::abs(t.first - d.first) * 50 <= t.first && std::abs(t.second - d.second) * 50 <= t.second;
}
}  // namespace

ArtLibrary::Picture ArtLibrary::get(const std::string& name, float w, float h) {
    Image& img = image(name);
    if (!img.ok || img.broken) return {placeholder(), true, false, false, 64, 64};
    const Sizes z = sizesFor(w, h);
    if (exactSizes_) {
        if (z.exact == img.lastAsk) {
            ++img.askFrames;
        } else {
            img.lastAsk = z.exact;
            img.askFrames = 1;
        }
        auto ex = img.sizes.find(z.exact);
        if (ex != img.sizes.end()) return picture(ex->second, ex->first);
    }
    auto it = img.sizes.find(z.step);
    if (it != img.sizes.end()) {
        // Drawn at rest at a size the ladder step is not close to: make that size exactly, meanwhile
        // this one draws.
        if (exactSizes_ && worker_ && img.askFrames >= kSettleFrames && !closeEnough(z.step, z.exact) &&
            !img.asked.count(z.exact))
            request(img, z.exact.first, z.exact.second, true, true);
        return picture(it->second, it->first);
    }
    bool background = worker_ && (!img.sizes.empty() || firstSightBackground_);
    // Asked for by this frame: ahead of prefetched pictures. A picture seen for the first time is made
    // at its exact size where exact sizes are on: most pictures are at rest when they first show (a
    // scene's pictures at its start), and a ladder size first would be made again at the exact size
    // twenty frames later, both textures and the second rasterisation's surfaces held at once (8 MB at
    // the menu's start at 1200 x 800). While that size is being made the picture waits for it; one that
    // has moved on by then asks for ladder sizes.
    const bool firstSight =
        img.sizes.empty() && (img.asked.empty() || (exactSizes_ && img.asked.count(z.exact) != 0));
    if (background && firstSight && exactSizes_ && !closeEnough(z.step, z.exact))
        request(img, z.exact.first, z.exact.second, true, true);
    else if (background)
        request(img, z.step.first, z.step.second, true, false);
    if (background || (rasterBudget_ > 0.0 && rasterSpent_ >= rasterBudget_ && !img.sizes.empty())) {
        if (img.sizes.empty()) return {nullptr, false, true, false, 0, 0};
        // Being made in the background, or over this frame's allowance: the nearest cached size stands in.
        auto best = img.sizes.begin();
        long bestDist = -1;
        for (auto s = img.sizes.begin(); s != img.sizes.end(); ++s) {
            long d = std::labs(static_cast<long>(s->first.first) - z.step.first) +
                     std::labs(static_cast<long>(s->first.second) - z.step.second);
            if (bestDist < 0 || d < bestDist) best = s, bestDist = d;
        }
        return picture(best->second, best->first);
    }
    Texture* tex = rasterise(img, z.step.first, z.step.second);
    if (!tex) return {placeholder(), true, false, false, 64, 64};
    return picture(*tex, z.step);
}

void ArtLibrary::prefetch(const std::string& name, float w, float h) {
    if (!(std::fabs(w) >= 0.5f && std::fabs(h) >= 0.5f)) return;
    Image& img = image(name);
    if (!img.ok || img.broken) return;
    const Sizes z = sizesFor(w, h);
    // With exact sizes on, a picture drawn at rest will want exactly its size: make that one.
    const std::pair<int, int> size = exactSizes_ && !closeEnough(z.step, z.exact) ? z.exact : z.step;
    auto it = img.sizes.find(size);
    if (it == img.sizes.end() && exactSizes_) it = img.sizes.find(z.step);
    if (it != img.sizes.end()) {
        it->second.prefetched = frame_;
        return;
    }
    if (!worker_) {
        if (Texture* t = rasterise(img, size.first, size.second)) t->prefetched = frame_;
        return;
    }
    request(img, size.first, size.second, false, size == z.exact && size != z.step);
}

void ArtLibrary::setByteBudget(std::size_t bytes) {
    byteBudget_ = bytes;
    evict();
}

void ArtLibrary::drop(Image& img, SizeMap<Texture>::iterator it) {
    bytes_ -= it->second.bytes;
    --textures_;
    if (it->second.superseded) --superseded_;
    // Destroying a texture a frame still in the driver uses makes a software GL wait for that frame:
    // a few go at the start of each frame (`beginFrame`), not a scene's worth at once.
    doomed_.push_back({it->second.texture, it->second.bytes, it->first.first, it->first.second, 0});
    img.sizes.erase(it);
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
                if (std::max(tex.lastUsed, tex.prefetched) < oldest)
                    oldest = std::max(tex.lastUsed, tex.prefetched), oldestImg = &img, oldestSize = size;
        if (!oldestImg) return;
        drop(*oldestImg, oldestImg->sizes.find(oldestSize));
    }
}

void ArtLibrary::dropSuperseded() {
    if (superseded_ == 0) return;
    for (auto& [name, img] : images_)
        for (auto it = img.sizes.begin(); it != img.sizes.end();) {
            auto next = std::next(it);
            if (it->second.superseded && it->second.lastUsed + 1 < frame_) drop(img, it);
            it = next;
        }
}

void ArtLibrary::sceneStarted() {
    lastSceneFrame_ = sceneFrame_;
    sceneFrame_ = frame_ + 1;  // the next beginFrame starts the scene's first frame
}

void ArtLibrary::trim() {
    const std::size_t first = doomed_.size();
    for (auto& [name, img] : images_) {
        for (auto it = img.sizes.begin(); it != img.sizes.end();) {
            auto next = std::next(it);
            const Texture& t = it->second;
            bool wanted = t.prefetched != 0 && t.prefetched >= lastSceneFrame_;
            if (t.lastUsed < sceneFrame_ && !wanted) drop(img, it);
            it = next;
        }
    }
    // The biggest texture let go of (the scene's background, as big as the next scene's) waits for the
    // next scene's pictures if it is too big to free with others in a frame: making or freeing one
    // that big costs a frame milliseconds, holding it costs memory while the next scene's pictures are
    // being made. The others go as before, so that the old scene's art is gone when the new one's comes.
    auto biggest = std::max_element(doomed_.begin() + static_cast<std::ptrdiff_t>(first), doomed_.end(),
                                    [](const Doomed& a, const Doomed& b) { return a.bytes < b.bytes; });
    if (biggest != doomed_.end() && biggest->bytes > kDestroyBytesPerFrame)
        biggest->keepUntil = frame_ + kSpareFrames;
}

void ArtLibrary::releaseTextures() {
    for (auto& [name, img] : images_) {
        for (auto& [size, tex] : img.sizes) SDL_DestroyTexture(tex.texture);
        img.sizes.clear();
    }
    for (const Doomed& d : doomed_) SDL_DestroyTexture(d.texture);
    doomed_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    placeholder_ = nullptr;
    bytes_ = 0;
    textures_ = 0;
    superseded_ = 0;
}

void ArtLibrary::beginFrame() {
    ++frame_;
    destroyDoomed();
    rasterSpent_ = 0.0;
    if (worker_) worker_->runHere(rasterBudget_ > 0.0 ? rasterBudget_ : 0.004, text_);
    collectFinished(uploadBudget_);
    dropSuperseded();
    if (bytes_ > byteBudget_) evict();
}

void ArtLibrary::destroyDoomed() {
    if (held_) return;
    std::size_t destroyed = 0;
    int count = 0;
    for (std::size_t i = doomed_.size(); i-- > 0 && count < kDestroyPerFrame;) {
        const Doomed& d = doomed_[i];
        // Freeing a texture's storage costs about 0.16 ms a megabyte on a software GL: a few small ones
        // a frame, a big one (a background at 3840 x 2160 is 26 MB) alone in its frame.
        if (count > 0 && destroyed + d.bytes > kDestroyBytesPerFrame) break;
        // A big one the size of a picture being made waits for it: filling a texture is a few
        // milliseconds where making one is 20 (a background at 3840 x 2160 on a software GL), and every
        // scene's background is drawn at the same size. It goes once nothing of its size is asked (and
        // the trim's biggest, once the next scene's pictures have been asked for).
        if (d.bytes >= kRefillBytes && (frame_ < d.keepUntil || awaited(d.w, d.h))) continue;
        destroyed += d.bytes;
        ++count;
        SDL_DestroyTexture(d.texture);
        doomed_.erase(doomed_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool ArtLibrary::awaited(int w, int h) const {
    if (pending_ == 0) return false;
    for (const auto& [name, img] : images_)
        if (img.asked.count({w, h}) != 0) return true;
    return false;
}

SDL_Texture* ArtLibrary::refill(SDL_Surface* surf) {
    // While textures are held a frame prepared earlier may still draw a let-go one.
    if (held_ || SDL_MUSTLOCK(surf)) return nullptr;
    for (auto it = doomed_.begin(); it != doomed_.end(); ++it) {
        Uint32 format = 0;
        int access = 0;
        int w = 0;
        int h = 0;
        if (SDL_QueryTexture(it->texture, &format, &access, &w, &h) != 0 || w != surf->w || h != surf->h ||
            format != surf->format->format || access != SDL_TEXTUREACCESS_STATIC)
            continue;
        // SDL hands over queued draws that use the texture before it changes, and the GL renderers
        // forget their texture binding here, so the next draw binds its own.
        if (SDL_UpdateTexture(it->texture, nullptr, surf->pixels, surf->pitch) != 0) continue;
        SDL_Texture* tex = it->texture;
        doomed_.erase(it);
        ++refilled_;
        return tex;
    }
    return nullptr;
}

void ArtLibrary::sceneAskedAhead() {
    for (Doomed& d : doomed_) d.keepUntil = 0;
}

ArtStats ArtLibrary::stats() const {
    std::size_t text = text_.capacity() + (worker_ ? worker_->bufferBytes() : 0);
    for (const auto& [name, k] : kinds_) text += k.svg.size();
    std::size_t doomedBytes = 0;
    for (const Doomed& d : doomed_) doomedBytes += d.bytes;
    return {textures_, bytes_,         rasterisations_, reported_.size(),
            text,      doomed_.size(), doomedBytes,     refilled_};
}

std::size_t ArtLibrary::sizesOf(const std::string& image) const {
    auto it = images_.find(image);
    return it == images_.end() ? 0 : it->second.sizes.size() + it->second.asked.size();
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
