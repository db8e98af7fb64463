/*
 * Searches the GLX framebuffer configurations for one whose swap method is "copy", first to pick a
 * visual and later to confirm what the window got. The GLX functions are looked up through SDL at
 * run time, so a missing one just makes the answer false. The order is chooseKeptVisual, then the
 * window and its renderer, then outputKept, with forgetKeptVisual to undo the first step. Builds
 * without X11, and the browser, get versions that do nothing.
 */
#include "engine/backend/sdl/kept_output.hpp"

#include <SDL_syswm.h>

#include <cstring>
#include <string>

namespace eng::sdl {

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)

namespace {

// GLX's names, from glx.h and glxext.h (the header itself is not needed for a few numbers).
constexpr int kDoubleBuffer = 5;
constexpr int kRedSize = 8;
constexpr int kGreenSize = 9;
constexpr int kBlueSize = 10;
constexpr int kXVisualType = 0x22;
constexpr int kTrueColor = 0x8002;
constexpr int kConfigCaveat = 0x20;
// The caveat value of a configuration that is neither slow nor non-conformant. It is not zero, so
// a failed read in attribute cannot pass for it.
constexpr int kNone = 0x8000;
constexpr int kVisualId = 0x800B;
constexpr int kDrawableType = 0x8010;
constexpr int kWindowBit = 0x1;
constexpr int kRenderType = 0x8011;
constexpr int kRgbaBit = 0x1;
constexpr int kFbConfigId = 0x8013;
constexpr int kSamples = 100001;
constexpr int kSwapMethod = 0x8060;
constexpr int kSwapCopy = 0x8062;

using GetConfigs = void** (*)(Display*, int, int*);
using GetAttrib = int (*)(Display*, void*, int, int*);
using QueryDrawable = void (*)(Display*, unsigned long, int, unsigned int*);
using CurrentDisplay = Display* (*)();
using CurrentDrawable = unsigned long (*)();
using Free = int (*)(void*);

struct Glx {
    GetConfigs configs = nullptr;
    GetAttrib attrib = nullptr;
    Free free = nullptr;
    // The free function is left out because the search works without it; callers test it
    // separately.
    bool ok() const { return configs && attrib; }
};

// The GL library must be loaded by now: chooseKeptVisual loads it itself, and outputKept runs
// after an OpenGL renderer has done so.
Glx glx() {
    Glx g;
    g.configs = reinterpret_cast<GetConfigs>(SDL_GL_GetProcAddress("glXGetFBConfigs"));
    g.attrib = reinterpret_cast<GetAttrib>(SDL_GL_GetProcAddress("glXGetFBConfigAttrib"));
    g.free = reinterpret_cast<Free>(SDL_GL_GetProcAddress("XFree"));
    return g;
}

// GLX returns 0 for success. A failed read gives 0, which fails the tests for a required value but
// counts as "no multisampling" for kSamples.
int attribute(const Glx& g, Display* d, void* config, int name) {
    int v = 0;
    return g.attrib(d, config, name, &v) == 0 ? v : 0;
}

}  // namespace

// Call after SDL's video is initialised, since without a current driver the answer is false.
bool chooseKeptVisual() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    if (asked && *asked) return false;  // the user's choice stands
    // The display connection comes with a window: a hidden one of a pixel, gone at once.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!probe) return false;
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of the struct, so it must be filled in before
    // SDL_GetWindowWMInfo.
    SDL_VERSION(&info.version);
    Display* display = nullptr;
    int screen = 0;
    bool chosen = false;
    if (SDL_GetWindowWMInfo(probe, &info) && info.subsystem == SDL_SYSWM_X11) {
        display = info.info.x11.display;
        screen = DefaultScreen(display);
    }
    // The GL library is loaded once for the process: the window's renderer would load it next.
    if (display && SDL_GL_LoadLibrary(nullptr) == 0) {
        const Glx g = glx();
        // Stays 0 when there is no list, so the loop below never touches a null pointer.
        int n = 0;
        void** configs = g.ok() ? g.configs(display, screen, &n) : nullptr;
        int visual = 0;
        // Stops at the first match with a visual id. A matching configuration without one reads as
        // 0, and the search goes on.
        for (int i = 0; i < n && visual == 0; ++i) {
            void* c = configs[i];
            if (attribute(g, display, c, kSwapMethod) == kSwapCopy &&
                attribute(g, display, c, kDoubleBuffer) && attribute(g, display, c, kRedSize) == 8 &&
                attribute(g, display, c, kGreenSize) == 8 && attribute(g, display, c, kBlueSize) == 8 &&
                (attribute(g, display, c, kDrawableType) & kWindowBit) &&
                (attribute(g, display, c, kRenderType) & kRgbaBit) &&
                attribute(g, display, c, kXVisualType) == kTrueColor &&
                attribute(g, display, c, kSamples) == 0 && attribute(g, display, c, kConfigCaveat) == kNone)
                visual = attribute(g, display, c, kVisualId);
        }
        // Frees the list only; the visual id has already been copied out as a number.
        if (configs && g.free) g.free(configs);
        if (visual != 0)
            chosen = SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
    }
    SDL_DestroyWindow(probe);
    return chosen;
}

// For use after chooseKeptVisual returned true, and before the window is made again, because SDL
// reads the hint when it creates a window.
void forgetKeptVisual() {
    SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
}

bool outputKept(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // The name must be exactly "opengl": the OpenGL ES renderers are turned down as well.
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strcmp(info.name, "opengl") != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    const Glx g = glx();
    auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto query = reinterpret_cast<QueryDrawable>(SDL_GL_GetProcAddress("glXQueryDrawable"));
    if (!g.ok() || !display || !drawable || !query) return false;
    // The renderer's context is current on the window's drawable right after the renderer is made.
    Display* d = display();
    const unsigned long w = drawable();
    if (!d || w == 0) return false;
    unsigned int id = 0;
    // Asks the drawable itself for its configuration, since setting the hint does not prove that
    // the window got that visual.
    query(d, w, kFbConfigId, &id);
    int n = 0;
    void** configs = g.configs(d, DefaultScreen(d), &n);
    bool kept = false;
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned int>(attribute(g, d, configs[i], kFbConfigId)) == id && id != 0)
            kept = attribute(g, d, configs[i], kSwapMethod) == kSwapCopy;
    if (configs && g.free) g.free(configs);
    return kept;
}

#else

// False is the answer that is right everywhere: the caller then relies on nothing left in the back
// buffer.
bool chooseKeptVisual() {
    return false;
}
void forgetKeptVisual() {}
bool outputKept(SDL_Renderer*) {
    return false;
}

#endif

}  // namespace eng::sdl
