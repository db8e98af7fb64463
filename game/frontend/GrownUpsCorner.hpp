// The grown-ups' corner of the menu (children's-store profile): a small button that opens, behind the
// parental gate, a panel with the music and sound switches, the privacy policy and a plain account of what
// the game keeps and sends.
#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/ui/ui.hpp"

class GrownUpsCorner : public eng::Behaviour {
  public:
    eng::GameObject* panel = nullptr;    // hidden until the gate is passed
    eng::UIText* musicLabel = nullptr;   // "Music: on" or "Music: off"
    eng::UIText* soundsLabel = nullptr;  // "Sounds: on" or "Sounds: off"

    GrownUpsCorner();
    void Start() override;

    void open();  // the corner's button: the gate first, then the panel
    void close();
    void toggleMusic();
    void toggleSounds();
    void openPrivacyPolicy();  // from inside the panel, so already past the gate
    bool isOpen() const;

  private:
    void showSwitches();
};
