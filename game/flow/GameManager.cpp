/*
 * Creates the shared game state on first use and, for tests, rebuilds it at the same address.
 */
#include "game/flow/GameManager.hpp"

#include <new>

GameManager* GameManager::instance = nullptr;

GameManager& GameManager::Instance() {
    if (!instance) instance = new GameManager();  // lives until the process ends
    return *instance;
}

void GameManager::resetForTests() {
    GameManager& g = Instance();
    g.~GameManager();
    new (&g) GameManager();
}
