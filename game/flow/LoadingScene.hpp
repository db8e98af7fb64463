// The loading screen: fills its bar, asks for an interstitial at 80 % on some stages, then loads the
// scene of the scene table for the stage number.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/ui/ui.hpp"

class LoadingScene : public eng::Behaviour {
public:
    eng::UIImage* LoadingBar = nullptr;
    float LoadingTime = 0.3f;
    bool barFilled = false;
    eng::UIText* percentageText = nullptr;
    bool interstitialLoaded = false;
    static std::int32_t SceneNumber;  // the stage number: which scene to load next
    static std::int32_t loadNumber;   // loads made through the loading screen since start-up

    void Start() override;
    void Update() override;
    void goToNextScene();

    // The scene table: the scene for a stage number, or "" outside 0 to 10.
    static std::string sceneFor(std::int32_t stage);
};
