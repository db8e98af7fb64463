// The game as every run starts it (headless, window, screenshot): the engine, its stored settings,
// the seed of the random draws, the scene table and the scene to open first.
#pragma once

#include <memory>
#include <string>

#include "app/ad_runtime.hpp"
#include "app/options.hpp"
#include "engine/core/engine.hpp"
#include "platform/device/settings.hpp"

namespace app {

class GameSetup {
  public:
    enum class Store { PlayerFile, Memory };
    // Registers the scenes and picks the first one. `Store::Memory` keeps settings out of the player's
    // file (screenshots must look the same on every machine and must not change a player's progress).
    // `headlessAds`: full-screen test ads close themselves after a few seconds (nobody is there to close
    // them); in the window the player closes them.
    // `playerStore`: where the player's settings live instead of the data folder's file (the browser's
    // storage).
    explicit GameSetup(const Options& options, Store store = Store::PlayerFile, bool headlessAds = true,
                       std::shared_ptr<platform::SettingsBacking> playerStore = nullptr);
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    eng::Engine& engine() { return engine_; }
    AdRuntime& ads() { return ads_; }
    // False when --scene names no scene (a message went to standard error).
    bool ok() const { return !first_.empty(); }
    const std::string& firstScene() const { return first_; }
    // Opens the first scene.
    void start() { engine_.loadSceneNow(first_); }

  private:
    platform::Settings settings_;  // declared before the engine, so it outlives it
    AdRuntime ads_;                // likewise: the ad scripts go before the networks they hold
    eng::Engine engine_;
    std::string first_;
};

}  // namespace app
