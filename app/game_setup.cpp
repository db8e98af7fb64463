/*
 * Wires one engine to its settings and ads, seeds its random draws and checks the opening scene;
 * an unknown name leaves first_ empty, which ok() reports.
 */
#include "app/game_setup.hpp"

#include <cstdio>

#include "scenes/scenes.hpp"

namespace app {

namespace {
platform::Settings makeSettings(GameSetup::Store store, std::shared_ptr<platform::SettingsBacking> backing) {
    // Memory wins even when a backing is passed.
    if (store == GameSetup::Store::Memory) return platform::Settings();
    if (backing) return platform::Settings(std::move(backing));
    return platform::Settings(platform::Settings::defaultFile());
}
}  // namespace

GameSetup::GameSetup(const Options& o, Store store, bool headlessAds,
                     std::shared_ptr<platform::SettingsBacking> playerStore)
    : settings_(makeSettings(store, std::move(playerStore))), ads_(o.ads, headlessAds) {
    engine_.setSettings(&settings_);
    // Done in the body, since engine_ is declared after ads_ and does not exist yet while ads_ is
    // built.
    ads_.attach(engine_);
    engine_.random().seed(o.seedGiven ? o.seed : 1);
    scenes::registerAll(engine_);
    std::string first = o.scene.empty() ? scenes::firstScene() : o.scene;
    if (!engine_.hasScene(first)) {
        std::fprintf(stderr, "dressmaker: no scene named '%s'\n", first.c_str());
        return;
    }
    first_ = first;
}

}  // namespace app
