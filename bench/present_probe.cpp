// present_probe: what the GL driver spends a slow first present on. It opens a window like the game's
// (accelerated renderer with vsync, else software) and times, case by case, drawing a set of textures:
// issuing the draws, the driver finishing them (a one-pixel read back waits for it), and the present.
// Each case is drawn twice; the second time shows what the first paid once (compiling a program for a
// new kind of draw, first use of a new texture). Textures of full-view pictures are made, filled again
// with another picture and destroyed, each timed.
//
// Cases vary one thing at a time: texture sizes a power of two or not (llvmpipe's programs are made per
// texture kind, and a side that is a power of two is one), sampling, blending, alpha, rotation, new
// textures of a kind already drawn, big textures, and a texture touched once in a tiny target first.
//
//   DISPLAY=... build/release/bench/present_probe [--size WxH] [--repeat N]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

double ms(Uint64 a, Uint64 b) {
    return 1000.0 * static_cast<double>(b - a) / static_cast<double>(SDL_GetPerformanceFrequency());
}

SDL_Texture* makeTexture(SDL_Renderer* r, int w, int h, Uint32 format, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // Edges transparent, a soft gradient inside: a picture with an outline.
            bool edge = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            Uint8 a = edge ? 0 : 255;
            row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>((x + seed) & 0xff),
                                 static_cast<Uint8>((y * 3 + seed) & 0xff), 0x80, a);
        }
    }
    SDL_UnlockSurface(s);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
}

struct Case {
    std::string name;
    int w = 0;
    int h = 0;
    int count = 1;
    bool nearest = false;
    bool blend = true;
    Uint8 alpha = 255;
    double angle = 0.0;
    float cover = 0.3f;  // drawn size as a share of the output's height
    bool touchFirst = false;
    Uint32 format = SDL_PIXELFORMAT_ABGR8888;
};

struct Timing {
    double issue = 0.0;
    double finish = 0.0;
    double present = 0.0;
};

void readOne(SDL_Renderer* r) {
    SDL_Rect one{0, 0, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

Timing drawOnce(SDL_Renderer* r, const std::vector<SDL_Texture*>& ts, const Case& c, int ow, int oh) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    SDL_SetRenderDrawColor(r, 250, 236, 214, 255);
    SDL_RenderClear(r);
    float side = c.cover * static_cast<float>(oh);
    float aspect = static_cast<float>(c.w) / static_cast<float>(c.h);
    int i = 0;
    for (SDL_Texture* t : ts) {
        SDL_SetTextureBlendMode(t, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(t, c.nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_SetTextureAlphaMod(t, c.alpha);
        float dw = side * aspect;
        SDL_FRect dst{static_cast<float>((i * 37) % std::max(1, ow - static_cast<int>(dw))),
                      static_cast<float>((i * 53) % std::max(1, oh - static_cast<int>(side))), dw, side};
        SDL_RenderCopyExF(r, t, nullptr, &dst, c.angle, nullptr, SDL_FLIP_NONE);
        ++i;
    }
    Uint64 t1 = SDL_GetPerformanceCounter();
    readOne(r);
    Uint64 t2 = SDL_GetPerformanceCounter();
    SDL_RenderPresent(r);
    Uint64 t3 = SDL_GetPerformanceCounter();
    return {ms(t0, t1), ms(t1, t2), ms(t2, t3)};
}

// Draws each texture once into a 4x4 target texture and waits for the driver.
double touch(SDL_Renderer* r, const std::vector<SDL_Texture*>& ts, const Case& c) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
    SDL_SetRenderTarget(r, target);
    for (SDL_Texture* t : ts) {
        SDL_SetTextureBlendMode(t, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(t, c.nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_FRect dst{0.0f, 0.0f, 4.0f, 4.0f};
        SDL_RenderCopyExF(r, t, nullptr, &dst, c.angle, nullptr, SDL_FLIP_NONE);
    }
    readOne(r);
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(target);
    return ms(t0, SDL_GetPerformanceCounter());
}

// What the game's window draws once right after its first present (Window::warmUpRenderer): 2 x 2
// textures in both pixel formats, blended or not, linear or nearest, at full and half alpha, turned
// and not, and a blended filled rectangle.
// With `everySide`, also with 3 x 3, 2 x 3 and 3 x 2 textures (sides not a power of two).
void warmLikeTheGame(SDL_Renderer* r, bool everySide) {
    const int sides[4][2] = {{2, 2}, {3, 3}, {2, 3}, {3, 2}};
    for (int k = 0; k < (everySide ? 4 : 1); ++k)
        for (Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888}) {
            const int w = sides[k][0];
            const int h = sides[k][1];
            SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, w, h);
            const Uint32 pixels[9] = {0xffffffffu, 0x80ffffffu, 0xffffffffu, 0x00000000u, 0xffffffffu,
                                      0x80ffffffu, 0xffffffffu, 0x00000000u, 0xffffffffu};
            SDL_UpdateTexture(t, nullptr, pixels, 4 * w);
            for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE})
                for (SDL_ScaleMode scale : {SDL_ScaleModeLinear, SDL_ScaleModeNearest})
                    for (Uint8 alpha : {Uint8{255}, Uint8{128}}) {
                        SDL_SetTextureBlendMode(t, blend);
                        SDL_SetTextureScaleMode(t, scale);
                        SDL_SetTextureAlphaMod(t, alpha);
                        SDL_SetTextureColorMod(t, 200, 100, 50);
                        SDL_FRect dst{0.0f, 0.0f, 3.0f, 3.0f};
                        SDL_RenderCopyExF(r, t, nullptr, &dst, 10.0, nullptr, SDL_FLIP_NONE);
                        SDL_RenderCopyF(r, t, nullptr, &dst);
                        SDL_RenderFlush(r);
                    }
            SDL_DestroyTexture(t);
        }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 128);
    SDL_FRect box{0.0f, 0.0f, 3.0f, 3.0f};
    SDL_RenderFillRectF(r, &box);
    readOne(r);
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1200;
    int height = 800;
    bool warm = false;
    bool warmAll = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
            ++i;
        } else if (std::strcmp(argv[i], "--warm") == 0) {
            warm = true;
        } else if (std::strcmp(argv[i], "--warm-every-side") == 0) {
            warm = true;
            warmAll = true;
        } else {
            std::fprintf(stderr, "usage: present_probe [--size WxH] [--warm | --warm-every-side]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("present_probe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!r) {
        std::fprintf(stderr, "present_probe: no window or renderer (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    int ow = 0;
    int oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    std::printf("renderer %s, output %dx%d\n", info.name, ow, oh);
    if (warm) {
        Uint64 t0 = SDL_GetPerformanceCounter();
        warmLikeTheGame(r, warmAll);
        std::printf("warmed up like the game: %.2f ms\n", ms(t0, SDL_GetPerformanceCounter()));
    }
    for (int i = 0; i < 3; ++i) {
        Case clear{"clear", 8, 8, 0};
        Timing t = drawOnce(r, {}, clear, ow, oh);
        std::printf("clear only: issue %.2f finish %.2f present %.2f ms\n", t.issue, t.finish, t.present);
    }
    std::vector<Case> cases;
    // Every kind of textured draw the game makes: pixel format (pictures ABGR, text ARGB), a side that is
    // a power of two or not, sampling, blending; each kind twice, the second time with new textures.
    int serial = 0;
    for (Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888})
        for (int pot = 0; pot < 4; ++pot)
            for (bool blend : {true, false})
                for (bool nearest : {false, true})
                    for (int again = 0; again < 2; ++again) {
                        Case c;
                        c.w = (pot & 1) ? 256 : 300 + 2 * serial;
                        c.h = (pot & 2) ? 128 : 150 + 2 * serial;
                        ++serial;
                        c.count = 4;
                        c.blend = blend;
                        c.nearest = nearest;
                        c.format = format;
                        char name[96];
                        std::snprintf(name, sizeof name, "%s %4dx%-4d %s %s%s",
                                      format == SDL_PIXELFORMAT_ABGR8888 ? "abgr" : "argb", c.w, c.h,
                                      blend ? "blend" : "none ", nearest ? "nearest" : "linear ",
                                      again ? " (again)" : "");
                        c.name = name;
                        cases.push_back(c);
                    }
    cases.push_back({"abgr alpha 128", 306, 206, 4, false, true, 128});
    cases.push_back({"abgr rotated 10", 308, 208, 4, false, true, 255, 10.0});
    cases.push_back({"abgr 30 new textures, cover 0.5", 400, 300, 30, false, true, 255, 0.0, 0.5f});
    cases.push_back({"abgr big 1180x790, cover 1.0", 1180, 790, 1, false, true, 255, 0.0, 1.0f});
    cases.push_back({"abgr big 2000x1400 cover 1.0", 2000, 1400, 1, false, true, 255, 0.0, 1.0f});
    // Making a texture of a finished picture (what the art library does on the main thread): the upload
    // alone, whole or a band of 1 MiB at a time, at the sizes of a full-view picture.
    for (auto [w, h] : {std::pair{1200, 800}, std::pair{2560, 1440}, std::pair{3840, 2160}}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        if (!s) continue;
        std::memset(s->pixels, 0x7f, static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(h));
        Uint64 t0 = SDL_GetPerformanceCounter();
        SDL_Texture* whole = SDL_CreateTextureFromSurface(r, s);
        Uint64 t1 = SDL_GetPerformanceCounter();
        SDL_Texture* banded = SDL_CreateTexture(r, s->format->format, SDL_TEXTUREACCESS_STATIC, w, h);
        const double created = ms(t1, SDL_GetPerformanceCounter());
        const int band = std::max(1, (1 << 20) / s->pitch);
        double worstBand = 0.0;
        int bands = 0;
        for (int y = 0; y < h; y += band) {
            Uint64 b0 = SDL_GetPerformanceCounter();
            SDL_Rect part{0, y, w, std::min(band, h - y)};
            SDL_UpdateTexture(banded, &part, static_cast<Uint8*>(s->pixels) + y * s->pitch, s->pitch);
            worstBand = std::max(worstBand, ms(b0, SDL_GetPerformanceCounter()));
            ++bands;
        }
        Uint64 t2 = SDL_GetPerformanceCounter();
        std::printf(
            "texture of a %dx%d picture: whole %.2f ms; made empty %.2f ms, then %d bands, %.2f ms in all, "
            "the "
            "slowest band %.2f ms\n",
            w, h, ms(t0, t1), created, bands, ms(t1, t2), worstBand);
        // Drawn once, then filled again whole with another picture of its size (the art library fills a
        // let-go texture instead of making one), drawn, then destroyed (it drops textures a few a frame).
        SDL_RenderCopy(r, whole, nullptr, nullptr);
        readOne(r);
        std::memset(s->pixels, 0x3f, static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(h));
        Uint64 f0 = SDL_GetPerformanceCounter();
        SDL_UpdateTexture(whole, nullptr, s->pixels, s->pitch);
        readOne(r);
        std::printf("  filled again whole: %.2f ms\n", ms(f0, SDL_GetPerformanceCounter()));
        SDL_RenderCopy(r, whole, nullptr, nullptr);
        readOne(r);
        Uint64 d0 = SDL_GetPerformanceCounter();
        SDL_DestroyTexture(whole);
        SDL_RenderFlush(r);
        const double destroyed = ms(d0, SDL_GetPerformanceCounter());
        SDL_DestroyTexture(banded);
        std::printf("  destroying it after a draw: %.2f ms\n", destroyed);
        SDL_FreeSurface(s);
    }
    for (const Case& c : cases) {
        Uint64 t0 = SDL_GetPerformanceCounter();
        std::vector<SDL_Texture*> ts;
        for (int i = 0; i < c.count; ++i) ts.push_back(makeTexture(r, c.w, c.h, c.format, 17u * i));
        double made = ms(t0, SDL_GetPerformanceCounter());
        double touched = c.touchFirst ? touch(r, ts, c) : 0.0;
        Timing a = drawOnce(r, ts, c, ow, oh);
        Timing b = drawOnce(r, ts, c, ow, oh);
        Timing d = drawOnce(r, ts, c, ow, oh);
        std::printf(
            "%-44s make %6.2f touch %6.2f | first: issue %6.2f finish %7.2f present %6.2f | second: %6.2f "
            "%7.2f %6.2f | third: %6.2f %7.2f %6.2f\n",
            c.name.c_str(), made, touched, a.issue, a.finish, a.present, b.issue, b.finish, b.present,
            d.issue, d.finish, d.present);
        for (SDL_Texture* t : ts) SDL_DestroyTexture(t);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
