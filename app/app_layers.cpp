#include "app/app_layers.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/ad_overlay.hpp"
#include "engine/backend/sdl/text.hpp"
#include "game/flow/LoadingScene.hpp"

namespace app {

namespace {

SDL_Color sdlColour(eng::Color c) {
    auto b = [](float v) { return static_cast<Uint8>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

SDL_FRect rect(const OverlayBox& b) {
    return {b.x, b.y, b.w, b.h};
}

void drawItems(const eng::sdl::OverlayContext& ctx, const std::vector<AdOverlayItem>& items) {
    SDL_Renderer* r = ctx.renderer;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (const AdOverlayItem& it : items) {
        SDL_Color f = sdlColour(it.fill);
        SDL_Color e = sdlColour(it.border);
        SDL_FRect box = rect(it.box);
        SDL_SetRenderDrawColor(r, f.r, f.g, f.b, f.a);
        SDL_RenderFillRectF(r, &box);
        SDL_SetRenderDrawColor(r, e.r, e.g, e.b, e.a);
        for (int i = 0; i < 3; ++i) {
            SDL_FRect frame{box.x + static_cast<float>(i), box.y + static_cast<float>(i), box.w - 2.0f * i,
                            box.h - 2.0f * i};
            SDL_RenderDrawRectF(r, &frame);
        }
        if (ctx.text && it.labelPx > 0) {
            // Laid out by fitLabels to fit its box; the text is drawn centred on its y.
            const OverlayBox& l = it.labelBox;
            ctx.text->draw(it.labelText, l.x + l.w * 0.5f, l.y + l.h * 0.5f, it.labelPx, {40, 30, 50, 255},
                           eng::sdl::TextRenderer::Align::Center);
        }
        if (!it.closeBox.empty()) {
            SDL_FRect c = rect(it.closeBox);
            SDL_SetRenderDrawColor(r, 60, 50, 70, 230);
            SDL_RenderFillRectF(r, &c);
            if (ctx.text) {
                // The text is drawn centred on its y: the glyph's line sits in the middle of the box.
                const OverlayBox& g = it.closeGlyph;
                ctx.text->draw(it.closeLabel, g.x + g.w * 0.5f, g.y + g.h * 0.5f,
                               static_cast<int>(it.closeGlyphPx), {255, 255, 255, 255},
                               eng::sdl::TextRenderer::Align::Center);
            }
        }
    }
}

// The ads' labels fitted at the sizes the window draws them at (per point of the screen), guessed from
// the text renderer's reference size.
void fitAdLabels(std::vector<AdOverlayItem>& items, const eng::sdl::OverlayContext& ctx,
                 const MeasureText& measure) {
    fitLabels(items, measure, 28.0f * ctx.pixelDensity, 36.0f * ctx.pixelDensity,
              eng::sdl::TextRenderer::kReferencePx);
}

}  // namespace

void installAppLayers(eng::Engine&, eng::sdl::SceneRenderer& renderer, eng::sdl::EventTranslator* events,
                      AdRuntime* ads) {
    if (!ads) return;
    // The last items drawn, so the pointer filter hit-tests exactly what the player sees.
    auto items = std::make_shared<std::vector<AdOverlayItem>>();
    // What the networks show. The signature reads their fingerprint every frame (no list is built); the
    // list is read again, and the items laid out again, only when it or the view changes, both in place
    // (an ad coming or going allocates nothing unless more show than ever did).
    struct Layout {
        std::vector<platform::adnet::sim::ShowingAd> showing;
        std::uint64_t fingerprint = 0;
        bool read = false;  // `showing` holds what `fingerprint` stands for
        bool laidOut = false;
        OverlayBox view{};
    };
    auto layout = std::make_shared<Layout>();
    constexpr std::size_t kAtOnce = 3;  // a banner under a full-screen ad, and one more
    platform::adnet::sim::makeShownRoom(layout->showing, kAtOnce);
    makeAdOverlayRoom(*items, kAtOnce);
    auto signature = [ads, layout]() -> std::uint64_t {
        const std::uint64_t fingerprint = ads->sims().shownFingerprint();
        if (!layout->read || fingerprint != layout->fingerprint) {
            ads->sims().showingInto(layout->showing);
            layout->fingerprint = fingerprint;
            layout->read = true;
            layout->laidOut = false;
        }
        return fingerprint;
    };
    auto layOut = [items, layout](const eng::sdl::OverlayContext& ctx) {
        OverlayBox view{static_cast<float>(ctx.viewport.x), static_cast<float>(ctx.viewport.y),
                        static_cast<float>(ctx.viewport.w), static_cast<float>(ctx.viewport.h)};
        const bool sameView = layout->view.x == view.x && layout->view.y == view.y &&
                              layout->view.w == view.w && layout->view.h == view.h;
        if (!layout->laidOut || !sameView) {
            adOverlayInto(layout->showing, view, *items);
            if (ctx.text)
                fitAdLabels(*items, ctx,
                            [&ctx](const std::string& t, int px) { return ctx.text->measure(t, px); });
            layout->view = view;
            layout->laidOut = true;
        }
    };
    // Where the ads draw: their boxes (labels and close controls lie inside them), so that a banner
    // coming or going redraws its own rectangle, not the whole frame.
    auto area = [items, layOut](const eng::sdl::OverlayContext& ctx, SDL_Rect& at) {
        layOut(ctx);
        bool any = false;
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        for (const AdOverlayItem& it : *items) {
            if (it.box.empty()) continue;
            x0 = any ? std::min(x0, it.box.x) : it.box.x;
            y0 = any ? std::min(y0, it.box.y) : it.box.y;
            x1 = any ? std::max(x1, it.box.x + it.box.w) : it.box.x + it.box.w;
            y1 = any ? std::max(y1, it.box.y + it.box.h) : it.box.y + it.box.h;
            any = true;
        }
        if (!any) return false;
        // Rounded outwards, and a pixel more for the rasteriser's rounding, but not past the view the ads
        // are laid out in (a banner sits against its edge).
        const int left = static_cast<int>(std::floor(x0)) - 1;
        const int top = static_cast<int>(std::floor(y0)) - 1;
        at = {left, top, static_cast<int>(std::ceil(x1)) + 1 - left,
              static_cast<int>(std::ceil(y1)) + 1 - top};
        const SDL_Rect& v = ctx.viewport;
        SDL_Rect inView{};
        if (x0 >= v.x && y0 >= v.y && x1 <= v.x + v.w && y1 <= v.y + v.h &&
            SDL_IntersectRect(&at, &v, &inView))
            at = inView;
        return true;
    };
    // Ahead of the first ad: every kind the networks show laid out in this view, the fonts of the sizes
    // their labels take kept open with their glyphs loaded, so the frame a banner comes in lays its label
    // out in a few measures of glyphs already loaded (at a new size, 0.8 ms).
    auto warm = [](const eng::sdl::OverlayContext& ctx) {
        if (!ctx.text) return;
        namespace sim = platform::adnet::sim;
        std::vector<sim::ShowingAd> every;
        for (sim::NetworkId n : {sim::NetworkId::First, sim::NetworkId::Second, sim::NetworkId::Video}) {
            sim::ShowingAd ad;
            ad.network = n;
            ad.kind = sim::AdKind::Banner;
            ad.position = sim::ScreenPosition::Top;
            ad.size = {320, 50, false};
            every.push_back(ad);
            ad.size = {0, 50, true};
            every.push_back(ad);
            ad.position = sim::ScreenPosition::FullScreen;
            ad.size = {};
            for (sim::AdKind kind :
                 {sim::AdKind::Interstitial, sim::AdKind::RewardedVideo, sim::AdKind::Video}) {
                ad.kind = kind;
                every.push_back(ad);
            }
        }
        OverlayBox view{static_cast<float>(ctx.viewport.x), static_cast<float>(ctx.viewport.y),
                        static_cast<float>(ctx.viewport.w), static_cast<float>(ctx.viewport.h)};
        std::vector<AdOverlayItem> laidOut = adOverlay(every, view);
        fitAdLabels(laidOut, ctx, [&ctx](const std::string& t, int px) {
            ctx.text->keepFontForGood(px);
            return ctx.text->measure(t, px);
        });
        for (const AdOverlayItem& it : laidOut) {
            if (it.closeLabel.empty()) continue;
            ctx.text->keepFontForGood(static_cast<int>(it.closeGlyphPx));
            ctx.text->measure(it.closeLabel, static_cast<int>(it.closeGlyphPx));
        }
    };
    renderer.addOverlay(
        [items, layOut](const eng::sdl::OverlayContext& ctx) {
            layOut(ctx);
            drawItems(ctx, *items);
        },
        signature, area, warm);
    if (!events) return;
    events->addPointerFilter([ads, items](const eng::PointerEvent& e) {
        if (!coversView(*items)) return false;  // banners leave the game playable around them
        if (e.kind == eng::PointerEvent::Kind::Down)
            if (auto hit = closeHit(*items, e.screen.x, e.screen.y)) ads->sims().close(*hit);
        return true;  // a full-screen ad takes every touch
    });
}

void installArtPrefetch(eng::Engine& engine, eng::sdl::SceneRenderer& renderer) {
    // The loading screen's next scene is asked for once the loading screen has shown for a while: building
    // that scene aside, reading its art files and making its pictures (worker threads that share the
    // cores with the GL driver, textures made on the main thread) then happen in the bar's later
    // seconds, not in the frames that open the loading screen. The bar runs 3.3 s; the art needs a
    // second or two at most.
    // It waits for the loading screen's trims too (the art cache's two frames in, the heap's 33), so
    // that the art of the scene before is gone before the next one's comes; its background alone waits
    // for this ask where it is big, to be filled with the next scene's.
    constexpr double kLoadingScreenEntry = 0.65;
    struct Next {
        std::string scene;
        double wait = -1.0;  // seconds until `scene` is asked for; below 0: nothing to ask
    };
    auto next = std::make_shared<Next>();
    engine.onSceneLoaded([&engine, &renderer, next](const std::string& scene) {
        if (scene == "LoadingScene") {
            next->scene = LoadingScene::sceneFor(LoadingScene::SceneNumber);
            next->wait = kLoadingScreenEntry;
        } else {
            // Every other scene leads to the loading screen, whose few pictures are mostly cached.
            next->wait = -1.0;
            renderer.prefetchScene(engine, "LoadingScene");
        }
    });
    engine.addFrameHook([&engine, &renderer, next](double dt) {
        if (next->wait < 0.0) return;
        next->wait -= dt;
        if (next->wait > 0.0) return;
        next->wait = -1.0;
        renderer.prefetchScene(engine, next->scene);
    });
}

}  // namespace app
