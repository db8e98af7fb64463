/*
 * Looks up a player for the open scene, lets it run, then takes whatever scene is open afterwards
 * as the next turn. The deadline is also stored in the bot, so waits inside a player end with the
 * run.
 */
#include "app/autoplay/autoplay.hpp"

namespace autoplay {

namespace {
constexpr const char* kMenu = "0MainScene";
constexpr const char* kLastStage = "LastScene";
}  // namespace

RunResult run(Bot& bot, const RunSettings& settings) {
    RunResult result;
    eng::Engine& engine = bot.engine;
    const double deadline = engine.time() + settings.maxSeconds;
    bot.deadline = deadline;
    auto timeIsUp = [&] {
        if (!bot.timeUp()) return false;
        result.timeUp = true;
        result.reason = "time limit reached in " + engine.activeScene();
        return true;
    };
    bool lastStageSeen = false;
    std::string scene = engine.activeScene();
    result.scenes.push_back(scene);
    auto quitting = [&] {
        if (!engine.device().quitRequested()) return false;
        result.ok = true;
        result.quit = true;
        result.reason.clear();
        return true;
    };
    for (;;) {
        if (quitting()) return result;
        // A lap counts only when the menu follows the last stage, so starting at the menu adds
        // nothing. With laps = 2 the first return makes laps 1 and play goes on; the second ends
        // the run.
        if (scene == kMenu && lastStageSeen) {
            lastStageSeen = false;
            if (++result.laps >= settings.laps) {
                bot.h.run(settings.settleSeconds);
                result.ok = true;
                return result;
            }
        }
        if (timeIsUp()) return result;
        ScenePlayer player = playerFor(scene);
        if (!player) {
            result.reason = "no player for scene " + scene;
            return result;
        }
        const bool played = player(bot);
        // Comes before the test of played: a quit also makes a player's waits fail, yet must end
        // the run as a success.
        if (quitting() || timeIsUp()) return result;
        if (!played) {
            result.reason = bot.reason.empty() ? "the player of " + scene + " gave up" : bot.reason;
            return result;
        }
        if (engine.activeScene() == scene) {
            result.reason = "the player of " + scene + " returned without leaving it";
            return result;
        }
        scene = engine.activeScene();
        result.scenes.push_back(scene);
        if (scene == kLastStage) lastStageSeen = true;
    }
}

}  // namespace autoplay
