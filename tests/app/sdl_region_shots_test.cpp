// Screenshots of real scenes, drawn offscreen with the game's art as the window draws them, checked by
// region: which colours a part of the picture holds, or whether it looks the same as with an object
// hidden. Not exact pixels: the art may change its details, the faults these catch would not come back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_layers.hpp"
#include "app/game_setup.hpp"
#include "engine/backend/headless/headless.hpp"
#include "engine/backend/sdl/offscreen.hpp"
#include "engine/backend/sdl/turn_hint.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/input/Drag.hpp"
#include "platform/device/log.hpp"
#include "tests/app/sdl_test_support.hpp"

namespace {

using sdltest::Rgb;

bool nearColour(SDL_Color c, Rgb want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

Rgb rgbOf(SDL_Color c) {
    return {c.r, c.g, c.b};
}

// The machine's teal body, the dark text of the test ads' labels.
constexpr Rgb kMachineTeal{127, 209, 199};
constexpr Rgb kLabelInk{40, 30, 50};

struct RegionShot : ::testing::Test {
    std::unique_ptr<app::GameSetup> game;
    std::unique_ptr<eng::sdl::Offscreen> shot;
    std::unique_ptr<eng::Headless> h;

    void SetUp() override {
        sdltest::useDummyDrivers();
        platform::Log::capture(true);
        GameManager::resetForTests();
        LoadingScene::SceneNumber = 0;
    }
    void TearDown() override {
        h.reset();
        shot.reset();
        game.reset();
        platform::Log::capture(false);
    }

    eng::Engine& engine() { return game->engine(); }

    // The game opened at `scene`, drawn at `w` x `h` pixels with the app's layers (the test ads).
    void open(const std::string& scene, int w, int hgt) {
        app::Options o;
        o.scene = scene;
        o.width = w;
        o.height = hgt;
        game = std::make_unique<app::GameSetup>(o, app::GameSetup::Store::Memory);
        ASSERT_TRUE(game->ok());
        shot = std::make_unique<eng::sdl::Offscreen>(w, hgt);
        ASSERT_TRUE(shot->ok());
        app::installAppLayers(engine(), shot->scene(), nullptr, &game->ads());
        engine().camera().screenSize = {static_cast<float>(w), static_cast<float>(hgt)};
        game->start();
        h = std::make_unique<eng::Headless>(engine());
        h->frames(1);
    }
    // Another size of output for the same game, as when the device is turned.
    void resize(int w, int hgt) {
        shot = std::make_unique<eng::sdl::Offscreen>(w, hgt);
        ASSERT_TRUE(shot->ok());
        app::installAppLayers(engine(), shot->scene(), nullptr, &game->ads());
    }
    void render() { shot->render(engine()); }

    eng::GameObject* find(const std::string& name) { return engine().world().find(name); }

    // The pixel rectangle of a world rectangle on the 1.5 view centred in the output.
    SDL_Rect pixels(float minX, float minY, float maxX, float maxY) const {
        const float w = static_cast<float>(shot->width()), hgt = static_cast<float>(shot->height());
        const float k = std::min(w / 15.0f, hgt / 10.0f);
        const float x0 = w * 0.5f + minX * k, x1 = w * 0.5f + maxX * k;
        const float y0 = hgt * 0.5f - maxY * k, y1 = hgt * 0.5f - minY * k;
        return {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
    }
    SDL_Rect view() const { return pixels(-7.5f, -5.0f, 7.5f, 5.0f); }

    int count(const SDL_Rect& r, const std::function<bool(SDL_Color)>& want) const {
        int n = 0;
        for (int y = std::max(0, r.y); y < std::min(shot->height(), r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(shot->width(), r.x + r.w); ++x)
                if (want(shot->pixel(x, y))) ++n;
        return n;
    }
    int countNear(const SDL_Rect& r, Rgb colour, int tolerance = 10) const {
        return count(r, [&](SDL_Color c) { return nearColour(c, colour, tolerance); });
    }
    // Mean colours of a grid of cells over a region, to compare two pictures of it.
    std::vector<Rgb> cellMeans(const SDL_Rect& r, int cols, int rows) const {
        std::vector<Rgb> out;
        for (int cy = 0; cy < rows; ++cy)
            for (int cx = 0; cx < cols; ++cx) {
                const int x0 = r.x + r.w * cx / cols, x1 = r.x + r.w * (cx + 1) / cols;
                const int y0 = r.y + r.h * cy / rows, y1 = r.y + r.h * (cy + 1) / rows;
                long sr = 0, sg = 0, sb = 0, n = 0;
                for (int y = y0; y < y1; y += 2)
                    for (int x = x0; x < x1; x += 2) {
                        SDL_Color c = shot->pixel(x, y);
                        sr += c.r, sg += c.g, sb += c.b, ++n;
                    }
                n = std::max(n, 1L);
                out.push_back({static_cast<int>(sr / n), static_cast<int>(sg / n), static_cast<int>(sb / n)});
            }
        return out;
    }
    static int largestDifference(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        int most = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            most = std::max(
                {most, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
        return most;
    }
};

// ---------------------------------------------------------------- stitching

// Sewn, the machine is lifted out of the view: nothing of it, not a strip of its base, stays under the
// top edge.
TEST_F(RegionShot, StitchingLeavesNoStripOfTheMachineAtTheTop) {
    open("7stichingDress", 1200, 800);
    render();
    const SDL_Rect machine = pixels(0.0f, -1.0f, 6.5f, 3.5f);
    ASSERT_GT(countNear(machine, kMachineTeal), 5000) << "the machine's teal is what the check looks for";

    // Sew every stitch: the dress held, each dot brought onto the stitching point in turn.
    eng::GameObject* dress = find("Dress (" + std::to_string(GameManager::Instance().Dress) + ")");
    ASSERT_NE(dress, nullptr);
    eng::GameObject* point = find("stitchingPoint");
    point->get<eng::BoxCollider>()->size = {0.01f, 0.01f};
    std::vector<eng::GameObject*> dots;
    for (eng::GameObject* c : dress->children())
        if (c->tag == "dots") dots.push_back(c);
    h->press({dress->position().x, dress->position().y});
    for (eng::GameObject* dot : dots) {
        if (!dress->get<Drag>()) break;
        const eng::Vec3 target = point->position() - (dot->position() - dress->position());
        const eng::Vec3 now = dress->position();
        const eng::Vec2 at = h->pointer();
        h->moveTo({at.x + target.x - now.x, at.y + target.y - now.y});
        h->frames(1);
    }
    ASSERT_EQ(dress->get<Drag>(), nullptr) << "the stage did not end";
    h->release();
    h->run(4.0);
    render();
    const SDL_Rect top = pixels(-7.5f, 4.2f, 7.5f, 5.0f);
    EXPECT_EQ(countNear(top, kMachineTeal, 24), 0);
    EXPECT_EQ(countNear(machine, kMachineTeal), 0) << "the machine has gone";
}

// ---------------------------------------------------------------- final showcase

// At the end the customer has walked behind the dressing screen with her dress: the right of the stage
// looks exactly as it does without her.
TEST_F(RegionShot, TheShowcaseCustomerLeavesNothingOfHerselfInView) {
    open("8button", 1200, 800);
    LoadingScene::SceneNumber = 8;
    ASSERT_TRUE(h->tapButton("textureButton"));
    ASSERT_TRUE(h->tapButton("buttonButton"));
    for (const char* name : {"needle1", "needle2", "needle3"}) {
        eng::GameObject* n = find(name);
        ASSERT_NE(n, nullptr) << name;
        eng::Rect r = n->get<eng::BoxCollider>()->worldBounds();
        h->press({(r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f});
        ASSERT_TRUE(h->runUntil([n] { return !n->activeSelf(); }, 10.0)) << name;
        h->release();
    }
    h->run(3.0);
    ASSERT_TRUE(h->tapButton("nextButton"));
    ASSERT_TRUE(h->runUntil([this] { return engine().activeScene() == "LastScene"; }, 30.0));
    h->frames(2);

    eng::GameObject* figure = find("character (" + std::to_string(GameManager::Instance().character) + ")");
    ASSERT_NE(figure, nullptr);
    // The same frame drawn with her and without her (and the dress she holds, hung under her).
    auto difference = [&](const SDL_Rect& region) {
        render();
        const std::vector<Rgb> with = cellMeans(region, 15, 10);
        figure->SetActive(false);
        render();
        figure->SetActive(true);
        return largestDifference(with, cellMeans(region, 15, 10));
    };
    const SDL_Rect standing = pixels(1.4f, -4.0f, 4.4f, 2.0f);
    EXPECT_GT(difference(standing), 20) << "where she stands, the comparison sees her";

    eng::GameObject* dress = find("5");
    eng::Rect r = dress->get<eng::BoxCollider>()->worldBounds();
    h->press({(r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f});
    h->dragTo({figure->position().x, figure->position().y}, 0.6);
    h->release();
    ASSERT_EQ(dress->parent(), figure);
    h->run(6.0);
    ASSERT_NEAR(figure->position().x, 6.66f, 1e-3);
    EXPECT_LE(difference(view()), 1) << "something of her or of the dress is still in view";
}

// ---------------------------------------------------------------- test banner

// The test banner's label lies inside the banner, on a tablet's 4:3 screen (the view letterboxed with
// bars above and below) and on a phone held upright: none of its ink above the view or beside the box.
TEST_F(RegionShot, TheTestBannerLabelStaysInsideTheBanner) {
    for (auto [w, hgt] : {std::pair{1024, 768}, std::pair{768, 1024}, std::pair{1200, 800}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << hgt);
        open("0MainScene", w, hgt);
        ASSERT_TRUE(h->runUntil([this] { return !game->ads().sims().showing().empty(); }, 10.0));
        h->frames(2);
        render();
        const SDL_Rect v = view();
        // 320 x 50 points at the top left, of the view's 375 points.
        const float ppp = static_cast<float>(v.h) / 375.0f;
        const SDL_Rect box{v.x, v.y, static_cast<int>(320 * ppp), static_cast<int>(50 * ppp)};
        ASSERT_TRUE(sdltest::near(shot->pixel(box.x + 6, box.y + box.h / 2), {255, 199, 64}, 30))
            << "a first network banner at the top left";
        EXPECT_GT(countNear(box, kLabelInk, 8), 100) << "the label is drawn";
        // The rows just above the view (in portrait the bar above holds the turn picture, higher up).
        const SDL_Rect above{0, v.y - 12, w, 12};
        EXPECT_EQ(countNear(above, kLabelInk, 8), 0) << "ink over the bar above the view";
        const SDL_Rect beside{box.x + box.w, box.y, 16, box.h};
        EXPECT_EQ(countNear(beside, kLabelInk, 8), 0) << "ink past the banner's right edge";
        h.reset();
        shot.reset();
        game.reset();
        GameManager::resetForTests();
    }
}

// Warmed up as the window does after its first present, the app's layers have the fonts of every size
// the first banner's label is measured and drawn at open already: laying it out in the frame it comes
// opens none (a size opened and its glyphs loaded the first time cost 0.8 ms in that frame).
TEST_F(RegionShot, TheFirstBannerFindsTheFontsOfItsLabelOpen) {
    for (auto [w, hgt] : {std::pair{1200, 800}, std::pair{2560, 1440}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << hgt);
        open("0MainScene", w, hgt);
        render();
        eng::sdl::TextRenderer& text = shot->scene().text();
        text.warmUp();
        shot->scene().warmUpOverlays();
        const std::size_t fonts = text.openFonts();
        ASSERT_TRUE(h->runUntil([this] { return !game->ads().sims().showing().empty(); }, 10.0));
        render();
        const SDL_Rect v = view();
        const float ppp = static_cast<float>(v.h) / 375.0f;
        const SDL_Rect box{v.x, v.y, static_cast<int>(320 * ppp), static_cast<int>(50 * ppp)};
        EXPECT_GT(countNear(box, kLabelInk, 8), 100) << "the label is drawn";
        EXPECT_EQ(text.openFonts(), fonts) << "the label opened a font the warm-up did not";
        h.reset();
        shot.reset();
        game.reset();
        GameManager::resetForTests();
    }
}

// ---------------------------------------------------------------- portrait

// Held upright, the bar above the thin strip of the game shows the turn-the-device picture; turned, the
// bars are plain again.
TEST_F(RegionShot, APortraitScreenShowsTheTurnPictureUntilTurned) {
    open("4cuttingClothes", 768, 1024);
    render();
    const SDL_Rect bar{0, 0, 768, view().y};
    ASSERT_GT(bar.h, 200);
    const SDL_Rect at = eng::sdl::TurnHint::placement(768, 1024, view());
    ASSERT_GT(at.w, 0);
    EXPECT_GT(countNear(at, rgbOf(eng::sdl::TurnHint::kArrow), 16), at.w * at.h / 40) << "the arrow";
    EXPECT_GT(countNear(at, rgbOf(eng::sdl::TurnHint::kScreen), 16), at.w * at.h / 20)
        << "the phones' screens";
    const SDL_Rect below{0, view().y + view().h, 768, 1024 - view().y - view().h};
    EXPECT_EQ(countNear(below, sdltest::rgb(eng::sdl::kLetterboxColor), 2), below.w * below.h)
        << "the bar below stays plain";

    for (auto [w, hgt] : {std::pair{1024, 768}, std::pair{1200, 540}}) {
        SCOPED_TRACE(testing::Message() << "turned to " << w << "x" << hgt);
        resize(w, hgt);
        h->frames(1);
        render();
        const SDL_Rect v = view();
        const Rgb bars = sdltest::rgb(eng::sdl::kLetterboxColor);
        const SDL_Rect first = v.y > 0 ? SDL_Rect{0, 0, w, v.y} : SDL_Rect{0, 0, v.x, hgt};
        ASSERT_GT(first.w * first.h, 0);
        EXPECT_EQ(countNear(first, bars, 2), first.w * first.h);
    }
}

// ---------------------------------------------------------------- the menu's notice, dialogs and offer

// The welcome notice's words stay inside its panel at every size: drawn with and without them, all that
// lies outside the panel's inner edge looks the same.
TEST_F(RegionShot, TheWelcomeNoticeTextStaysInsideItsPanel) {
    for (auto [w, hgt] :
         {std::pair{1200, 800}, std::pair{1024, 768}, std::pair{768, 1024}, std::pair{1600, 720}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << hgt);
        open("0MainScene", w, hgt);
        h->run(1.5);
        std::vector<eng::GameObject*> lines;
        for (eng::GameObject* o : engine().world().objects())
            if (o->name == "noticeText" && o->activeInHierarchy()) lines.push_back(o);
        ASSERT_GE(lines.size(), 3u);
        // The panel (9.6 x 6 at y 0.2) is drawn with a border 0.53 wide.
        const SDL_Rect bands[] = {pixels(-7.5f, 2.67f, 7.5f, 5.0f), pixels(-7.5f, -5.0f, 7.5f, -2.27f),
                                  pixels(-7.5f, -2.27f, -4.27f, 2.67f), pixels(4.27f, -2.27f, 7.5f, 2.67f)};
        auto picture = [&] {
            render();
            std::vector<Rgb> all;
            for (const SDL_Rect& b : bands) {
                std::vector<Rgb> cells = cellMeans(b, 24, 4);
                all.insert(all.end(), cells.begin(), cells.end());
            }
            return all;
        };
        const std::vector<Rgb> with = picture();
        for (eng::GameObject* l : lines) l->SetActive(false);
        EXPECT_LE(largestDifference(with, picture()), 1) << "a line of the notice runs past its panel";
        for (eng::GameObject* l : lines) l->SetActive(true);
        h.reset();
        shot.reset();
        game.reset();
        GameManager::resetForTests();
    }
}

// Pictures a child tells apart: the policy link is not the accept button's green tick, the exit dialog's
// "leave" is not a green tick (a door, grey-blue), the offer's play button is not the game's green Play
// (a screen, purple).
TEST_F(RegionShot, TheMenuButtonsThatLeaveOrDifferDoNotLookLikeOk) {
    constexpr Rgb kTickGreen{67, 193, 90};
    open("0MainScene", 1200, 800);
    h->run(1.5);
    render();
    const SDL_Rect accept = pixels(1.6f - 0.7f, -1.8f - 0.7f, 1.6f + 0.7f, -1.8f + 0.7f);
    const SDL_Rect link = pixels(-1.6f - 0.7f, -1.8f - 0.7f, -1.6f + 0.7f, -1.8f + 0.7f);
    ASSERT_GT(countNear(accept, kTickGreen, 12), 400) << "the accept button is the green one";
    EXPECT_EQ(countNear(link, kTickGreen, 12), 0) << "the policy link looks like the accept button";
    EXPECT_GT(countNear(link, {38, 166, 154}, 12), 400) << "the policy link's teal shield";

    // The exit dialog, opened by the back key over the notice.
    h->holdBack(true);
    h->frames(3);
    h->holdBack(false);
    h->run(1.0);
    render();
    const SDL_Rect leave = pixels(-1.7f - 1.2f, 0.3f - 0.65f, -1.7f + 1.2f, 0.3f + 0.65f);
    EXPECT_EQ(countNear(leave, kTickGreen, 12), 0) << "leaving looks like OK";
    EXPECT_GT(countNear(leave, {143, 164, 194}, 12), 400) << "the grey-blue door";
    ASSERT_TRUE(h->tapButton("NoButton"));
    h->run(1.0);

    // The offer: the notice accepted, the video badge tapped once a video is there.
    ASSERT_TRUE(h->tapButton("acceptButton"));
    h->run(0.5);
    eng::GameObject* badge = find("rewardedVideoButton");
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(h->runUntil([badge] { return badge->get<eng::UIButton>()->interactable; }, 20.0));
    ASSERT_TRUE(h->tapButton("rewardedVideoButton"));
    h->run(1.0);
    render();
    const SDL_Rect play = pixels(-0.75f, -1.35f - 0.75f, 0.75f, -1.35f + 0.75f);
    EXPECT_EQ(countNear(play, kTickGreen, 12), 0) << "the offer's play looks like the game's Play";
    EXPECT_GT(countNear(play, {156, 106, 214}, 12), 300) << "the purple screen";
}

// The texture button shows the flower it sews: its picture holds the flower's pink, and so does the
// texture on the dress once it is tapped.
TEST_F(RegionShot, TheTextureButtonShowsTheFlowerItSews) {
    constexpr Rgb kFlowerPink{255, 128, 171};
    open("8button", 1200, 800);
    h->run(1.0);
    render();
    const SDL_Rect button = pixels(6.2f - 0.75f, 0.8f - 0.75f, 6.2f + 0.75f, 0.8f + 0.75f);
    EXPECT_GT(countNear(button, kFlowerPink, 12), 150);
    const SDL_Rect onDress = pixels(-0.55f - 0.55f, -2.05f - 0.55f, -0.55f + 0.55f, -2.05f + 0.55f);
    const int before = countNear(onDress, kFlowerPink, 12);
    ASSERT_TRUE(h->tapButton("textureButton"));
    h->run(1.0);
    render();
    EXPECT_GT(countNear(onDress, kFlowerPink, 12), before + 300) << "the flower on the dress";
}

}  // namespace
