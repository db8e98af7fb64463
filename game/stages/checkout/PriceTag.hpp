// The price tag on a belt item. Labels are texts of the UI layer, drawn above every sprite, and the tag
// stands above its item, so a bagged item's tag would still show over the bag; the tag and its label go
// out when the item is in the bag (the bag turns the item's collider off, which nothing else does).
#pragma once

#include "engine/core/behaviour.hpp"

class PriceTag : public eng::Behaviour {
  public:
    void Update() override;
};
