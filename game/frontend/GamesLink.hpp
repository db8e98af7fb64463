// Settings of the menu's link to the maker's other games. Nothing in the game reads or writes them; the
// component has no behaviour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/media/sprite.hpp"

class GamesLink : public eng::Behaviour {
  public:
    eng::ObjectId promotionObject{};
    eng::ObjectId dialogueToOpenafterLickClick{};
    std::vector<eng::Sprite> dialogues;
    std::vector<std::string> gameLinks;
    std::int32_t activeNumber = 0;
};
