// The art of a scene's entry is made before the scene opens: whole games played by the autoplay with
// the game's real scenes and art, every frame prepared by the window's SceneRenderer (over a software
// renderer at 1200 x 800, with the window's art cache settings) with the window's art prefetch
// installed. In the first frames of every visit after start-up, each picture drawn must already have a
// size made: one the loading screen asked for ahead (the scene as built, and what its scripts said they
// will pick), or one still cached from the scene before. A picture drawn with no size made is a picture
// a window must rasterise while the scene opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app_layers.hpp"
#include "engine/backend/sdl/offscreen.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "tests/e2e/reliability_support.hpp"

namespace {

using reliability::WholeGame;

// A scene's entry, as bench/entry_frames.py counts it.
constexpr int kEntryFrames = 30;
// The window's art budget, in screens of the output (window.cpp).
constexpr double kWindowArtScreens = 6.0;

struct Miss {
    std::string scene;
    int frame = 0;
    std::string image;
};

struct Played {
    std::vector<Miss> misses;
    std::map<std::string, int> visits;  // entries checked, by scene
    int picturesChecked = 0;
    bool ok = false;
    std::string reason;
};

// Every picture the frame about to be drawn looks up: sprites, particles and UI images shown.
void picturesToDraw(const eng::World& world, std::vector<eng::sdl::SpriteDraw>& sprites,
                    std::vector<eng::sdl::UiDraw>& ui, std::set<std::string>& out) {
    out.clear();
    eng::sdl::collectSprites(world, sprites);
    for (const eng::sdl::SpriteDraw& d : sprites)
        if (d.image && !d.image->empty()) out.insert(*d.image);
    eng::sdl::collectUi(world, ui);
    for (const eng::sdl::UiDraw& d : ui)
        if (const auto* img = dynamic_cast<const eng::UIImage*>(d.element); img && !img->sprite.empty())
            out.insert(img->sprite.image);
}

Played play(std::uint64_t seed, int laps) {
    Played out;
    // Made before the game, so that it outlives the engine holding the prefetch's hooks.
    eng::sdl::Offscreen off(1200, 800);
    WholeGame game({.seed = seed});
    if (!off.ok()) {
        out.reason = "no offscreen renderer";
        return out;
    }
    off.scene().fitArtToScreen(kWindowArtScreens);
    off.scene().holdUnstartedScenes(true);
    app::installArtPrefetch(game.engine, off.scene());

    std::uint64_t loads = game.engine.sceneLoads();
    int frameInVisit = 0;
    bool startUp = true;  // the first scene opens with nothing made: start-up, not an entry
    std::vector<eng::sdl::SpriteDraw> sprites;
    std::vector<eng::sdl::UiDraw> ui;
    std::set<std::string> pictures;
    std::vector<std::string> unmade;
    game.h.afterEachFrame([&] {
        eng::Engine& engine = game.engine;
        if (engine.sceneLoads() != loads) {
            if (loads != 0) startUp = false;
            loads = engine.sceneLoads();
            frameInVisit = 0;
            if (!startUp) ++out.visits[engine.activeScene()];
        }
        // The pictures of the frame with no size made: those the frame makes were not made ahead (a
        // frame the renderer holds looks none up).
        unmade.clear();
        if (!startUp && frameInVisit < kEntryFrames) {
            picturesToDraw(engine.world(), sprites, ui, pictures);
            for (const std::string& image : pictures)
                if (off.scene().art().sizesOf(image) == 0) unmade.push_back(image);
        }
        // Preparing a frame looks up (and makes) its pictures; handing it to SDL would only take time.
        off.scene().prepare(engine);
        for (const std::string& image : unmade)
            if (off.scene().art().sizesOf(image) > 0)
                out.misses.push_back({engine.activeScene(), frameInVisit, image});
        if (!startUp && frameInVisit < kEntryFrames && !engine.sceneAwaitsStart())
            out.picturesChecked += static_cast<int>(pictures.size());
        ++frameInVisit;
    });
    const autoplay::RunResult result = game.play(laps);
    game.h.afterEachFrame({});
    out.ok = result.ok;
    out.reason = result.reason;
    return out;
}

TEST(EntryArt, EveryPictureOfASceneEntryWasMadeBeforeTheSceneOpened) {
    for (std::uint64_t seed : {1u, 6u, 9u, 14u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Played p = play(seed, 1);
        ASSERT_TRUE(p.ok) << p.reason;
        // Every stage, the menu and the loading screens between them were entered and checked.
        EXPECT_GE(p.visits.size(), 11u);
        EXPECT_GT(p.visits.count("LoadingScene") ? p.visits.at("LoadingScene") : 0, 8);
        EXPECT_GT(p.picturesChecked, 1000);
        std::set<std::string> reported;  // one line per scene and picture
        for (const Miss& m : p.misses)
            if (reported.insert(m.scene + " " + m.image).second)
                ADD_FAILURE() << m.scene << " draws " << m.image << " at entry frame " << m.frame
                              << " with no size of it made";
    }
}

}  // namespace
