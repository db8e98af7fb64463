// The player's music and sound switches, kept in the stored settings under "Music_On" and "Sounds_On"
// (1 on, 0 off). A key that is missing, or a settings store that could not be read, reads as on: a child
// who never saw the grown-ups' corner hears the game as it always sounded.
//
// The script applies the stored switches to the engine when its object wakes, so every scene that
// carries one (every scene in the children's-store profile) plays as the grown-up chose.
#pragma once

#include "engine/core/behaviour.hpp"

class SoundSwitches : public eng::Behaviour {
  public:
    static constexpr const char* kMusicKey = "Music_On";
    static constexpr const char* kSoundsKey = "Sounds_On";

    void Awake() override;

    static bool musicOn();
    static bool soundsOn();
    // Stores both switches and applies them now.
    static void set(bool musicOn, bool soundsOn);
    // Applies the stored switches to the engine.
    static void apply();
};
