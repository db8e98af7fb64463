#include "scenes/scenes.hpp"

#include "game/frontend/SoundSwitches.hpp"
#include "scenes/buttons.hpp"
#include "scenes/cash_register.hpp"
#include "scenes/cloth_cutting.hpp"
#include "scenes/counter_scene.hpp"
#include "scenes/dress_cutting.hpp"
#include "scenes/last_scene.hpp"
#include "scenes/loading_scene.hpp"
#include "scenes/main_menu.hpp"
#include "scenes/parental_gate.hpp"
#include "scenes/pressing.hpp"
#include "scenes/profile.hpp"
#include "scenes/shopping_scene.hpp"
#include "scenes/stitching.hpp"
#include "scenes/test_scene.hpp"

namespace scenes {

namespace {
// The scene as its builder makes it and, in the children's-store profile, with a parental gate of its
// own (whatever scene is open, a link or an ad click finds a gate to wait behind) and the stored music
// and sound switches applied as it wakes.
eng::SceneBuilder withGate(void (*build)(eng::Engine&)) {
    return [build](eng::Engine& engine) {
        build(engine);
        if (profile() != Profile::kids) return;
        addParentalGate(engine.world());
        engine.world().create("SoundSwitches").add<SoundSwitches>();
    };
}
}  // namespace

void registerAll(eng::Engine& engine) {
    engine.registerScene("TestScene", withGate(buildTestScene));
    engine.registerScene("LoadingScene", withGate(buildLoadingScene));
    engine.registerScene("0MainScene", withGate(buildMainMenu));
    engine.registerScene("1CounterScene", withGate(buildCounterScene));
    engine.registerScene("2shopping", withGate(buildShoppingScene));
    engine.registerScene("3cashRgister", withGate(buildCashRegister));
    engine.registerScene("4cuttingClothes", withGate(buildClothCutting));
    engine.registerScene("5pressingScene", withGate(buildPressing));
    engine.registerScene("6cuttingDress", withGate(buildDressCutting));
    engine.registerScene("7stichingDress", withGate(buildStitching));
    engine.registerScene("8button", withGate(buildButtons));
    engine.registerScene("LastScene", withGate(buildLastScene));
}

// The stage number starts at 0, so the first loading screen leads to the menu.
std::string firstScene() {
    return "LoadingScene";
}

std::string firstWindowScene() {
    return "0MainScene";
}

}  // namespace scenes
