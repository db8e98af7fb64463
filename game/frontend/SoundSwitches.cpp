/*
 * Keeps the two switches in the stored settings and hands them to the engine through apply(), both
 * on waking and after a change.
 */
#include "game/frontend/SoundSwitches.hpp"

#include "engine/core/engine.hpp"

namespace {
bool storedOn(const char* key) {
    const platform::Settings& settings = eng::Engine::current().settings();
    return !settings.HasKey(key) || settings.GetInt(key) != 0;
}
}  // namespace

void SoundSwitches::Awake() {
    apply();
}

bool SoundSwitches::musicOn() {
    return storedOn(kMusicKey);
}

bool SoundSwitches::soundsOn() {
    return storedOn(kSoundsKey);
}

void SoundSwitches::set(bool music, bool sounds) {
    platform::Settings& settings = eng::Engine::current().settings();
    settings.SetInt(kMusicKey, music ? 1 : 0);
    settings.SetInt(kSoundsKey, sounds ? 1 : 0);
    // apply() reads the settings back, so both keys must be written before it.
    apply();
}

void SoundSwitches::apply() {
    eng::Engine::current().setSoundSwitches(musicOn(), soundsOn());
}
