// The controls every stage carries now live in the scene-building kit (kit.hpp); this header keeps the
// next button's positional form for the builders not yet written with the kit's definitions (the cash
// register). It goes when that is.
#pragma once

#include <string>

#include "scenes/kit.hpp"

namespace scenes {

inline eng::GameObject& addNextButton(eng::World& w, eng::Vec3 at, int toStage,
                                      const std::string& name = "nextButton") {
    return addNextButton(w, NextButtonDef{.at = at, .toStage = toStage, .name = name});
}

}  // namespace scenes
