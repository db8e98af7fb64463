// The menu's exit dialog: the back key opens it in a colour drawn from `arrayOfColors`, hiding the menu's
// play, rate and more buttons; its four buttons quit, close, rate and open the maker's page.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/media/audio.hpp"

class ExitPopUp : public eng::Behaviour {
  public:
    std::vector<eng::Color> arrayOfColors = {{1.0f, 0.80f, 0.80f, 1.0f}, {0.80f, 1.0f, 0.85f, 1.0f},
                                             {0.80f, 0.88f, 1.0f, 1.0f}, {1.0f, 0.95f, 0.75f, 1.0f},
                                             {0.95f, 0.82f, 1.0f, 1.0f}, {0.80f, 0.97f, 1.0f, 1.0f},
                                             {1.0f, 0.87f, 0.72f, 1.0f}};
    eng::GameObject* ExitPopBg = nullptr;
    eng::GameObject* playOfMainPage = nullptr;
    eng::GameObject* rateOfMainPage = nullptr;
    eng::GameObject* moreFunOfMainPage = nullptr;
    eng::AudioSource* buttonAudioSource = nullptr;
    std::string buttonClickSound = "click";
    std::string RateUs_Android;
    std::string MoreFun_Android;
    std::string RateUs_iOS;
    std::string MoreFun_iOS;

    ExitPopUp();
    void Start() override;
    void Update() override;

    void YesButton();
    void NoButton();
    void rateButton();
    void moreFunButton();

  private:
    void click();
    void showMenuButtons(bool on);
    // The back key was already down when the menu started: the press that left a stage for the menu,
    // still held. It is not taken as a second press (opening the dialog too) until it has been let go.
    bool heldSinceStart_ = false;
};
