#include "engine/backend/sdl/offscreen.hpp"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/device/log.hpp"

namespace eng::sdl {

namespace {

// An SDL stream that appends what is written to a string: the PNG is made in memory first, so that
// writing it to the file can be checked at every step.
Sint64 sizeOf(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}
Sint64 seekIn(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only telling where the end is (the encoder writes in order).
    if (offset != 0 || whence == RW_SEEK_SET) return offset == 0 && whence == RW_SEEK_SET ? 0 : -1;
    return sizeOf(rw);
}
size_t appendTo(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}
size_t readNothing(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
int closeStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool encodePng(SDL_Surface* surface, std::string& png) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->size = sizeOf;
    rw->seek = seekIn;
    rw->read = readNothing;
    rw->write = appendTo;
    rw->close = closeStream;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    return IMG_SavePNG_RW(surface, rw, 1) == 0 && !png.empty();
}

// Writes all of `bytes` to `fd`; 0 or the error.
int writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes `bytes` to a temporary file beside `file`, flushes it to the disk and renames it into place: a
// full disk or any other failure leaves no file (or the one that was there) and says why. A name that
// is not a regular file (a device such as /dev/stdout, a FIFO, a link) is written into as it is, never
// replaced, with every write checked all the same.
bool writeWhole(const std::string& file, const std::string& bytes, std::string& why) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
        int error = fd < 0 ? errno : writeAll(fd, bytes);
        if (fd >= 0 && ::close(fd) != 0 && error == 0) error = errno;
        if (error != 0) why = std::strerror(error);
        return error == 0;
    }
    const std::string tmp = file + ".tmp" + std::to_string(::getpid());
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    int error = writeAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(tmp.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(tmp.c_str());
        why = std::strerror(error);
        return false;
    }
    return true;
}

}  // namespace

Offscreen::Offscreen(int width, int height, std::string artDir) : width_(width), height_(height) {
    if (artDir.empty()) artDir = assetDirectory() + "/art";
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        platform::Log::line(std::string("offscreen: no surface (") + SDL_GetError() + ")");
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        platform::Log::line(std::string("offscreen: no software renderer (") + SDL_GetError() + ")");
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_, std::move(artDir));
}

Offscreen::~Offscreen() {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::render(Engine& engine) {
    if (!scene_) return;
    scene_->render(engine);
    SDL_RenderPresent(renderer_);
}

SDL_Color Offscreen::pixel(int x, int y) const {
    SDL_Color c{0, 0, 0, 0};
    if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) return c;
    SDL_Rect r{x, y, 1, 1};
    Uint32 v = 0;
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4) != 0) return c;
    c.a = static_cast<Uint8>(v >> 24);
    c.r = static_cast<Uint8>(v >> 16);
    c.g = static_cast<Uint8>(v >> 8);
    c.b = static_cast<Uint8>(v);
    return c;
}

bool Offscreen::savePng(const std::string& file) const {
    if (!renderer_) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    // The view is opaque; keep the PNG opaque whatever a blend left in the alpha channel.
    if (ok) {
        for (int y = 0; y < height_; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < width_; ++x) row[x] |= 0xff000000u;
        }
        std::string png;
        ok = encodePng(shot, png);
        std::string why = ok ? "" : SDL_GetError();
        if (ok) ok = writeWhole(file, png, why);
        if (!ok) platform::Log::line("screenshot: could not write " + file + " (" + why + ")");
    } else {
        platform::Log::line("screenshot: could not read the picture back (" + std::string(SDL_GetError()) +
                            ")");
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace eng::sdl
