// The scene players of the autoplay, one per scene (see bot.hpp for what a player may do).
#pragma once

#include "app/autoplay/bot.hpp"

namespace autoplay {

bool playLoadingScene(Bot& bot);
bool play0MainScene(Bot& bot);
// Any stage that is still a stand-in: taps its "nextButton".

}  // namespace autoplay
