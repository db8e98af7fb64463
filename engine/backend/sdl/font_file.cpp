// The font file through fontconfig (the desktop: the font is the system's, no file ships with the game).
// The browser build has its own lookup in engine/backend/web.
#include <fontconfig/fontconfig.h>

#include <map>

#include "engine/backend/sdl/text.hpp"

namespace eng::sdl {

std::string findFontFile(const std::string& pattern) {
    // Asking fontconfig costs tens of milliseconds the first time: remember the answers.
    static std::map<std::string, std::string> found;
    auto it = found.find(pattern);
    if (it != found.end()) return it->second;
    std::string file;
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        if (FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
            FcConfigSubstitute(config, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(config, pat, &result)) {
                FcChar8* path = nullptr;
                if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                    file = reinterpret_cast<const char*>(path);
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pat);
        }
        FcConfigDestroy(config);
    }
    found[pattern] = file;
    return file;
}

}  // namespace eng::sdl
