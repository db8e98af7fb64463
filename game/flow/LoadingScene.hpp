// The loading screen: every move from one stage to another passes through it.
//
// It fills its bar at a fixed rate of frame time (LoadingTime per second), shows the fill in percent, asks
// the ad facade for an interstitial once per visit when the bar first reaches 80 % on the stages that have
// one (1, 3, 5, 7, 9 and the way back to the menu, 10), and on the first frame that finds the bar already
// full loads the scene that the scene table names for the stage number. So the next scene is requested
// one frame after the frame that filled the bar, and the text reads "100" on that frame.
//
// The stage number (SceneNumber) is written only by the next buttons; it starts at 0, so a loading screen
// shown at start-up leads to the main menu. A stage number outside the table loads nothing: the screen
// stays with its bar full.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/ui/ui.hpp"

class LoadingScene : public eng::Behaviour {
  public:
    eng::UIImage* LoadingBar = nullptr;  // the progress bar (fill 0 to 1)
    float LoadingTime = 0.3f;            // fill added per second of frame time
    bool barFilled = false;              // the next scene has been requested in this visit
    eng::UIText* percentageText = nullptr;
    bool interstitialLoaded = false;  // the interstitial has been requested in this visit
    // Scene data (the store profile): no interstitial on the way to the first stage (stage number 1), and
    // none sooner than this many seconds of game time after the last one shown (0: no such limit).
    bool noInterstitialBeforeFirstStage = false;
    double minInterstitialInterval = 0.0;
    static std::int32_t SceneNumber;  // the stage number: which scene to load next
    static std::int32_t loadNumber;   // loads made through the loading screen since start-up

    void Start() override;
    void Update() override;
    // Whether this visit may ask for its interstitial under the two rules above.
    bool interstitialAllowed() const;
    // Loads the scene of the scene table for the stage number (nothing outside 0 to 10).
    void goToNextScene();

    // The scene table: the scene for a stage number, or "" outside 0 to 10.
    static std::string sceneFor(std::int32_t stage);

    static constexpr const char* kGoogleInterstitialLine =
        ".....................Google Interstitial Showed.....................";
    static constexpr const char* kVidloInterstitialLine =
        ".....................Vidlo Interstitial Showed.....................";
    static constexpr const char* kLoadingLine =
        ".....................Loading The Desired Scene.....................";
};
