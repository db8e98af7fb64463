#include "engine/backend/sdl/scene_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"

namespace eng::sdl {

namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Color lerpColor(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

bool drawnBefore(const SpriteDraw& a, const SpriteDraw& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first: the nearer one ends on top
    if (a.creation != b.creation) return a.creation < b.creation;
    return a.component < b.component;
}

}  // namespace

SDL_Rect viewportPixels(const Camera& camera) {
    Rect v = camera.viewport();
    int x0 = static_cast<int>(std::lround(v.minX));
    int y0 = static_cast<int>(std::lround(v.minY));
    int x1 = static_cast<int>(std::lround(v.maxX));
    int y1 = static_cast<int>(std::lround(v.maxY));
    return {x0, y0, x1 - x0, y1 - y0};
}

float pixelsPerUnit(const Camera& camera) {
    Rect v = camera.viewport();
    return camera.viewHeight() > 0.0f ? (v.maxY - v.minY) / camera.viewHeight() : 0.0f;
}

std::vector<SpriteDraw> collectSprites(const World& world) {
    std::vector<SpriteDraw> out;
    for (const GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        const auto& comps = o->components();
        for (std::uint32_t k = 0; k < comps.size(); ++k) {
            const Component* c = comps[k].get();
            if (c->destroyed() || !c->enabled()) continue;
            if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c)) {
                if (sr->sprite.empty() || sr->color.a <= 0.0f) continue;
                Vec3 p = o->position();
                Vec3 s = o->lossyScale();
                Vec3 e = o->eulerAngles();
                SpriteDraw d;
                d.image = &sr->sprite.image;
                d.center = {p.x, p.y};
                d.unturned = {sr->sprite.size.x * s.x, sr->sprite.size.y * s.y};
                d.size = {d.unturned.x * std::cos(e.y * kDegToRad), d.unturned.y};
                if (sr->flipX) d.size.x = -d.size.x;
                d.angle = e.z;
                d.color = sr->color;
                d.order = sr->sortingOrder;
                d.z = p.z;
                d.creation = o->creationOrder();
                d.component = k;
                d.object = o;
                out.push_back(d);
            } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c)) {
                const ParticleDef& def = ps->def;
                if (def.sprite.empty()) continue;
                float z = o->position().z;
                for (const Particle& pt : ps->particles()) {
                    float t = pt.life > 0.0f ? std::clamp(pt.age / pt.life, 0.0f, 1.0f) : 1.0f;
                    float scale = lerp(def.startSize, def.endSize, t);
                    SpriteDraw d;
                    d.image = &def.sprite.image;
                    d.center = pt.position;
                    d.size = {def.sprite.size.x * scale, def.sprite.size.y * scale};
                    d.unturned = d.size;
                    d.color = lerpColor(def.startColor, def.endColor, t);
                    if (d.color.a <= 0.0f) continue;
                    d.order = def.sortingOrder;
                    d.z = z;
                    d.creation = o->creationOrder();
                    d.component = k;
                    d.object = o;
                    d.particle = true;
                    out.push_back(d);
                }
            }
        }
    }
    // Stable: particles of one system keep their birth order.
    std::stable_sort(out.begin(), out.end(), drawnBefore);
    return out;
}

std::vector<UiDraw> collectUi(const World& world) {
    std::vector<UiDraw> out;
    for (const GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        const auto& comps = o->components();
        for (std::uint32_t k = 0; k < comps.size(); ++k) {
            const Component* c = comps[k].get();
            if (c->destroyed() || !c->enabled()) continue;
            if (const auto* img = dynamic_cast<const UIImage*>(c)) {
                if (img->sprite.empty() || img->color.a <= 0.0f) continue;
                if (img->filled && img->fillAmount() <= 0.0f) continue;
                out.push_back({c, img->sortingOrder, o->creationOrder(), k});
            } else if (const auto* txt = dynamic_cast<const UIText*>(c)) {
                if (txt->text.empty() || txt->color.a <= 0.0f) continue;
                out.push_back({c, txt->sortingOrder, o->creationOrder(), k});
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const UiDraw& a, const UiDraw& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.creation != b.creation) return a.creation < b.creation;
        return a.component < b.component;
    });
    return out;
}

// ---------------------------------------------------------------- SceneRenderer

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string artDir)
    : renderer_(renderer), art_(renderer, std::move(artDir)), text_(renderer) {}

int SceneRenderer::addOverlay(OverlayDrawer drawer) {
    overlays_.emplace_back(nextOverlay_, std::move(drawer));
    return nextOverlay_++;
}

void SceneRenderer::removeOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& p) { return p.first == id; });
}

OverlayContext SceneRenderer::context(const Camera& camera) const {
    OverlayContext ctx;
    ctx.renderer = renderer_;
    ctx.viewport = viewportPixels(camera);
    ctx.outputWidth = static_cast<int>(camera.screenSize.x);
    ctx.outputHeight = static_cast<int>(camera.screenSize.y);
    ctx.pixelsPerUnit = pixelsPerUnit(camera);
    ctx.pixelDensity = density_;
    ctx.camera = &camera;
    ctx.text = const_cast<TextRenderer*>(&text_);
    return ctx;
}

void SceneRenderer::render(Engine& engine) {
    int ow = 0;
    int oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Camera& cam = engine.camera();
    cam.screenSize = {static_cast<float>(ow), static_cast<float>(oh)};
    art_.beginFrame();
    text_.beginFrame();
    drawn_ = 0;

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect view = viewportPixels(cam);
    SDL_SetRenderDrawColor(renderer_, kViewClearColor.r, kViewClearColor.g, kViewClearColor.b, 255);
    SDL_RenderFillRect(renderer_, &view);
    SDL_RenderSetClipRect(renderer_, &view);

    for (const SpriteDraw& d : collectSprites(engine.world())) drawSprite(cam, d);
    for (const UiDraw& u : collectUi(engine.world())) {
        if (const auto* img = dynamic_cast<const UIImage*>(u.element)) drawImage(cam, *img);
        if (const auto* txt = dynamic_cast<const UIText*>(u.element)) drawText(cam, *txt);
    }

    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!overlays_.empty()) {
        OverlayContext ctx = context(cam);
        // A drawer may remove itself: walk a copy.
        auto drawers = overlays_;
        for (auto& [id, draw] : drawers) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            draw(ctx);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void SceneRenderer::drawSprite(const Camera& cam, const SpriteDraw& d) {
    float ppu = pixelsPerUnit(cam);
    float w = std::fabs(d.size.x) * ppu;
    float h = std::fabs(d.size.y) * ppu;
    if (w < 0.5f || h < 0.5f) return;
    Vec2 c = cam.worldToScreen(d.center);
    // Off the view (with the rotated rectangle's whole reach): skip.
    float reach = 0.5f * std::sqrt(w * w + h * h);
    Rect v = cam.viewport();
    if (c.x + reach < v.minX || c.x - reach > v.maxX || c.y + reach < v.minY || c.y - reach > v.maxY) return;
    ArtLibrary::Picture pic = art_.get(*d.image, std::fabs(d.unturned.x) * ppu, h);
    if (!pic.texture) return;
    SDL_SetTextureColorMod(pic.texture, channel(d.color.r), channel(d.color.g), channel(d.color.b));
    SDL_SetTextureAlphaMod(pic.texture, channel(d.color.a));
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    int flip = (d.size.x < 0.0f ? SDL_FLIP_HORIZONTAL : 0) | (d.size.y < 0.0f ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, pic.texture, nullptr, &dst, -static_cast<double>(d.angle), nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    ++drawn_;
}

void SceneRenderer::drawImage(const Camera& cam, const UIImage& img) {
    const GameObject& o = img.gameObject();
    Vec3 p = o.position();
    Vec3 s = o.lossyScale();
    Vec3 e = o.eulerAngles();
    float ppu = pixelsPerUnit(cam);
    float unturned = img.sprite.size.x * s.x;
    float sx = unturned * std::cos(e.y * kDegToRad);
    float sy = img.sprite.size.y * s.y;
    float w = std::fabs(sx) * ppu;
    float h = std::fabs(sy) * ppu;
    if (w < 0.5f || h < 0.5f) return;
    ArtLibrary::Picture pic = art_.get(img.sprite.image, std::fabs(unturned) * ppu, h);
    if (!pic.texture) return;
    Vec2 c = cam.worldToScreen({p.x, p.y});
    float fill = img.filled ? img.fillAmount() : 1.0f;
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(pic.texture, nullptr, nullptr, &tw, &th);
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tw * fill))), th};
    // The filled part keeps its place in the whole picture: it grows from the left edge, and turns
    // about the centre of the whole picture.
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w * fill, h};
    SDL_FPoint pivot{w * 0.5f, h * 0.5f};
    SDL_SetTextureColorMod(pic.texture, channel(img.color.r), channel(img.color.g), channel(img.color.b));
    SDL_SetTextureAlphaMod(pic.texture, channel(img.color.a));
    int flip = (sx < 0.0f ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0.0f ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, pic.texture, &src, &dst, -static_cast<double>(e.z), &pivot,
                      static_cast<SDL_RendererFlip>(flip));
    ++drawn_;
}

void SceneRenderer::drawText(const Camera& cam, const UIText& txt) {
    const GameObject& o = txt.gameObject();
    Vec3 p = o.position();
    Vec3 s = o.lossyScale();
    Vec3 e = o.eulerAngles();
    float ppu = pixelsPerUnit(cam);
    float em = txt.height * std::fabs(s.y) * ppu;
    if (em < 2.0f) return;
    auto align = txt.align == UIText::Align::Left    ? TextRenderer::Align::Left
                 : txt.align == UIText::Align::Right ? TextRenderer::Align::Right
                                                     : TextRenderer::Align::Center;
    int px = static_cast<int>(std::lround(em));
    Vec2 c = cam.worldToScreen({p.x, p.y});
    TextRenderer::Run run = text_.get(txt.text, px, align);
    // Scale the run so it is exactly `em` high, and by the x/y scale ratio across.
    float k = em / static_cast<float>(px);
    float squash = s.y != 0.0f ? std::fabs(s.x / s.y) * std::fabs(std::cos(e.y * kDegToRad)) : 1.0f;
    if (!run.texture) {
        // No font: a placeholder box of about the text's size.
        auto [mw, mh] = text_.measure(txt.text, px);
        float w = mw * k * squash;
        float h = mh * k;
        float left = align == TextRenderer::Align::Left    ? c.x
                     : align == TextRenderer::Align::Right ? c.x - w
                                                           : c.x - w * 0.5f;
        SDL_FRect box{left, c.y - h * 0.5f, w, h};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 255, 0, 255, 160);
        SDL_RenderFillRectF(renderer_, &box);
        return;
    }
    float w = run.w * k * squash;
    float h = run.h * k;
    float left = align == TextRenderer::Align::Left    ? c.x
                 : align == TextRenderer::Align::Right ? c.x - w
                                                       : c.x - w * 0.5f;
    SDL_FRect dst{left, c.y - h * 0.5f, w, h};
    SDL_FPoint pivot{c.x - left, h * 0.5f};
    SDL_SetTextureColorMod(run.texture, channel(txt.color.r), channel(txt.color.g), channel(txt.color.b));
    SDL_SetTextureAlphaMod(run.texture, channel(txt.color.a));
    SDL_RenderCopyExF(renderer_, run.texture, nullptr, &dst, -static_cast<double>(e.z), &pivot,
                      SDL_FLIP_NONE);
    ++drawn_;
}

}  // namespace eng::sdl
