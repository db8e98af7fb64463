// Autoplay of the buttons stage: taps the texture button (one to three times, so both looks of the
// texture go on), taps the button button, then holds each needle until its sewing has run to its end,
// letting go once on the way (the needle pauses and goes on at the next press); then taps the next
// button once it is in view. Taking over a stage someone else began, it skips the choices once a needle
// is out and sews whichever needle is out.
#include <cmath>
#include <string>

#include "app/autoplay/bot.hpp"
#include "engine/tween/tween.hpp"

namespace autoplay {

namespace {}  // namespace

bool playButtons(Bot& bot) {
    auto needleOut = [&]() -> eng::GameObject* {
        for (int k = 1; k <= 3; ++k)
            if (eng::GameObject* n = bot.engine.world().find("needle" + std::to_string(k))) return n;
        return nullptr;
    };
    // Someone else may have begun: the texture and the button are chosen only while no needle is out.
    if (!needleOut() && !bot.nextButtonComing()) {
        int taps = bot.choices.Range(1, 3);
        for (int t = 0; t < taps; ++t) {
            if (!bot.tapButton("textureButton", 10.0)) return false;
            bot.h.frames(3);
        }
        if (!bot.tapButton("buttonButton", 10.0)) return false;
    }

    // Each needle that comes out, in turn, until the button is sewn on and the next button comes.
    for (int k = 0; k < 6 && !bot.nextButtonComing(); ++k) {
        eng::GameObject* needle = nullptr;
        if (!bot.waitFor([&] { return (needle = needleOut()) != nullptr || bot.nextButtonComing(); }, 10.0,
                         "a needle"))
            return false;
        if (!needle) break;
        const std::string name = needle->name;
        eng::ObjectId id = needle->id();
        auto done = [&] {
            eng::GameObject* n = bot.engine.world().resolve(id);
            return !n || !n->activeInHierarchy();
        };
        // A first short hold, let go, then held to the end.
        bot.h.press(Bot::centre(*needle));
        bot.h.run(0.4);
        bot.h.release();
        bot.h.frames(10);
        if (done()) continue;  // it was nearly sewn already
        bot.h.press(Bot::centre(*needle));
        bool finished = bot.waitFor(done, 20.0, name + " to finish sewing");
        bot.h.release();
        if (!finished) return false;
    }

    return bot.leaveByNextButton();
}

}  // namespace autoplay
