// The browser backend: what the web build adds to the SDL backend (which draws, plays sound and reads the
// keyboard in the browser as on the desktop, through SDL's own browser port).
//
//   page.hpp     the page's services: query, canvas size, console, new tabs, local storage, input queue
//   WebDevice    opens the game's http and https addresses in a new tab (noopener)
//   WebStorage   stored settings in the browser's local storage
//   feedPageInput  the page's pointer and back events into the SDL event translator
//   font_file.cpp  the font shipped with the page instead of fontconfig's
#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/input_events.hpp"
#include "engine/backend/web/page.hpp"
#include "platform/device/device.hpp"
#include "platform/device/settings.hpp"

namespace eng::web {

// Where the page puts the font it ships (taken from Debian's fonts-dejavu-core at build time).
inline constexpr const char* kFontFile = "/assets/fonts/DejaVuSans-Bold.ttf";

class WebDevice : public platform::Device {
  protected:
    bool openChecked(const std::string& url) override;
};

// The settings text under one key of local storage.
class WebStorage : public platform::SettingsBacking {
  public:
    explicit WebStorage(std::string key = "dressmaker.settings") : key_(std::move(key)) {}
    Read read(std::string& text) override;
    bool write(const std::string& text) override;
    std::string name() const override { return "the browser's storage (" + key_ + ")"; }

  private:
    std::string key_;
};

// Hands the page's queued pointer and back events to `events`, as the fingers and the back key of the
// desktop: the first pointer down owns the game until it goes up or is cancelled, others are ignored.
void feedPageInput(sdl::EventTranslator& events, Input& input);

}  // namespace eng::web
