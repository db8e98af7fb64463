// art_preview: renders the game's SVG art exactly as the game does (SDL2_image's nanosvg rasteriser), with a
// palette variant substituted, and lays pictures out as contact sheets or as small world-space scenes.
//
// Sprite names follow the game: "path/kind.svg" is the file as is, "path/kind.svg#N" substitutes line N of
// "path/kind.pal" (placeholder #0000f1..#0000f9 -> the line's 1st..9th colour, `none` hides a layer).
//
//   art_preview sheet OUT.png COLS TILE_W TILE_H BG SPRITE...
//       one tile per sprite, fitted into TILE_W x TILE_H keeping its aspect, label underneath; BG is a hex
//       colour (rrggbb) or "check" for a checkerboard that shows transparency.
//   art_preview scene OUT.png PX_PER_UNIT WORLD_W WORLD_H SPRITE@X,Y,W,H...
//       draws the sprites in order at world positions (centre X,Y; y up; camera centred on 0,0) and world
//       sizes W x H, the way the engine stretches a viewBox onto a sprite.
//
// Build: g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror art_preview.cpp $(pkg-config --cflags --libs
// SDL2_image SDL2_ttf) -o art_preview
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Returns the colours of palette line `variant` in `palPath`, or exits if there is none.
std::vector<std::string> paletteLine(const std::string& palPath, int variant) {
    std::istringstream lines(readFile(palPath));
    std::string line;
    const std::string key = std::to_string(variant) + ":";
    while (std::getline(lines, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::istringstream words(line.substr(key.size()));
        std::vector<std::string> colours;
        std::string word;
        while (words >> word) colours.push_back(word);
        return colours;
    }
    std::fprintf(stderr, "%s has no variant %d\n", palPath.c_str(), variant);
    std::exit(1);
}

// Loads "file.svg" or "file.svg#N" as SVG text with the palette applied.
std::string spriteText(const std::string& sprite) {
    const size_t hash = sprite.find('#');
    if (hash == std::string::npos) return readFile(sprite);
    const std::string svgPath = sprite.substr(0, hash);
    const int variant = std::atoi(sprite.c_str() + hash + 1);
    std::string text = readFile(svgPath);
    const std::string palPath = svgPath.substr(0, svgPath.size() - 4) + ".pal";
    const std::vector<std::string> colours = paletteLine(palPath, variant);
    for (size_t i = 0; i < colours.size() && i < 9; ++i) {
        const std::string from = "\"#0000f" + std::to_string(i + 1) + "\"";
        const std::string to = "\"" + colours[i] + "\"";
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

// Reads the viewBox width and height, the aspect the engine keeps.
void viewBoxSize(const std::string& text, double& w, double& h) {
    w = 1;
    h = 1;
    const size_t at = text.find("viewBox=\"");
    if (at == std::string::npos) return;
    double x0 = 0;
    double y0 = 0;
    std::sscanf(text.c_str() + at + 9, "%lf %lf %lf %lf", &x0, &y0, &w, &h);
}

SDL_Surface* render(const std::string& text, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (s == nullptr) {
        std::fprintf(stderr, "render failed: %s\n", IMG_GetError());
        std::exit(1);
    }
    return s;
}

// Draws a surface stretched to the rectangle, as the engine stretches the viewBox onto the sprite's size.
void blitStretched(SDL_Surface* src, SDL_Surface* dst, SDL_Rect r) {
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_BlitScaled(src, nullptr, dst, &r);
}

void fillBackground(SDL_Surface* s, const std::string& bg) {
    if (bg == "check") {
        for (int y = 0; y < s->h; y += 16)
            for (int x = 0; x < s->w; x += 16) {
                const bool dark = ((x / 16) + (y / 16)) % 2 == 1;
                SDL_Rect r{x, y, 16, 16};
                SDL_FillRect(s, &r,
                             SDL_MapRGB(s->format, dark ? 200 : 235, dark ? 200 : 235, dark ? 200 : 235));
            }
        return;
    }
    const unsigned long c = std::strtoul(bg.c_str(), nullptr, 16);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, (c >> 16) & 255, (c >> 8) & 255, c & 255));
}

int sheet(int argc, char** argv) {
    const std::string out = argv[2];
    const int cols = std::atoi(argv[3]);
    const int tw = std::atoi(argv[4]);
    const int th = std::atoi(argv[5]);
    const std::string bg = argv[6];
    const int n = argc - 7;
    const int rows = (n + cols - 1) / cols;
    const int label = 22;
    const int pad = 8;
    SDL_Surface* sheetSurface = SDL_CreateRGBSurfaceWithFormat(
        0, cols * (tw + pad) + pad, rows * (th + label + pad) + pad, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheetSurface, nullptr, SDL_MapRGB(sheetSurface->format, 90, 90, 100));
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14);
    for (int i = 0; i < n; ++i) {
        const std::string sprite = argv[7 + i];
        const std::string text = spriteText(sprite);
        double vw = 1;
        double vh = 1;
        viewBoxSize(text, vw, vh);
        const double scale = std::min(tw / vw, th / vh);
        const int w = static_cast<int>(vw * scale);
        const int h = static_cast<int>(vh * scale);
        const int cx = pad + (i % cols) * (tw + pad);
        const int cy = pad + (i / cols) * (th + label + pad);
        SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_RGBA32);
        fillBackground(tile, bg);
        SDL_Surface* pic = render(text, w, h);
        blitStretched(pic, tile, SDL_Rect{(tw - w) / 2, (th - h) / 2, w, h});
        SDL_Rect at{cx, cy, tw, th};
        SDL_BlitSurface(tile, nullptr, sheetSurface, &at);
        if (font != nullptr) {
            const size_t slash = sprite.rfind('/');
            const std::string name = slash == std::string::npos ? sprite : sprite.substr(slash + 1);
            SDL_Surface* t = TTF_RenderUTF8_Blended(font, name.c_str(), SDL_Color{255, 255, 255, 255});
            SDL_Rect tr{cx, cy + th + 2, t->w, t->h};
            SDL_BlitSurface(t, nullptr, sheetSurface, &tr);
            SDL_FreeSurface(t);
        }
        SDL_FreeSurface(pic);
        SDL_FreeSurface(tile);
    }
    IMG_SavePNG(sheetSurface, out.c_str());
    SDL_FreeSurface(sheetSurface);
    return 0;
}

int scene(int argc, char** argv) {
    const std::string out = argv[2];
    const double ppu = std::atof(argv[3]);
    const double worldW = std::atof(argv[4]);
    const double worldH = std::atof(argv[5]);
    const int W = static_cast<int>(worldW * ppu);
    const int H = static_cast<int>(worldH * ppu);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    fillBackground(canvas, "check");
    for (int i = 6; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t at = arg.rfind('@');
        double x = 0;
        double y = 0;
        double w = 1;
        double h = 1;
        std::sscanf(arg.c_str() + at + 1, "%lf,%lf,%lf,%lf", &x, &y, &w, &h);
        const std::string text = spriteText(arg.substr(0, at));
        const int pw = static_cast<int>(w * ppu + 0.5);
        const int ph = static_cast<int>(h * ppu + 0.5);
        // Render at the sprite's pixel size, then stretch exactly onto its world rectangle.
        SDL_Surface* pic = render(text, pw, ph);
        const int px = static_cast<int>((x - w / 2 + worldW / 2) * ppu + 0.5);
        const int py = static_cast<int>((worldH / 2 - (y + h / 2)) * ppu + 0.5);
        blitStretched(pic, canvas, SDL_Rect{px, py, pw, ph});
        SDL_FreeSurface(pic);
    }
    IMG_SavePNG(canvas, out.c_str());
    SDL_FreeSurface(canvas);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr,
                     "usage: art_preview sheet OUT.png COLS TILE_W TILE_H BG SPRITE...\n"
                     "       art_preview scene OUT.png PX_PER_UNIT WORLD_W WORLD_H SPRITE@X,Y,W,H...\n");
        return 2;
    }
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    const std::string mode = argv[1];
    const int rc = mode == "sheet" ? sheet(argc, argv) : mode == "scene" ? scene(argc, argv) : 2;
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc;
}
