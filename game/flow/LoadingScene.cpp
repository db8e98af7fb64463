/*
 * Fills a progress bar from frame time and turns its end into a single scene load. Start resets
 * the state of the visit, Update advances the bar and settles the interstitial question from 80
 * percent on, and goToNextScene looks up the scene for the stage number. That number is static, so
 * the value nextSceneScript stores survives the change of scene and is there when the bar is full.
 */
#include "game/flow/LoadingScene.hpp"

#include <array>
#include <cstdio>

#include "engine/core/engine.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/ads/VelqorAds.hpp"
#include "platform/device/log.hpp"

std::int32_t LoadingScene::SceneNumber = 0;
std::int32_t LoadingScene::loadNumber = 0;

std::string LoadingScene::sceneFor(std::int32_t stage) {
    // The play order of the game: 1 to 9 are the stages, 10 the way back to the menu with an interstitial,
    // 0 the way back without one.
    static const std::array<const char*, 11> table = {
        "0MainScene",    "1CounterScene",  "2shopping", "3cashRgister", "4cuttingClothes", "5pressingScene",
        "6cuttingDress", "7stichingDress", "8button",   "LastScene",    "0MainScene"};
    // The table has eleven entries, so 10 is the last valid index. The check comes before the cast
    // because a negative stage would become a huge unsigned index.
    if (stage < 0 || stage > 10) return "";
    return table[static_cast<std::size_t>(stage)];
}

void LoadingScene::Start() {
    eng::Engine::current().camera().aspect = 1.5f;
    if (LoadingBar) LoadingBar->setFillAmount(0.0f);
    barFilled = false;
    // Overwrites whatever the scene data held. At 0.3 per second the bar passes 80 percent after
    // about 2.7 seconds and is full after about 3.3.
    LoadingTime = 0.3f;
    interstitialLoaded = false;
}

void LoadingScene::Update() {
    if (!LoadingBar) return;
    float fill = LoadingBar->fillAmount();
    if (fill < 1.0f) {
        // The bar clamps its fill, so it stops at exactly 1.
        LoadingBar->setFillAmount(fill + LoadingTime * eng::Time::deltaTime());
        // A refusal counts as this visit's one decision: with the flag set, the rules are not
        // asked again, even if the minimum interval runs out while the last fifth of the bar
        // fills.
        if (LoadingBar->fillAmount() * 100.0f >= 80.0f && !interstitialLoaded && !interstitialAllowed()) {
            interstitialLoaded = true;  // this visit passes without one
        } else if (LoadingBar->fillAmount() * 100.0f >= 80.0f && !interstitialLoaded) {
            if (SceneNumber == 1 || SceneNumber == 3 || SceneNumber == 5 || SceneNumber == 7 ||
                SceneNumber == 9) {
                platform::Log::line(kGoogleInterstitialLine);
                interstitialLoaded = true;
                VelqorAds::RequestInterstitial();
            } else if (SceneNumber == 10) {
                platform::Log::line(kVidloInterstitialLine);
                interstitialLoaded = true;
                VelqorAds::RequestInterstitial();
            }
        }
    } else if (!barFilled) {
        // Set before the load is requested, so further frames of this screen do not request it
        // again.
        barFilled = true;
        goToNextScene();
    }
    if (percentageText) {
        char text[16] = {};
        // Rounded to a whole number, so a fill of 0.996 already reads "100" a little before the
        // bar is full.
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(LoadingBar->fillAmount() * 100.0f));
        percentageText->text = text;
    }
}

bool LoadingScene::interstitialAllowed() const {
    if (noInterstitialBeforeFirstStage && SceneNumber == 1) return false;
    // Until a first interstitial has been recorded there is nothing to measure from, and the limit
    // does not apply. With a limit of 60 and the last one at 100 seconds, a visit at 150 is
    // refused and one at 160 is allowed.
    if (minInterstitialInterval > 0.0 && AdsManager::lastInterstitialAt &&
        eng::Time::time() - *AdsManager::lastInterstitialAt < minInterstitialInterval)
        return false;
    return true;
}

void LoadingScene::goToNextScene() {
    platform::Log::line(kLoadingLine);
    ++loadNumber;
    std::string scene = sceneFor(SceneNumber);
    if (!scene.empty()) eng::Engine::current().loadScene(scene);
}
