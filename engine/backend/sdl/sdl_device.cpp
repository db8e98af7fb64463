/*
 * Hands an address to SDL to open, logging SDL's error text on failure.
 */
#include "engine/backend/sdl/sdl_device.hpp"

#include <SDL.h>

#include "platform/device/log.hpp"

namespace eng::sdl {

// True means SDL accepted the request, not that a page appeared.
bool SdlDevice::openChecked(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    platform::Log::line("could not open address " + url + " (" + SDL_GetError() + ")");
    return false;
}

}  // namespace eng::sdl
