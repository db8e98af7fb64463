// Art preview: draws the game's sprites through the game's own art loader (eng::sdl::ArtLibrary: the
// palette line substituted into the SVG text, SDL2_image's nanosvg rasterising at the drawn size, the
// placeholder box for anything missing) onto PNG sheets, so what the sheet shows is what the game draws.
//
// Modes:
//   art_preview sheet <artdir> <out.png> <cell_px> <item>...
//       One row per item. An item is "kind" (every variant of kind.pal, or the plain file when the kind
//       has no palette) or "kind#N" (one variant). Each cell keeps the viewBox aspect and is labelled.
//   art_preview scene <artdir> <out.png> <px_per_unit> <layout.txt>
//       Places sprites in world units on the 15 x 10 camera (x -7.5..7.5, y -5..5, y up), so relative
//       sizes can be judged. Layout lines: "sprite x y w h [rotation_deg]"; "view W H" first for another
//       view size (a scrolling aisle); '#' starts a comment.
//   art_preview one <artdir> <out.png> <width_px> <height_px> <sprite>
//       Draws one sprite at the given pixel size.
// It exits with 1 when a sprite was drawn as the placeholder (missing file, palette line or viewBox).
//
// Built with the game (target art_preview); tools/art/preview.sh makes the usual sheets.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/art.hpp"
#include "engine/backend/sdl/text.hpp"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The viewBox's width over its height (1 when there is none).
float aspectOf(eng::sdl::ArtLibrary& art, const std::string& sprite) {
    const std::string& svg = art.svgText(sprite);
    const std::size_t pos = svg.find("viewBox=\"");
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    if (pos == std::string::npos || std::sscanf(svg.c_str() + pos + 9, "%f %f %f %f", &x, &y, &w, &h) != 4 ||
        w <= 0.0f || h <= 0.0f)
        return 1.0f;
    return w / h;
}

// A software renderer over a memory surface, with the game's art library and text.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<eng::sdl::ArtLibrary> art;
    std::unique_ptr<eng::sdl::TextRenderer> text;

    Canvas(int w, int h, const std::string& artDir) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) return;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        art = std::make_unique<eng::sdl::ArtLibrary>(renderer, artDir);
        text = std::make_unique<eng::sdl::TextRenderer>(renderer);
    }
    ~Canvas() {
        text.reset();
        art.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool ok() const { return renderer != nullptr; }

    void clear(Uint8 v) {
        SDL_SetRenderDrawColor(renderer, v, v, v, 255);
        SDL_RenderClear(renderer);
    }

    void checker(SDL_Rect r, int size) {
        for (int y = r.y; y < r.y + r.h; y += size) {
            for (int x = r.x; x < r.x + r.w; x += size) {
                const bool dark = (((x - r.x) / size + (y - r.y) / size) % 2) != 0;
                const Uint8 v = dark ? 200 : 230;
                SDL_SetRenderDrawColor(renderer, v, v, v, 255);
                SDL_Rect c{x, y, std::min(size, r.x + r.w - x), std::min(size, r.y + r.h - y)};
                SDL_RenderFillRect(renderer, &c);
            }
        }
    }

    void label(const std::string& s, int x, int y) { text->draw(s, x, y, 13, SDL_Color{20, 20, 20, 255}); }

    // Draws `sprite` into `dst` as the game does: the art library's texture for that pixel size.
    void draw(const std::string& sprite, SDL_Rect dst, double angle) {
        const eng::sdl::ArtLibrary::Picture pic =
            art->get(sprite, static_cast<float>(dst.w), static_cast<float>(dst.h));
        if (!pic.texture) return;
        SDL_RenderCopyEx(renderer, pic.texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
    }

    // 0 when every sprite drawn was found, 1 when any was drawn as the placeholder.
    int save(const std::string& path) {
        SDL_RenderPresent(renderer);
        if (IMG_SavePNG(surface, path.c_str()) != 0) {
            std::fprintf(stderr, "art_preview: cannot write %s: %s\n", path.c_str(), IMG_GetError());
            return 1;
        }
        return art->stats().missing == 0 ? 0 : 1;
    }
};

// "kind" -> every variant of kind.pal (or the kind itself without a palette); "kind#N" as it is.
std::vector<std::string> expandItem(const std::string& artDir, const std::string& item) {
    if (item.find('#') != std::string::npos) return {item};
    const std::string pal = readFile(artDir + "/" + item + ".pal");
    if (pal.empty()) return {item};
    std::vector<std::string> names;
    for (const auto& variant : eng::sdl::parsePalette(pal).variants)
        names.push_back(item + "#" + std::to_string(variant.first));
    return names;
}

int sheet(const std::string& artDir, const std::string& out, int cell,
          const std::vector<std::string>& items) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& item : items) rows.push_back(expandItem(artDir, item));
    // Aspects are read through a library of their own, so that the sheet's counts only what it draws.
    Canvas probe(1, 1, artDir);
    if (!probe.ok()) return 2;
    std::vector<float> aspects;
    std::size_t maxCols = 1;
    float maxAspect = 0.1f;
    for (const auto& row : rows) {
        aspects.push_back(aspectOf(*probe.art, row.front()));
        maxCols = std::max(maxCols, row.size());
        maxAspect = std::max(maxAspect, aspects.back());
    }
    // A cell is `cell` pixels tall; wide sprites get wider cells (up to four times the height).
    const int labelH = 18;
    const int pad = 6;
    const int cellW = static_cast<int>(static_cast<float>(cell) * std::min(std::max(maxAspect, 1.0f), 4.0f));
    const int width = pad + static_cast<int>(maxCols) * (cellW + pad);
    const int height = pad + static_cast<int>(rows.size()) * (cell + labelH + pad);
    Canvas canvas(width, height, artDir);
    if (!canvas.ok()) return 2;
    canvas.clear(255);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const int x0 = pad + static_cast<int>(c) * (cellW + pad);
            const int y0 = pad + static_cast<int>(r) * (cell + labelH + pad);
            canvas.checker(SDL_Rect{x0, y0, cellW, cell}, 8);
            int w = cellW;
            int h = static_cast<int>(static_cast<float>(cellW) / aspects[r]);
            if (h > cell) {
                h = cell;
                w = static_cast<int>(static_cast<float>(cell) * aspects[r]);
            }
            canvas.draw(rows[r][c], SDL_Rect{x0 + (cellW - w) / 2, y0 + (cell - h) / 2, w, h}, 0.0);
            canvas.label(rows[r][c], x0, y0 + cell + labelH / 2);
        }
    }
    return canvas.save(out);
}

int scene(const std::string& artDir, const std::string& out, int ppu, const std::string& layout) {
    std::istringstream in(readFile(layout));
    std::vector<std::string> lines;
    float viewW = 15.0f, viewH = 10.0f;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "view")
            fields >> viewW >> viewH;
        else
            lines.push_back(line);
    }
    if (lines.empty()) {
        std::fprintf(stderr, "art_preview: no sprites in %s\n", layout.c_str());
        return 2;
    }
    const float px = static_cast<float>(ppu);
    Canvas canvas(static_cast<int>(viewW * px), static_cast<int>(viewH * px), artDir);
    if (!canvas.ok()) return 2;
    canvas.clear(90);
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string name;
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f, rot = 0.0f;
        if (!(fields >> name >> x >> y >> w >> h)) continue;
        fields >> rot;
        const int pw = std::max(1, static_cast<int>(w * px));
        const int ph = std::max(1, static_cast<int>(h * px));
        const int cx = static_cast<int>((x + viewW / 2) * px);
        const int cy = static_cast<int>((viewH / 2 - y) * px);
        // World rotation is counter-clockwise with y up; SDL turns clockwise on screen.
        canvas.draw(name, SDL_Rect{cx - pw / 2, cy - ph / 2, pw, ph}, -rot);
    }
    return canvas.save(out);
}

int one(const std::string& artDir, const std::string& out, int w, int h, const std::string& name) {
    Canvas canvas(w, h, artDir);
    if (!canvas.ok()) return 2;
    SDL_SetRenderDrawColor(canvas.renderer, 0, 0, 0, 0);
    SDL_RenderClear(canvas.renderer);
    canvas.draw(name, SDL_Rect{0, 0, w, h}, 0.0);
    return canvas.save(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool usable =
        (mode == "sheet" && argc >= 6) || (mode == "scene" && argc == 6) || (mode == "one" && argc == 7);
    if (!usable) {
        std::fprintf(stderr,
                     "usage: art_preview sheet <artdir> <out.png> <cell_px> <item>...\n"
                     "       art_preview scene <artdir> <out.png> <px_per_unit> <layout.txt>\n"
                     "       art_preview one <artdir> <out.png> <w> <h> <sprite>\n");
        return 2;
    }
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    IMG_Init(IMG_INIT_PNG);
    int rc = 2;
    if (mode == "sheet")
        rc = sheet(argv[2], argv[3], std::atoi(argv[4]), std::vector<std::string>(argv + 5, argv + argc));
    else if (mode == "scene")
        rc = scene(argv[2], argv[3], std::atoi(argv[4]), argv[5]);
    else
        rc = one(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), argv[6]);
    IMG_Quit();
    SDL_Quit();
    return rc;
}
