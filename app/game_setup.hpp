// The game as every run starts it (headless, window, screenshot): the engine, its stored settings,
// the seed of the random draws, the scene table and the scene to open first.
#pragma once

#include <string>

#include "app/options.hpp"
#include "engine/core/engine.hpp"
#include "platform/device/settings.hpp"

namespace app {

class GameSetup {
  public:
    enum class Store { PlayerFile, Memory };
    // Registers the scenes and picks the first one. `Store::Memory` keeps settings out of the player's
    // file (screenshots must look the same on every machine and must not change a player's progress).
    explicit GameSetup(const Options& options, Store store = Store::PlayerFile);
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    eng::Engine& engine() { return engine_; }
    // False when --scene names no scene (a message went to standard error).
    bool ok() const { return !first_.empty(); }
    const std::string& firstScene() const { return first_; }
    // Opens the first scene.
    void start() { engine_.loadSceneNow(first_); }

  private:
    platform::Settings settings_;  // declared before the engine, so it outlives it
    eng::Engine engine_;
    std::string first_;
};

}  // namespace app
