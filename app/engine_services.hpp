// Gives the engine a backend's device services (sound, the device) for a scope, and takes them back
// before they go: the window, the screenshot and the browser build all hand the engine theirs this way.
#pragma once

#include "engine/core/engine.hpp"

namespace app {

class EngineServices {
  public:
    EngineServices(eng::Engine& engine, eng::AudioDevice* audio, platform::Device* device) : engine_(engine) {
        engine_.setAudio(audio);
        engine_.setDevice(device);
    }
    ~EngineServices() {
        engine_.setAudio(nullptr);
        engine_.setDevice(nullptr);
    }
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

  private:
    eng::Engine& engine_;
};

}  // namespace app
