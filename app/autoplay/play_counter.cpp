// The order counter: the order reveals itself; wait until the next button has come into view and
// settled, then tap it.
#include "app/autoplay/bot.hpp"

namespace autoplay {

bool playCounterScene(Bot& bot) {
    return bot.leaveByNextButton();
}

}  // namespace autoplay
