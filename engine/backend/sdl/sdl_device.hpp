// The device services of a real machine: web addresses open in the system's browser through SDL.
#pragma once

#include "platform/device/device.hpp"

namespace eng::sdl {

class SdlDevice : public platform::Device {
  protected:
    // The address was checked by Device::openUrl (web and store addresses only).
    bool openChecked(const std::string& url) override;
};

}  // namespace eng::sdl
