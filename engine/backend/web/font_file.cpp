// The font in the browser: the file the page ships in the game's file system (no fontconfig there).
#include <cstdio>

#include "engine/backend/sdl/text.hpp"
#include "engine/backend/web/web_backend.hpp"

namespace eng::sdl {

std::string findFontFile(const std::string&) {
    if (std::FILE* f = std::fopen(web::kFontFile, "rb")) {
        std::fclose(f);
        return web::kFontFile;
    }
    return {};
}

}  // namespace eng::sdl
