// The price label on a belt item's tag. Labels are texts of the UI layer, drawn above every sprite, so a
// bagged item's label would still show over the bag; the label goes out when the item is in the bag
// (the bag turns the item's collider off, which nothing else does).
#pragma once

#include "engine/core/behaviour.hpp"

class PriceTag : public eng::Behaviour {
  public:
    void Update() override;
};
