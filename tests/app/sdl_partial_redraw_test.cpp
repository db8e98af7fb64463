// Partial redraw: a scripted run of frames drawn by a renderer that keeps the scene in a texture and
// redraws only what changed must show, frame after frame, the pixels a whole redraw of the same frame
// shows. The renderer under test draws into a resizable window of SDL's dummy video driver (SDL's
// software renderer, which draws into textures as a GPU driver does); the reference is an offscreen
// renderer drawing every frame whole.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/offscreen.hpp"
#include "engine/backend/sdl/scene_renderer.hpp"
#include "engine/backend/sdl/window.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "platform/device/log.hpp"
#include "tests/app/sdl_test_support.hpp"

namespace {

using eng::sdl::DrawCommand;

// The two frames' pixels, compared channel by channel. SDL's software renderer, clipped to a rectangle,
// scales a picture from a source rectangle cut to the clip, rounded to whole source pixels: inside a
// redrawn rectangle a scaled picture may land up to a pixel off where the whole redraw put it. A pixel
// that differs is therefore `shifted` when each of its channels lies within the range the whole redraw
// has over the pixel and its eight neighbours, and `wrong` when one does not (a stale picture, a hole,
// a wrong colour, whatever its size, is wrong but for its outermost pixels).
struct Difference {
    int shifted = 0;
    int wrong = 0;
    int worst = 0;  // the largest channel difference of a wrong pixel
    int firstX = -1;
    int firstY = -1;
};

std::vector<Uint32> readPixels(SDL_Renderer* r, int w, int h) {
    std::vector<Uint32> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) px.clear();
    return px;
}

int channelDifference(Uint32 a, Uint32 b) {
    int worst = 0;
    for (int shift : {16, 8, 0})
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return worst;
}

// Channels may differ by this much anywhere: rounding, nothing more.
constexpr int kTolerance = 2;

Difference compare(const std::vector<Uint32>& got, const std::vector<Uint32>& want, int w, int h) {
    Difference d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint32 g = got[static_cast<std::size_t>(y * w + x)];
            const int diff = channelDifference(g, want[static_cast<std::size_t>(y * w + x)]);
            if (diff <= kTolerance) continue;
            // Within the range the whole redraw spans over the pixel and its neighbours, channel by
            // channel: a picture sampled a fraction of a pixel off.
            bool near = true;
            for (int shift : {16, 8, 0}) {
                int lo = 255;
                int hi = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = std::clamp(x + dx, 0, w - 1);
                        const int ny = std::clamp(y + dy, 0, h - 1);
                        const int v =
                            static_cast<int>((want[static_cast<std::size_t>(ny * w + nx)] >> shift) & 0xff);
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                const int v = static_cast<int>((g >> shift) & 0xff);
                if (v < lo - kTolerance || v > hi + kTolerance) near = false;
            }
            if (near) {
                ++d.shifted;
                continue;
            }
            if (d.wrong++ == 0) d.firstX = x, d.firstY = y;
            d.worst = std::max(d.worst, diff);
        }
    return d;
}

// Run twice: with the output kept from present to present (the window surface of SDL's software
// renderer is SDL's own memory), where only the damage is copied to it, and without.
struct PartialRedraw : ::testing::TestWithParam<bool> {
    sdltest::ArtDir art;
    eng::Engine engine;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<eng::sdl::SceneRenderer> partial;
    std::unique_ptr<eng::sdl::Offscreen> whole;
    int width = 900;
    int height = 600;

    void SetUp() override {
        sdltest::useDummyDrivers();
        platform::Log::capture(true);
        art.write("red.svg", sdltest::solidSvg("#ff0000"));
        art.write("blue.svg", sdltest::solidSvg("#0000ff"));
        art.write("halves.svg", sdltest::halvesSvg("#ff8000", "#0080ff"));
        // Soft edges and transparency: what linear sampling and blending make of a picture's border.
        art.write("ring.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><circle cx=\"50\" "
                  "cy=\"50\" r=\"40\" fill=\"#20c040\" stroke=\"#603090\" stroke-width=\"8\"/></svg>");
        art.write("sky.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 150 100\"><rect width=\"150\" "
                  "height=\"100\" fill=\"#a0d8ff\"/><rect y=\"60\" width=\"150\" height=\"40\" "
                  "fill=\"#e8d8c0\"/><circle cx=\"30\" cy=\"20\" r=\"12\" fill=\"#ffd040\"/></svg>");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("partial", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        partial = std::make_unique<eng::sdl::SceneRenderer>(renderer, art.art());
        partial->setPartialRedraw(true);
        ASSERT_TRUE(partial->partialRedraw());
        partial->setOutputKept(GetParam());
        whole = std::make_unique<eng::sdl::Offscreen>(width, height, art.art());
        ASSERT_TRUE(whole->ok());
    }
    void TearDown() override {
        partial.reset();
        whole.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform::Log::capture(false);
    }

    eng::GameObject& sprite(const char* name, const char* image, eng::Vec2 at, eng::Vec2 size,
                            int order = 0) {
        auto& o = engine.world().create(name);
        o.setLocalPosition({at.x, at.y, 0});
        o.add<eng::SpriteRenderer>(eng::Sprite{image, size}, order);
        return o;
    }
    void resize(int w, int h) {
        SDL_SetWindowSize(window, w, h);
        SDL_PumpEvents();
        // What the window does on SDL_WINDOWEVENT.
        partial->forceRedraw();
        width = w;
        height = h;
        whole = std::make_unique<eng::sdl::Offscreen>(w, h, art.art());
        ASSERT_TRUE(whole->ok());
    }

    // Draws the frame both ways and compares. `expectPartial`: the frame must have been drawn in part
    // (else the run would not test partial drawing at all).
    void frame(const std::string& what, bool expectPartial = true) {
        SCOPED_TRACE(what);
        whole->render(engine);
        partial->prepare(engine);
        partial->draw();
        int ow = 0;
        int oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        ASSERT_EQ(ow, width);
        ASSERT_EQ(oh, height);
        std::vector<Uint32> got = readPixels(renderer, width, height);
        std::vector<Uint32> want = readPixels(whole->scene().renderer(), width, height);
        ASSERT_FALSE(got.empty());
        ASSERT_FALSE(want.empty());
        SDL_RenderPresent(renderer);
        if (expectPartial) {
            // A kept output is drawn into directly: a frame whose overlays changed is drawn whole there
            // (overlays do not say where they draw); otherwise only the damage is drawn.
            if (!(GetParam() && overlaysChanged)) {
                EXPECT_FALSE(partial->lastDrawWhole()) << "drawn whole";
            }
            if (GetParam() && !overlaysChanged) {
                EXPECT_FALSE(partial->lastCopyWhole()) << "copied whole to a kept output";
            }
        }
        overlaysChanged = false;
        std::ostringstream damage;
        for (const SDL_Rect& r : partial->lastDamage())
            damage << " " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        Difference d = compare(got, want, width, height);
        if (d.wrong > 0 && std::getenv("DM_PARTIAL_DUMP")) {
            for (auto* v : {&got, &want}) {
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(v->data(), width, height, 32, width * 4,
                                                                    SDL_PIXELFORMAT_ARGB8888);
                for (auto& p : *v) p |= 0xff000000u;
                IMG_SavePNG(s, (std::string(std::getenv("DM_PARTIAL_DUMP")) + std::to_string(frames) +
                                (v == &got ? "got.png" : "want.png"))
                                   .c_str());
                SDL_FreeSurface(s);
            }
        }
        shifted += d.shifted;
        EXPECT_EQ(d.wrong, 0) << "worst channel difference " << d.worst << ", first at " << d.firstX << ","
                              << d.firstY << "; damage:" << damage.str();
        ++frames;
    }
    int frames = 0;
    int shifted = 0;               // pixels a pixel off over the run
    bool overlaysChanged = false;  // the next frame's overlays differ: copied whole
};

TEST_P(PartialRedraw, EveryFrameShowsWhatAWholeRedrawShows) {
    sprite("sky", "sky", {0, 0}, {15, 10}, -10);
    auto& mover = sprite("mover", "red", {-4, 2}, {1.5f, 1.5f}, 1);
    auto& swapper = sprite("swapper", "ring", {2, 2}, {2, 2}, 2);
    auto& fader = sprite("fader", "halves", {4, -2}, {3, 1.2f}, 3);
    auto& turner = sprite("turner", "halves", {-2, -2}, {3, 1}, 4);
    auto& under = sprite("under", "blue", {1, 2.5f}, {1, 1}, 5);
    auto& panel = engine.world().create("panel");
    panel.setLocalPosition({0, -4, 0});
    auto& bar = panel.add<eng::UIImage>(eng::Sprite{"halves", {6, 0.8f}});
    bar.filled = true;
    bar.setFillAmount(0.5f);
    auto& label = engine.world().create("label");
    label.setLocalPosition({0, 4, 0});
    auto& text = label.add<eng::UIText>("Hello", 0.8f);

    frame("the first frame (straight into the output)", false);
    frame("nothing changed (the kept scene drawn whole)", false);
    frame("nothing changed again");
    EXPECT_TRUE(partial->lastDamage().empty());

    mover.setLocalPosition({-3.2f, 1.7f, 0});
    frame("a move");
    mover.setLocalPosition({-3.2f + 0.003f, 1.7f, 0});  // a quarter of a pixel
    frame("a move of a quarter of a pixel");
    swapper.get<eng::SpriteRenderer>()->sprite.image = "blue";
    frame("a picture swapped");
    fader.get<eng::SpriteRenderer>()->color = {1.0f, 0.6f, 0.6f, 0.5f};
    frame("tinted and faded");
    turner.setLocalEulerAngles({0, 0, 30});
    frame("turned");
    turner.setLocalEulerAngles({0, 0, 33});
    frame("turned further");
    turner.setLocalEulerAngles({0, 50, 33});
    frame("turned about y (squashed)");

    // Most of the view changes: drawn whole, straight into the output; the next small change redraws the
    // kept scene whole, and the one after is partial again.
    auto& sky = *engine.world().objects().front();
    sky.setLocalPosition({0.2f, 0.1f, 0});
    frame("the whole view moves", false);
    mover.setLocalPosition({-3.3f, 1.7f, 0});
    frame("a move after the whole view moved", false);
    mover.setLocalPosition({-3.2f, 1.7f, 0});
    frame("and another");

    // Order: a new sprite below the others comes in the middle of the frame's commands.
    sprite("newcomer", "ring", {-1, 1}, {2.5f, 2.5f}, 0);
    frame("a sprite appears below others");
    mover.SetActive(false);
    frame("a sprite disappears");
    mover.SetActive(true);
    frame("and comes back");
    under.get<eng::SpriteRenderer>()->sortingOrder = 1;  // from above the ring to below it
    frame("two overlapping sprites change places in the order");

    bar.setFillAmount(0.8f);
    frame("a bar fills");
    text.text = "Hello there";
    frame("a text changes");
    label.setLocalScale({1.1f, 1.1f, 1});
    frame("a text grows");

    // Many small changes scattered over the view: more rectangles than are kept, merged.
    std::vector<eng::GameObject*> dots;
    for (int i = 0; i < 14; ++i)
        dots.push_back(&sprite("dot", i % 2 ? "ring" : "red",
                               {-6.5f + static_cast<float>(i), (i % 3 - 1) * 3.0f}, {0.4f, 0.4f}, 6));
    frame("many appear", false);
    for (int i = 0; i < 14; ++i)
        dots[static_cast<std::size_t>(i)]->setLocalPosition(
            {-6.5f + static_cast<float>(i) + 0.05f, (i % 3 - 1) * 3.0f + 0.04f, 0});
    frame("many move a little");
    EXPECT_LE(partial->lastDamage().size(), 8u);

    // Particles: every particle moves every step.
    auto& emitter = engine.world().create("emitter");
    emitter.setLocalPosition({5, 2, 0});
    eng::ParticleDef def;
    def.sprite = eng::Sprite{"ring", {0.3f, 0.3f}};
    def.burst = 12;
    def.rate = 0.0f;
    def.speed = 1.0f;
    auto& ps = emitter.add<eng::ParticleSystem>(def);
    ps.Play();
    for (int i = 0; i < 3; ++i) {
        engine.step(1.0 / 30.0);
        frame("particles, step " + std::to_string(i));
    }

    // An overlay is drawn whole over the kept scene each frame: it never stays in it.
    SDL_Rect box{100, 100, 120, 80};
    std::uint64_t version = 1;
    int id = partial->addOverlay(
        [&](const eng::sdl::OverlayContext& ctx) {
            SDL_SetRenderDrawColor(ctx.renderer, 20, 20, 20, 200);
            SDL_RenderFillRect(ctx.renderer, &box);
        },
        [&] { return version; });
    int wholeId = whole->scene().addOverlay(
        [&](const eng::sdl::OverlayContext& ctx) {
            SDL_SetRenderDrawColor(ctx.renderer, 20, 20, 20, 200);
            SDL_RenderFillRect(ctx.renderer, &box);
        },
        [&] { return version; });
    frame("an overlay appears", false);
    mover.setLocalPosition({-3.3f, 1.8f, 0});  // partly under the overlay's box
    frame("the scene changes under the overlay");
    box.x = 400;
    version = 2;
    overlaysChanged = true;
    mover.setLocalPosition({-3, 1.5f, 0});
    frame("the overlay moves, the scene under it too");
    partial->removeOverlay(id);
    whole->scene().removeOverlay(wholeId);
    frame("the overlay is gone", false);
    frame("and nothing else changed");

    resize(1000, 560);
    frame("resized: letterboxed", false);
    mover.setLocalPosition({-2, 1, 0});
    frame("a move after the resize");
    resize(700, 900);
    frame("resized taller than wide: the turn hint", false);
    fader.get<eng::SpriteRenderer>()->color = {1, 1, 1, 1};
    frame("a move in the portrait view");
    EXPECT_GT(frames, 25);
}

// An overlay that says where it draws (a banner coming, moving, going) is drawn again there and where it
// was, with the scene under it, not the whole frame; one reaching into the bars is drawn whole.
TEST_P(PartialRedraw, AnOverlaySayingWhereItDrawsIsRedrawnThereAlone) {
    sprite("sky", "sky", {0, 0}, {15, 10}, -10);
    auto& mover = sprite("mover", "red", {-4, 2}, {1.5f, 1.5f}, 1);
    SDL_Rect box{160, 90, 200, 60};
    bool shown = false;
    std::uint64_t version = 1;
    auto banner = [&](const eng::sdl::OverlayContext& ctx) {
        if (!shown) return;
        SDL_SetRenderDrawColor(ctx.renderer, 250, 200, 60, 230);
        SDL_RenderFillRect(ctx.renderer, &box);
    };
    auto where = [&](const eng::sdl::OverlayContext&, SDL_Rect& at) {
        at = box;
        return shown;
    };
    partial->addOverlay(
        banner, [&] { return version; }, where);
    whole->scene().addOverlay(banner, [&] { return version; });
    frame("the first frame", false);
    frame("the kept scene drawn whole", false);
    frame("nothing changed");
    const long long view = static_cast<long long>(width) * height;
    struct Step {
        const char* what;
        bool shown;
        SDL_Rect box;
        bool moveScene;
    };
    const Step steps[] = {
        {"the banner comes", true, {160, 90, 200, 60}, false},
        {"it moves", true, {420, 270, 200, 60}, false},
        {"it moves over a moving sprite", true, {150, 60, 200, 60}, true},
        {"it goes", false, {150, 60, 200, 60}, false},
    };
    for (const Step& st : steps) {
        shown = st.shown;
        box = st.box;
        ++version;
        if (st.moveScene) mover.setLocalPosition({-3.6f, 2.2f, 0});
        frame(st.what);
        if (!GetParam()) continue;  // without a kept output the overlays are drawn whole every frame anyway
        EXPECT_FALSE(partial->lastDrawWhole()) << st.what;
        long long damaged = 0;
        for (const SDL_Rect& r : partial->lastDamage()) damaged += static_cast<long long>(r.w) * r.h;
        EXPECT_LT(damaged, view / 4) << st.what;
    }
    // Reaching into the bars (the view is letterboxed at this size): drawn whole.
    resize(1000, 500);
    whole->scene().addOverlay(banner, [&] { return version; });  // the reference is made anew
    frame("resized: bars left and right", false);
    shown = true;
    box = {0, 100, 200, 60};
    ++version;
    overlaysChanged = true;
    frame("the banner over a bar", false);
    if (GetParam()) {
        EXPECT_TRUE(partial->lastDrawWhole());
    }
}

// A big picture going while small ones move near it (a dialog closing over a menu whose decorations
// sway): the small ones' rectangles stay apart from the big one's instead of growing it, one merge
// after another, over the view between them.
TEST_P(PartialRedraw, SmallChangesNearABigOneAreNotMergedIntoIt) {
    sprite("sky", "sky", {0, 0}, {15, 10}, -10);
    auto& panel = sprite("panel", "blue", {0, 0}, {7, 5}, 1);  // 420 x 300 pixels
    // Decorations a little way off each side of the panel (48 pixels), and above it.
    std::vector<eng::GameObject*> decorations = {
        &sprite("left", "red", {-4.8f, 0}, {1, 1}, 2), &sprite("right", "red", {4.8f, 1}, {1, 1}, 2),
        &sprite("top", "ring", {-1, 3.8f}, {1, 1}, 2), &sprite("bottom", "ring", {2, -3.8f}, {1, 1}, 2)};
    frame("the first frame", false);
    frame("the kept scene drawn whole", false);
    frame("nothing changed");
    panel.SetActive(false);
    for (eng::GameObject* d : decorations) {
        const eng::Vec3 p = d->localPosition();
        d->setLocalPosition({p.x + 0.05f, p.y + 0.05f, 0});
    }
    frame("the panel gone, the decorations moved a little");
    long long damaged = 0;
    for (const SDL_Rect& r : partial->lastDamage()) damaged += static_cast<long long>(r.w) * r.h;
    // The panel and four small rectangles, each with a margin: about 420 x 300 + 4 x 70 x 70.
    EXPECT_LT(damaged, 160000) << partial->lastDamage().size() << " rectangles";
}

// After the renderer lost its textures' pixels the next frame is drawn whole.
TEST_P(PartialRedraw, AResetOfTheTargetsRedrawsEverything) {
    sprite("sky", "sky", {0, 0}, {15, 10}, -10);
    auto& mover = sprite("mover", "red", {-4, 2}, {1.5f, 1.5f}, 1);
    frame("first", false);
    frame("the kept scene drawn whole", false);
    mover.setLocalPosition({-3, 2, 0});
    frame("moved");
    partial->targetsReset(false);
    frame("after SDL_RENDER_TARGETS_RESET", false);
    partial->targetsReset(true);
    frame("after SDL_RENDER_DEVICE_RESET", false);
    mover.setLocalPosition({-2, 2, 0});
    frame("moved again");
}

// A new scene's first frame drawn band by band over several frames (the window's entries).
struct SpreadEntry : PartialRedraw {
    eng::GameObject* bottom = nullptr;  // a picture in the second scene's lowest band
    eng::GameObject* middle = nullptr;

    void SetUp() override {
        PartialRedraw::SetUp();
        engine.registerScene("first", [](eng::Engine& e) {
            auto& sky = e.world().create("sky");
            sky.add<eng::SpriteRenderer>(eng::Sprite{"sky", {15, 10}}, -10);
            auto& box = e.world().create("box");
            box.setLocalPosition({-3, 1, 0});
            box.add<eng::SpriteRenderer>(eng::Sprite{"red", {2, 2}}, 1);
        });
        engine.registerScene("second", [this](eng::Engine& e) {
            auto& ground = e.world().create("ground");
            ground.add<eng::SpriteRenderer>(eng::Sprite{"halves", {15, 10}}, -10);
            // Across the bands' edges, turned, blended, and one in the lowest band.
            for (int i = 0; i < 6; ++i) {
                auto& ring = e.world().create("ring");
                ring.setLocalPosition(
                    {-5.0f + 2.0f * static_cast<float>(i), 3.5f - 1.4f * static_cast<float>(i), 0});
                ring.setLocalEulerAngles({0, 0, 15.0f * static_cast<float>(i)});
                ring.add<eng::SpriteRenderer>(eng::Sprite{"ring", {2.2f, 2.2f}}, i);
            }
            middle = &e.world().create("middle");
            middle->setLocalPosition({-4.5f, -2, 0});
            middle->add<eng::SpriteRenderer>(eng::Sprite{"sky", {4, 2.5f}}, 8);
            bottom = &e.world().create("bottom");
            bottom->setLocalPosition({3, -4.3f, 0});
            bottom->add<eng::SpriteRenderer>(eng::Sprite{"ring", {1.2f, 1.2f}}, 9);
            auto& label = e.world().create("label");
            label.setLocalPosition({0, 2, 0});
            label.add<eng::UIText>("Welcome", 0.9f);
        });
    }
    // Opens the first scene and draws it until the kept scene is partial, then loads the second.
    void enterSecond(int bands) {
        const long long pixels = static_cast<long long>(width) * height / bands;
        // The first scene a renderer draws is drawn at once; later ones are entered unspread here.
        partial->spreadSceneEntries(frames == 0, pixels);
        engine.loadSceneNow("first");
        frame("the first scene", false);
        EXPECT_FALSE(partial->composing());
        frame("the first scene again (the kept scene drawn whole)", false);
        frame("the first scene, nothing changed");
        partial->spreadSceneEntries(true, pixels);
        engine.loadSceneNow("second");
    }
    // One frame of the composition: prepared and drawn, never presented.
    void band(const std::string& what) {
        SCOPED_TRACE(what);
        SDL_ClearError();
        partial->prepare(engine);
        partial->draw();
        EXPECT_STREQ(SDL_GetError(), "") << "a texture drawn after it was destroyed";
    }
};

struct SpreadCase {
    const char* what;
    bool withOverlay;
    // Called before each band's frame, with the band's number.
    void (*duringBand)(SpreadEntry&, int band, std::uint64_t& overlayVersion);
    bool partialAfter;  // the frame after the composition draws only what moved (with a kept output)
};

TEST_P(SpreadEntry, ANewScenesFirstFrameComposedBandByBandEndsAsTheWholeFrame) {
    const SpreadCase cases[] = {
        {"nothing moves", false, [](SpreadEntry&, int, std::uint64_t&) {}, true},
        {"pictures move and change while composing", false,
         [](SpreadEntry& t, int band, std::uint64_t&) {
             if (band == 1) t.middle->setLocalPosition({-4.0f, -2.6f, 0});  // in bands drawn and not yet
             if (band == 2) t.bottom->get<eng::SpriteRenderer>()->sprite.image = "blue";
         },
         true},
        {"an overlay over the bands", true, [](SpreadEntry&, int, std::uint64_t&) {}, true},
        // Over a kept output the overlays are drawn with each band: changed midway, the next frame is
        // drawn whole.
        {"the overlay changes while composing", true,
         [](SpreadEntry&, int band, std::uint64_t& version) {
             if (band == 2) version = 2;
         },
         false},
    };
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint64_t version = 1;
        SDL_Rect box{300, 200, 200, 250};
        auto shade = [&](const eng::sdl::OverlayContext& ctx) {
            SDL_SetRenderDrawColor(ctx.renderer, 20, version == 1 ? 20 : 200, 20, 160);
            SDL_RenderFillRect(ctx.renderer, &box);
        };
        int ids[2] = {0, 0};
        if (c.withOverlay) {
            ids[0] = partial->addOverlay(shade, [&] { return version; });
            ids[1] = whole->scene().addOverlay(shade, [&] { return version; });
        }
        constexpr int kBands = 4;
        enterSecond(kBands);
        for (int b = 0; b < kBands; ++b) {
            c.duringBand(*this, b, version);
            band("band " + std::to_string(b));
            EXPECT_TRUE(partial->composing()) << "band " << b;
            EXPECT_FALSE(partial->lastDrawWhole());
        }
        // What moved meanwhile drawn over the composed frame: the frame to show.
        overlaysChanged = !c.partialAfter;
        frame("the composed frame and what moved meanwhile", c.partialAfter || !GetParam());
        EXPECT_FALSE(partial->composing());
        frame("the next frame");
        if (c.withOverlay) {
            partial->removeOverlay(ids[0]);
            whole->scene().removeOverlay(ids[1]);
        }
    }
}

// The composition lets go of what it drew when its textures, its target or what it draws for go.
TEST_P(SpreadEntry, ACompositionCutShortByLostTexturesOrARedrawEndsDrawnWhole) {
    struct Cut {
        const char* what;
        void (*cut)(SpreadEntry&);
        bool keptOnly = false;  // the kept scene's texture does not hold what is on the output
    };
    const Cut cuts[] = {
        {"textures let go of, the renderer set again (a remade renderer)",
         [](SpreadEntry& t) {
             t.partial->releaseTextures();
             t.partial->setRenderer(t.renderer);
         }},
        {"textures let go of (what a window does at a device reset)",
         [](SpreadEntry& t) { t.partial->releaseTextures(); }},
        {"render targets reset", [](SpreadEntry& t) { t.partial->targetsReset(false); }},
        {"device reset", [](SpreadEntry& t) { t.partial->targetsReset(true); }},
        {"a forced redraw", [](SpreadEntry& t) { t.partial->forceRedraw(); }},
        {"spreading turned off", [](SpreadEntry& t) { t.partial->spreadSceneEntries(false); }},
        {"the output drawn on by others", [](SpreadEntry& t) { t.partial->outputChanged(); }, true},
    };
    for (const Cut& c : cuts) {
        if (c.keptOnly && !GetParam()) continue;
        SCOPED_TRACE(c.what);
        enterSecond(5);
        band("band 0");
        band("band 1");
        ASSERT_TRUE(partial->composing());
        c.cut(*this);
        bottom->setLocalPosition({2.5f, -4.0f, 0});
        frame("the frame after the cut", false);
        EXPECT_FALSE(partial->composing());
        // The kept scene is made or drawn whole again with the next frame, as after any whole frame.
        frame("and the next", false);
        frame("and a third");
    }
}

// When most of the view moved while composing, the composed frame is shown as it was composed (drawn
// against it, the frame would be the whole view again), and the next frame shows what moved.
TEST_P(SpreadEntry, AComposedFrameWhoseViewMovedMeanwhileIsShownAsComposedThenMoved) {
    enterSecond(3);
    // What the composed frame is: the scene as it stands at its first band.
    whole->render(engine);
    std::vector<Uint32> composed = readPixels(whole->scene().renderer(), width, height);
    band("band 0");
    engine.world().objects().front()->setLocalPosition({0.5f, 0.3f, 0});  // the ground, the whole view
    band("band 1");
    band("band 2");
    ASSERT_TRUE(partial->composing());
    partial->prepare(engine);
    partial->draw();
    EXPECT_FALSE(partial->composing());
    EXPECT_FALSE(partial->lastDrawWhole()) << "the view drawn whole after the bands";
    std::vector<Uint32> got = readPixels(renderer, width, height);
    EXPECT_EQ(compare(got, composed, width, height).wrong, 0) << "not the frame composed";
    SDL_RenderPresent(renderer);
    EXPECT_TRUE(partial->changed());
    frame("the next frame: what moved", false);
}

// A picture in the kept commands that the frames drawn meanwhile no longer show is not destroyed before
// its band is drawn, however small the art cache's budget (which lets go of everything not drawn in the
// last two frames).
TEST_P(SpreadEntry, APictureNoLongerShownLivesUntilItsBandIsDrawn) {
    partial->art().setByteBudget(1);
    enterSecond(6);
    band("band 0");
    // From the next frame on the lowest picture is another: the ring's texture is the art cache's to
    // drop, and only the last band draws it.
    bottom->get<eng::SpriteRenderer>()->sprite.image = "blue";
    middle->get<eng::SpriteRenderer>()->sprite.image = "red";
    for (int b = 1; b < 6; ++b) band("band " + std::to_string(b));
    ASSERT_TRUE(partial->composing());
    frame("the composed frame, with the pictures changed since");
    EXPECT_FALSE(partial->composing());
    for (int i = 0; i < 6; ++i) frame("later frame " + std::to_string(i));
}

// A 600 x 400 window over an art folder whose scene entries are composed in three bands, and one frame
// of it a 60th of a second long (true when it was presented).
struct SpreadWindow {
    static constexpr int kBands = 3;
    eng::sdl::Window window;
    SpreadWindow(const std::string& artDir, bool backgroundArt)
        : window(sdltest::windowConfig(artDir, 600, 400, backgroundArt)) {
        if (window.ok()) window.scene().spreadSceneEntries(true, 600 * 400 / kBands);
    }
    bool frame(eng::Engine& engine) {
        window.setNextFrameTime(1.0 / 60.0);
        EXPECT_TRUE(window.frame(engine));
        return window.lastFrameParts().presented;
    }
};

// In a window: from a new scene's load nothing is presented until its first frame is whole, and what is
// then presented is what a whole redraw of that frame shows.
TEST(SpreadEntryWindow, NothingIsPresentedUntilTheNewScenesFrameIsWhole) {
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    sdltest::ArtDir art;
    art.write("sky.svg", sdltest::solidSvg("#a0d8ff"));
    art.write("halves.svg", sdltest::halvesSvg("#ff8000", "#0080ff"));
    art.write("ring.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><circle cx=\"50\" "
              "cy=\"50\" r=\"40\" fill=\"#20c040\" stroke=\"#603090\" stroke-width=\"8\"/></svg>");
    eng::Engine engine;
    engine.registerScene("first", [](eng::Engine& e) {
        e.world().create("sky").add<eng::SpriteRenderer>(eng::Sprite{"sky", {15, 10}}, -10);
    });
    engine.registerScene("second", [](eng::Engine& e) {
        e.world().create("ground").add<eng::SpriteRenderer>(eng::Sprite{"halves", {15, 10}}, -10);
        for (int i = 0; i < 4; ++i) {
            auto& ring = e.world().create("ring");
            ring.setLocalPosition(
                {-4.5f + 3.0f * static_cast<float>(i), 3.0f - 2.0f * static_cast<float>(i), 0});
            ring.add<eng::SpriteRenderer>(eng::Sprite{"ring", {2.5f, 2.5f}}, i);
        }
    });
    {
        SpreadWindow spread(art.art(), false);
        ASSERT_TRUE(spread.window.ok());
        eng::sdl::Window& window = spread.window;
        constexpr int kBands = SpreadWindow::kBands;
        auto frame = [&] { return spread.frame(engine); };
        engine.loadSceneNow("first");
        for (int i = 0; i < 4; ++i) frame();
        engine.loadScene("second");
        // The frame of the load (its scripts not started: held), a band a frame, then the whole frame,
        // presented.
        std::vector<bool> presented;
        for (int i = 0; i < 1 + kBands + 1; ++i) presented.push_back(frame());
        EXPECT_EQ(presented, (std::vector<bool>{false, false, false, false, true}));
        SDL_Renderer* r = window.scene().renderer();
        std::vector<Uint32> got = readPixels(r, 600, 400);
        eng::sdl::Offscreen whole(600, 400, art.art());
        ASSERT_TRUE(whole.ok());
        whole.render(engine);
        std::vector<Uint32> want = readPixels(whole.scene().renderer(), 600, 400);
        ASSERT_EQ(got.size(), want.size());
        EXPECT_EQ(compare(got, want, 600, 400).wrong, 0);
        EXPECT_FALSE(frame()) << "an unchanged frame after it";
    }
    platform::Log::capture(false);
}

// A picture shown while a new scene's first frame is composed and still being made when the last band
// is drawn: the frame waits for it, as an entry frame with a picture missing does, instead of showing
// the scene without it.
TEST(SpreadEntryWindow, AFrameEndingACompositionWaitsForAPictureStillBeingMade) {
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    sdltest::ArtDir art;
    art.write("sky.svg", sdltest::solidSvg("#a0d8ff"));
    // Many shapes at the size of the view: rasterised in the background for a while.
    std::string busy = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 200\">";
    for (int i = 0; i < 3000; ++i)
        busy += "<circle cx=\"" + std::to_string(i % 300) + "\" cy=\"" + std::to_string((i * 7) % 200) +
                "\" r=\"9\" fill=\"#" + (i % 2 ? std::string("c04020") : std::string("2040c0")) + "\"/>";
    busy += "</svg>";
    art.write("busy.svg", busy);
    eng::Engine engine;
    engine.registerScene("first", [](eng::Engine& e) {
        e.world().create("sky").add<eng::SpriteRenderer>(eng::Sprite{"sky", {15, 10}}, -10);
    });
    engine.registerScene("second", [](eng::Engine& e) {
        // Its ground is the picture the first scene showed (made already): the entry is composed at once.
        auto& ground = e.world().create("ground");
        ground.setLocalPosition({1, 0, 0});
        ground.add<eng::SpriteRenderer>(eng::Sprite{"sky", {15, 10}}, -10);
        auto& late = e.world().create("late");
        late.add<eng::SpriteRenderer>(eng::Sprite{"busy", {15, 10}}, 5);
        late.SetActive(false);
    });
    {
        SpreadWindow spread(art.art(), true);
        ASSERT_TRUE(spread.window.ok());
        eng::sdl::Window& window = spread.window;
        auto frame = [&] { return spread.frame(engine); };
        engine.loadSceneNow("first");
        for (int i = 0;
             i < 2000 && (frame(), window.scene().missingArt() > 0 || window.stats().presented == 0); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.loadScene("second");
        for (int i = 0; i < 2000 && !window.scene().composing(); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(window.scene().composing());
        engine.world().findIncludingInactive("late")->SetActive(true);
        bool shownWithoutIt = false;
        for (int i = 0; i < 2000; ++i) {
            const bool presented = frame();
            if (presented && window.scene().missingArt() > 0) shownWithoutIt = true;
            if (presented) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(shownWithoutIt) << "the new scene was presented with a picture still being made";
    }
    platform::Log::capture(false);
}

INSTANTIATE_TEST_SUITE_P(Output, SpreadEntry, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "Kept" : "Undefined";
                         });

INSTANTIATE_TEST_SUITE_P(Output, PartialRedraw, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "Kept" : "Undefined";
                         });

// Damage rectangles: a turned rectangle's bounds hold all its corners, either way round.
TEST(CommandBounds, HoldTheTurnedRectangle) {
    DrawCommand c;
    c.texture = reinterpret_cast<SDL_Texture*>(0x1000);
    c.dst = {100, 100, 200, 20};
    SDL_Rect flat = eng::sdl::commandBounds(c);
    EXPECT_LE(flat.x, 99);
    EXPECT_GE(flat.x + flat.w, 301);
    c.angle = 90;
    SDL_Rect upright = eng::sdl::commandBounds(c);
    // Turned about its centre (200, 110): 20 wide, 200 high.
    EXPECT_LE(upright.y, 10 - 1);
    EXPECT_GE(upright.y + upright.h, 210 + 1);
    EXPECT_LE(upright.x, 190 - 1);
    EXPECT_GE(upright.x + upright.w, 210 + 1);
    EXPECT_LT(upright.w, 40);
    // About a pivot at its left end: it swings down (or up) from there.
    c.hasPivot = true;
    c.pivot = {0, 10};
    SDL_Rect swung = eng::sdl::commandBounds(c);
    EXPECT_LE(swung.y, 110 - 200);
    EXPECT_GE(swung.y + swung.h, 110 + 200);
}

}  // namespace
