#include "engine/backend/web/web_backend.hpp"

#include <SDL.h>

#include "platform/device/log.hpp"

namespace eng::web {

bool WebDevice::openChecked(const std::string& url) {
    // Only web addresses: a store address ("market:", "itms-apps:") means nothing to a browser tab.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        platform::Log::line("could not open address " + url + " (not a web address)");
        return false;
    }
    if (openInNewTab(url)) return true;
    platform::Log::line("could not open address " + url + " (the browser refused a new tab)");
    return false;
}

platform::SettingsBacking::Read WebStorage::read(std::string& text) {
    StoredText stored = readStorage(key_);
    if (!stored.ok) return Read::Failed;
    if (!stored.found) return Read::Missing;
    text = std::move(stored.text);
    return Read::Ok;
}

bool WebStorage::write(const std::string& text) {
    return writeStorage(key_, text);
}

void feedPageInput(sdl::EventTranslator& events, Input& input) {
    // Page pointers arrive as the fingers of one touch device: the translator's one-pointer rule (the
    // first down owns it until it goes up) then holds in the browser as in the window.
    constexpr SDL_TouchID kPageTouch = 1;
    for (const PageEvent& pe : takeEvents()) {
        SDL_Event e{};
        switch (pe.kind) {
            case PageEvent::Kind::Down:
            case PageEvent::Kind::Move:
            case PageEvent::Kind::Up:
            case PageEvent::Kind::Cancel:
                e.type = pe.kind == PageEvent::Kind::Down   ? SDL_FINGERDOWN
                         : pe.kind == PageEvent::Kind::Move ? SDL_FINGERMOTION
                                                            : SDL_FINGERUP;
                e.tfinger.touchId = kPageTouch;
                e.tfinger.fingerId = pe.pointer;
                e.tfinger.x = pe.x;
                e.tfinger.y = pe.y;
                break;
            case PageEvent::Kind::BackDown:
            case PageEvent::Kind::BackUp:
                e.type = pe.kind == PageEvent::Kind::BackDown ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.keysym.sym = SDLK_AC_BACK;
                break;
        }
        events.handle(e, input);
    }
}

}  // namespace eng::web
