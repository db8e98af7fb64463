// The game state: the one in-memory record of the current order and of the stages' counters and flags.
// It outlives every scene and is never saved, replaced or cleared while the process runs.
#pragma once

#include <cstdint>

#include "engine/core/math.hpp"

class GameManager {
  public:
    // The single instance, created with the initial values on the first call.
    static GameManager& Instance();

    eng::Vec3 is_old_position{0.0f, 0.0f, 0.0f};  // where the last picked-up object returns to
    std::int32_t things = 0;                      // purchases still to bag at the cash register
    bool zero = false;                            // calculator took the "1" of a two-digit price
    bool dollar10 = false;
    bool dollar50 = false;
    std::int32_t inchitap = 1;
    std::int32_t sissor = 1;
    std::int32_t iron = 1;
    std::int32_t shower = 1;
    std::int32_t chalk = 1;
    std::int32_t needle = 1;
    std::int32_t button = 1;
    std::int32_t Dress = 4;
    std::int32_t Dress_Color = 5;
    std::int32_t thread_color = 1;
    std::int32_t ThingsCounter = 0;
    std::int32_t waterDot = 0;
    std::int32_t dotCounter = 0;
    std::int32_t sum = 0;
    bool plus = false;
    bool cashRegister = false;
    std::int32_t res = 0;
    std::int32_t character = 2;

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // Tests only: puts every field back to its initial value (a fresh process).
    static void resetForTests();

  private:
    GameManager() = default;
    static GameManager* instance;
};
