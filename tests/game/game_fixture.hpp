// A running game for script tests: the simulated ad networks, an engine with every scene registered, the
// headless backend, captured log lines, and the process-wide state of the game put back as at start-up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"
#include "game/ads/AdNetworks.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "platform/adnet/sim/sim_ad_networks.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace gametest {

namespace sim = platform::adnet::sim;

// Puts the game's statics back as a fresh process has them.
inline void freshProcess() {
    GameManager::resetForTests();
    VelqorAds::resetForTests();
    AdsManager::resetForTests();
    LoadingScene::SceneNumber = 0;
    LoadingScene::loadNumber = 0;
}

struct Game {
    // Declared first so that the engine (and the ad scripts holding the networks' ads) goes first.
    sim::SimAdNetworks sims;
    eng::Engine engine;
    eng::Headless h{engine};
    std::vector<std::string> scenesLoaded;

    explicit Game(sim::SimAdConfig config = {}, bool stepNetworksEachFrame = true) : sims(std::move(config)) {
        freshProcess();
        platform::Log::capture(true);
        AdNetworks::install({&sims.first(), &sims.second(), &sims.video(), &sims.reachability()});
        if (stepNetworksEachFrame) engine.addFrameHook([this](double dt) { sims.step(dt); });
        scenes::registerAll(engine);
        engine.onSceneLoaded([this](const std::string& name) { scenesLoaded.push_back(name); });
    }
    ~Game() {
        AdNetworks::install({});
        platform::Log::capture(false);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The menu, run until its ad object has woken and started: from then on the facade exists.
    void startAtMenu() {
        engine.loadSceneNow("0MainScene");
        h.run(0.5);
    }

    // A scene holding only an awake ad object with the identifiers below, run until the networks have
    // answered the manager's first loads.
    void startWithAdObject(double seconds = 1.0) {
        engine.registerScene("AdObject", [](eng::Engine& e) {
            auto& o = e.world().create("Ads");
            auto& ads = o.add<VelqorAds>();
            ads.AndroidAppID = "app";
            ads.AndroidBannerID = "banner";
            ads.AndroidInterstatialID = "interstitial";
            ads.AndroidRewardedID = "rewarded";
            ads.FBAndroidBannerID = "fb-banner";
            ads.FBAndroidInterstatialID = "fb-interstitial";
            ads.FBAndroidRewardedID = "fb-rewarded";
            ads.VidloAndroidID = "video-game";
            ads.IOSAppID = "ios-app";  // never published by this build
            o.add<AdsManager>();
        });
        engine.loadSceneNow("AdObject");
        h.run(seconds);
    }

    // Runs until the open scene is `scene` (false after `maxSeconds`).
    bool runUntilScene(const std::string& scene, double maxSeconds = 10.0) {
        return h.runUntil([&] { return engine.activeScene() == scene; }, maxSeconds);
    }
};

// How many of `lines` equal `line`.
inline int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The calls of one network, type and kind among `calls`.
inline std::vector<sim::AdCall> callsOf(const std::vector<sim::AdCall>& calls, sim::NetworkId n,
                                        sim::CallType t, sim::AdKind k) {
    std::vector<sim::AdCall> out;
    for (const sim::AdCall& c : calls)
        if (c.network == n && c.type == t && c.kind == k) out.push_back(c);
    return out;
}

// The ads on screen of one kind.
inline std::vector<sim::ShowingAd> showingOf(const sim::SimAdNetworks& sims, sim::AdKind kind) {
    std::vector<sim::ShowingAd> out;
    for (const sim::ShowingAd& a : sims.showing())
        if (a.kind == kind) out.push_back(a);
    return out;
}

}  // namespace gametest
