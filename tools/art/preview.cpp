// Art preview: renders the game's SVG sprites exactly the way the game loads them (SDL2_image's
// nanosvg rasteriser, palette colours substituted into the text first) and lays them out on PNG sheets.
//
// Modes:
//   art_preview sheet <artdir> <out.png> <cell_px> <item>...
//       One row per item. An item is "kind" (every variant of kind.pal, or the plain file when the kind
//       has no palette) or "kind#N" (one variant). Each cell keeps the viewBox aspect and is labelled.
//   art_preview scene <artdir> <out.png> <px_per_unit> <layout.txt>
//       Places sprites in world units on a 15 x 10 camera (x -7.5..7.5, y -5..5, y up), so relative sizes
//       can be judged. Layout lines: "sprite x y w h [rotation_deg]"; '#' starts a comment.
//   art_preview one <artdir> <out.png> <width_px> <height_px> <sprite>
//       Renders one sprite at the given pixel size.
//
// The tool is not part of the game's build; tools/art_preview2/build.sh compiles it.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Palette {
    // variant number -> replacement colour per placeholder index (0 = #0000f1)
    std::map<int, std::vector<std::string>> variants;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileExists(const std::string& path) {
    std::ifstream in(path);
    return static_cast<bool>(in);
}

Palette ReadPalette(const std::string& path) {
    Palette pal;
    std::istringstream in(ReadFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const int number = std::atoi(line.substr(0, colon).c_str());
        std::istringstream rest(line.substr(colon + 1));
        std::vector<std::string> colours;
        std::string colour;
        while (rest >> colour) colours.push_back(colour);
        pal.variants[number] = colours;
    }
    return pal;
}

// Replaces "#0000f1".."#0000f9" where they stand as whole attribute values, as the game does.
std::string ApplyPalette(std::string svg, const std::vector<std::string>& colours) {
    for (size_t k = 0; k < colours.size() && k < 9; ++k) {
        const std::string from = "\"#0000f" + std::to_string(k + 1) + "\"";
        const std::string to = "\"" + colours[k] + "\"";
        size_t pos = 0;
        while ((pos = svg.find(from, pos)) != std::string::npos) {
            svg.replace(pos, from.size(), to);
            pos += to.size();
        }
    }
    return svg;
}

// Reads the viewBox width and height so cells keep the sprite's aspect.
bool ViewBoxSize(const std::string& svg, float& w, float& h) {
    const size_t pos = svg.find("viewBox=\"");
    if (pos == std::string::npos) return false;
    float x = 0.0f;
    float y = 0.0f;
    if (std::sscanf(svg.c_str() + pos + 9, "%f %f %f %f", &x, &y, &w, &h) != 4) return false;
    return w > 0.0f && h > 0.0f;
}

struct Sprite {
    std::string text;
    float vb_w = 0.0f;
    float vb_h = 0.0f;
    bool ok = false;
};

// "kind" or "kind#N"
Sprite LoadSprite(const std::string& artdir, const std::string& name) {
    Sprite s;
    std::string kind = name;
    int variant = -1;
    const size_t hash = name.find('#');
    if (hash != std::string::npos) {
        kind = name.substr(0, hash);
        variant = std::atoi(name.substr(hash + 1).c_str());
    }
    s.text = ReadFile(artdir + "/" + kind + ".svg");
    if (s.text.empty()) {
        std::fprintf(stderr, "missing %s.svg\n", kind.c_str());
        return s;
    }
    if (variant >= 0) {
        const Palette pal = ReadPalette(artdir + "/" + kind + ".pal");
        const auto it = pal.variants.find(variant);
        if (it == pal.variants.end()) {
            std::fprintf(stderr, "missing variant %s\n", name.c_str());
            return s;
        }
        s.text = ApplyPalette(s.text, it->second);
    }
    s.ok = ViewBoxSize(s.text, s.vb_w, s.vb_h);
    if (!s.ok) std::fprintf(stderr, "no viewBox in %s\n", kind.c_str());
    return s;
}

SDL_Surface* Rasterise(const Sprite& s, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(s.text.data(), static_cast<int>(s.text.size()));
    SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return surf;
}

struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;

    Canvas(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 13);
    }
    ~Canvas() {
        if (font) TTF_CloseFont(font);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Checker(SDL_Rect r, int size) {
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

    void Label(const std::string& text, int x, int y) {
        if (!font) return;
        SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{20, 20, 20, 255});
        if (!t) return;
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, t);
        SDL_Rect dst{x, y, t->w, t->h};
        SDL_RenderCopy(renderer, tex, nullptr, &dst);
        SDL_DestroyTexture(tex);
        SDL_FreeSurface(t);
    }

    void Draw(SDL_Surface* img, SDL_Rect dst, double angle) {
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, img);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyEx(renderer, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        SDL_DestroyTexture(tex);
    }

    bool Save(const std::string& path) {
        SDL_RenderPresent(renderer);
        return IMG_SavePNG(surface, path.c_str()) == 0;
    }
};

std::vector<std::string> ExpandItem(const std::string& artdir, const std::string& item) {
    if (item.find('#') != std::string::npos) return {item};
    const std::string pal_path = artdir + "/" + item + ".pal";
    if (!FileExists(pal_path)) return {item};
    std::vector<std::string> names;
    for (const auto& [number, colours] : ReadPalette(pal_path).variants) {
        names.push_back(item + "#" + std::to_string(number));
    }
    return names;
}

int Sheet(const std::string& artdir, const std::string& out, int cell,
          const std::vector<std::string>& items) {
    std::vector<std::vector<std::string>> rows;
    std::vector<float> aspects;
    size_t max_cols = 1;
    float max_aspect = 0.1f;
    for (const auto& item : items) {
        rows.push_back(ExpandItem(artdir, item));
        const Sprite first = LoadSprite(artdir, rows.back().front());
        const float aspect = first.ok ? first.vb_w / first.vb_h : 1.0f;
        aspects.push_back(aspect);
        max_cols = std::max(max_cols, rows.back().size());
        max_aspect = std::max(max_aspect, aspect);
    }
    // A cell is `cell` pixels tall; wide sprites get wider cells (up to four times the height).
    const int label_h = 18;
    const int pad = 6;
    const int cell_w = static_cast<int>(cell * std::min(std::max(max_aspect, 1.0f), 4.0f));
    const int width = pad + static_cast<int>(max_cols) * (cell_w + pad);
    const int height = pad + static_cast<int>(rows.size()) * (cell + label_h + pad);
    Canvas canvas(width, height);
    SDL_SetRenderDrawColor(canvas.renderer, 255, 255, 255, 255);
    SDL_RenderClear(canvas.renderer);
    int errors = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const int x0 = pad + static_cast<int>(c) * (cell_w + pad);
            const int y0 = pad + static_cast<int>(r) * (cell + label_h + pad);
            canvas.Checker(SDL_Rect{x0, y0, cell_w, cell}, 8);
            const Sprite s = LoadSprite(artdir, rows[r][c]);
            if (!s.ok) {
                ++errors;
                continue;
            }
            int w = cell_w;
            int h = static_cast<int>(cell_w / aspects[r]);
            if (h > cell) {
                h = cell;
                w = static_cast<int>(cell * aspects[r]);
            }
            SDL_Surface* img = Rasterise(s, w, h);
            if (!img) {
                std::fprintf(stderr, "render failed %s: %s\n", rows[r][c].c_str(), IMG_GetError());
                ++errors;
                continue;
            }
            canvas.Draw(img, SDL_Rect{x0 + (cell_w - img->w) / 2, y0 + (cell - img->h) / 2, img->w, img->h},
                        0.0);
            SDL_FreeSurface(img);
            canvas.Label(rows[r][c], x0, y0 + cell + 1);
        }
    }
    if (!canvas.Save(out)) {
        std::fprintf(stderr, "cannot save %s\n", out.c_str());
        return 1;
    }
    return errors == 0 ? 0 : 1;
}

int Scene(const std::string& artdir, const std::string& out, int ppu, const std::string& layout) {
    const int width = 15 * ppu;
    const int height = 10 * ppu;
    Canvas canvas(width, height);
    SDL_SetRenderDrawColor(canvas.renderer, 90, 90, 90, 255);
    SDL_RenderClear(canvas.renderer);
    std::istringstream in(ReadFile(layout));
    std::string line;
    int errors = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        float rot = 0.0f;
        if (!(fields >> name >> x >> y >> w >> h)) continue;
        fields >> rot;
        const Sprite s = LoadSprite(artdir, name);
        if (!s.ok) {
            ++errors;
            continue;
        }
        const int pw = std::max(1, static_cast<int>(w * ppu));
        const int ph = std::max(1, static_cast<int>(h * ppu));
        SDL_Surface* img = Rasterise(s, pw, ph);
        if (!img) {
            ++errors;
            continue;
        }
        const int cx = static_cast<int>((x + 7.5f) * ppu);
        const int cy = static_cast<int>((5.0f - y) * ppu);
        // World rotation is counter-clockwise with y up; SDL turns clockwise on screen.
        canvas.Draw(img, SDL_Rect{cx - pw / 2, cy - ph / 2, pw, ph}, -rot);
        SDL_FreeSurface(img);
    }
    if (!canvas.Save(out)) return 1;
    return errors == 0 ? 0 : 1;
}

int One(const std::string& artdir, const std::string& out, int w, int h, const std::string& name) {
    const Sprite s = LoadSprite(artdir, name);
    if (!s.ok) return 1;
    SDL_Surface* img = Rasterise(s, w, h);
    if (!img) return 1;
    const int rc = IMG_SavePNG(img, out.c_str()) == 0 ? 0 : 1;
    SDL_FreeSurface(img);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: art_preview sheet <artdir> <out.png> <cell_px> <item>...\n"
                     "       art_preview scene <artdir> <out.png> <px_per_unit> <layout.txt>\n"
                     "       art_preview one <artdir> <out.png> <w> <h> <sprite>\n");
        return 2;
    }
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 2;
    IMG_Init(IMG_INIT_PNG);
    const std::string mode = argv[1];
    int rc = 2;
    if (mode == "sheet") {
        rc = Sheet(argv[2], argv[3], std::atoi(argv[4]), std::vector<std::string>(argv + 5, argv + argc));
    } else if (mode == "scene" && argc >= 6) {
        rc = Scene(argv[2], argv[3], std::atoi(argv[4]), argv[5]);
    } else if (mode == "one" && argc >= 7) {
        rc = One(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), argv[6]);
    }
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return rc;
}
