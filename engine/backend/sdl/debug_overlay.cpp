/*
 * Draws a debugging layer over a finished frame: outlines of colliders and buttons, a box of
 * timing, scene and art figures in the top left corner, and a label by the pointer naming what
 * lies under it. Hit tests run in world coordinates, so the pointer's pixel position goes through
 * the camera first, while outlines go the other way, from world bounds to pixels. The list of
 * names is built front to back, and the label relies on that order when it cuts the list short.
 */
#include "engine/backend/sdl/debug_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"

namespace eng::sdl {

namespace {

// Walks up the parents and puts each name in front, so the root comes first, as in
// "Canvas/Panel/Button".
std::string pathOf(const GameObject& o) {
    std::string p = o.name;
    for (const GameObject* up = o.parent(); up; up = up->parent()) p = up->name + "/" + p;
    return p;
}

// Turns the offset from the centre back by the box's angle, then compares it with the half sizes,
// edges included. For a 4 x 2 box turned 90 degrees, a point 1.5 above the centre becomes lx =
// 1.5, ly = 0 and is inside; unturned, ly = 1.5 would exceed 1. The absolute sizes let a mirrored
// object, with negative scale, still be hit.
bool insideTurned(Vec2 p, Vec2 c, Vec2 size, float angleDeg) {
    float a = -angleDeg * kDegToRad;
    float dx = p.x - c.x;
    float dy = p.y - c.y;
    float lx = dx * std::cos(a) - dy * std::sin(a);
    float ly = dx * std::sin(a) + dy * std::cos(a);
    return std::fabs(lx) <= std::fabs(size.x) * 0.5f && std::fabs(ly) <= std::fabs(size.y) * 0.5f;
}

// Compares addresses, not paths, so two objects with the same path are both listed. The first hit
// fixes an object's place in the order.
void addOnce(std::vector<std::string>& out, std::vector<const GameObject*>& seen, const GameObject& o) {
    if (std::find(seen.begin(), seen.end(), &o) != seen.end()) return;
    seen.push_back(&o);
    out.push_back(pathOf(o));
}

// World y grows upwards and screen y downwards, so the top left pixel corner comes from minX and
// maxY.
void outline(SDL_Renderer* r, const Camera& cam, const Rect& box, float thick) {
    Vec2 a = cam.worldToScreen({box.minX, box.maxY});
    Vec2 b = cam.worldToScreen({box.maxX, box.minY});
    for (int i = 0; i < static_cast<int>(std::ceil(thick)); ++i) {
        float f = static_cast<float>(i);
        // Each pass moves in one pixel on every side: at thickness 2, a box 10 pixels wide is
        // drawn 10 and then 8 wide.
        SDL_FRect rect{a.x + f, a.y + f, b.x - a.x - 2 * f, b.y - a.y - 2 * f};
        SDL_RenderDrawRectF(r, &rect);
    }
}

}  // namespace

std::vector<std::string> objectsUnder(const World& world, Vec2 p) {
    std::vector<std::string> out;
    std::vector<const GameObject*> seen;
    // UI first: it is drawn on top.
    std::vector<UiDraw> ui = collectUi(world);
    // Walked from the end, so what the list holds last is named first.
    for (auto it = ui.rbegin(); it != ui.rend(); ++it) {
        const GameObject& o = it->element->gameObject();
        if (const auto* img = dynamic_cast<const UIImage*>(it->element)) {
            Vec3 s = o.lossyScale();
            if (insideTurned(p, {o.position().x, o.position().y},
                             {img->sprite.size.x * s.x, img->sprite.size.y * s.y}, o.eulerAngles().z))
                addOnce(out, seen, o);
        }
    }
    // Buttons are tested by their own bounds, so one without an image under the point is found
    // too.
    for (const GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        if (const auto* b = o->get<UIButton>(); b && b->enabled() && b->worldBounds().contains(p))
            addOnce(out, seen, *o);
    }
    std::vector<SpriteDraw> sprites = collectSprites(world);
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
        if (!it->particle && it->object && insideTurned(p, it->center, it->size, it->angle))
            addOnce(out, seen, *it->object);
    }
    // Colliders come last and add objects with no picture at the point, such as a bare trigger
    // area.
    for (const GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        if (const auto* c = o->get<BoxCollider>(); c && c->enabled() && c->worldBounds().contains(p))
            addOnce(out, seen, *o);
    }
    return out;
}

// Sets the renderer's blend mode and draw colour without restoring them.
void DebugOverlay::draw(const OverlayContext& ctx, const Engine& engine, const FrameTiming& timing,
                        const ArtStats& art, Vec2 pointerPixels) {
    if (!visible) return;
    SDL_Renderer* r = ctx.renderer;
    const Camera& cam = *ctx.camera;
    const World& world = engine.world();
    float thick = std::max(1.0f, 2.0f * ctx.pixelDensity);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(r, &ctx.viewport);
    for (const GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (const auto& comp : o->components()) {
            if (comp->destroyed()) continue;
            if (const auto* c = dynamic_cast<const BoxCollider*>(comp.get())) {
                // Being disabled is tested first, so a disabled trigger is grey, not yellow.
                if (!c->enabled())
                    SDL_SetRenderDrawColor(r, 150, 150, 150, 200);
                else if (c->isTrigger)
                    SDL_SetRenderDrawColor(r, 255, 210, 0, 230);
                else
                    SDL_SetRenderDrawColor(r, 40, 220, 60, 230);
                outline(r, cam, c->worldBounds(), thick);
            } else if (const auto* b = dynamic_cast<const UIButton*>(comp.get())) {
                if (b->interactable && b->enabled())
                    SDL_SetRenderDrawColor(r, 0, 220, 255, 230);
                else
                    SDL_SetRenderDrawColor(r, 0, 110, 130, 200);
                outline(r, cam, b->worldBounds(), thick);
            }
        }
    }
    // Outlines stay within the viewport, but the labels may use the whole output.
    SDL_RenderSetClipRect(r, nullptr);
    if (!ctx.text) return;
    TextRenderer& text = *ctx.text;
    int px = static_cast<int>(std::lround(13.0f * ctx.pixelDensity));
    float line = px * 1.3f;
    auto label = [&](const std::vector<std::string>& lines, float x, float y) {
        int w = 0;
        for (const auto& l : lines) w = std::max(w, text.measure(l, px).first);
        float pad = 4.0f * ctx.pixelDensity;
        // Keep the box on the output.
        float boxW = static_cast<float>(w) + 2 * pad;
        float boxH = line * static_cast<float>(lines.size()) + 2 * pad;
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // requires; a box wider than the output starts at 0.
        x = std::clamp(x, 0.0f, std::max(0.0f, static_cast<float>(ctx.outputWidth) - boxW));
        y = std::clamp(y, 0.0f, std::max(0.0f, static_cast<float>(ctx.outputHeight) - boxH));
        SDL_FRect box{x, y, boxW, boxH};
        SDL_SetRenderDrawColor(r, 0, 0, 0, 170);
        SDL_RenderFillRectF(r, &box);
        for (std::size_t i = 0; i < lines.size(); ++i)
            text.draw(lines[i], x + pad, y + pad + line * (static_cast<float>(i) + 0.5f), px,
                      {255, 255, 255, 255});
    };

    char buf[160];
    std::vector<std::string> info;
    std::snprintf(buf, sizeof buf, "frame %.1f ms (%.0f fps)  work %.1f ms, worst %.1f ms", timing.frameMs,
                  timing.frameMs > 0 ? 1000.0 / timing.frameMs : 0.0, timing.workMs, timing.worstWorkMs);
    info.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "scene %s  objects %zu  t %.2f s", engine.activeScene().c_str(),
                  world.objects().size(), engine.time());
    info.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "art %zu textures %.1f MB, %zu rasterised, %zu missing", art.textures,
                  static_cast<double>(art.bytes) / (1024.0 * 1024.0), art.rasterisations, art.missing);
    info.emplace_back(buf);
    label(info, 0.0f, 0.0f);

    Vec2 w = cam.screenToWorld(pointerPixels);
    std::vector<std::string> under = objectsUnder(world, w);
    // Cut before the coordinates go in front, so the label has at most nine lines and keeps the
    // frontmost objects.
    if (under.size() > 8) under.resize(8);
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", w.x, w.y);
    under.insert(under.begin(), buf);
    label(under, pointerPixels.x + 16.0f * ctx.pixelDensity, pointerPixels.y + 16.0f * ctx.pixelDensity);
}

}  // namespace eng::sdl
