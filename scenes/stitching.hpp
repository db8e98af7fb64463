#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "7stichingDress": the cut dress next to the sewing machine; its seams are sewn under the needle.
void buildStitching(eng::Engine& engine);
class SceneChecker;
// What the stitching stage's scripts look up in their scene, for every value of the order.
void checkStitching(SceneChecker& c);
}  // namespace scenes
