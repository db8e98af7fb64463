#include "engine/backend/sdl/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "engine/core/ahead.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "platform/device/log.hpp"

namespace eng::sdl {

namespace {

// The descendant of `root` an animation track names (child names separated by '/'; "" is `root`), as the
// animator resolves it.
const GameObject* trackTarget(const GameObject& root, std::string_view path) {
    const GameObject* o = &root;
    while (o && !path.empty()) {
        const std::size_t slash = path.find('/');
        o = o->findChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return o;
}

// A scene's entry: its first frames, in which nothing asked ahead for the next scene is made.
constexpr int kEntryFrames = 30;
// Texts asked ahead and not made yet, at most (a scene shows a few dozen).
constexpr std::size_t kMaxTextsAhead = 128;

// The em size in pixels a UI text is drawn at (prepareText), 0 when too small to draw.
int textPixels(const UIText& txt, float ppu) {
    const float em = txt.height * std::fabs(txt.gameObject().lossyScale().y) * ppu;
    return em < 2.0f ? 0 : static_cast<int>(std::lround(em));
}

TextRenderer::Align textAlign(const UIText& txt) {
    return txt.align == UIText::Align::Left    ? TextRenderer::Align::Left
           : txt.align == UIText::Align::Right ? TextRenderer::Align::Right
                                               : TextRenderer::Align::Center;
}

// Frames into a scene at which the art cache is trimmed to it: two, so that the old scene's textures
// (destroyed a few a frame) are gone before a loading screen's prefetch makes the next scene's. Trimmed
// after the entry instead (31 frames), the loading screen before the till held the shop's art and the
// till's at once: 5 MB more at the peak of a game at 1200x800.
constexpr int kArtTrimFrames = 2;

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
    if (a.component != b.component) return a.component < b.component;
    return a.sequence < b.sequence;
}

// A sort in place that allocates nothing (std::stable_sort takes a buffer): the keys above end with the
// collection order, so any sort gives the stable order.
template <class T, class Less>
void sortInPlace(std::vector<T>& v, Less less) {
    std::sort(v.begin(), v.end(), less);
}

long long area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * static_cast<long long>(r.h);
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u{};
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Damage is kept in at most this many rectangles (each is a pass over the frame's commands).
constexpr std::size_t kMaxDamageRects = 8;
// Two rectangles are drawn as one when their union wastes little: at most the larger and this many
// times the smaller (a small allowance lets neighbours merge). Measured against the smaller one, so
// that small rectangles near a big one do not grow it, one merge after another, over the view between
// them (a dialog closing while decorations sway around it redrew the whole view at 3840 x 2160).
constexpr double kMergeWaste = 1.3;
constexpr long long kMergeAllowance = 48 * 48;
// Damage over this share of the view is drawn whole (one pass, no clipping).
constexpr double kWholeShare = 0.6;
// How far ahead the comparison of two frames looks for a command that came or went.
constexpr std::size_t kLookAhead = 16;

// Copied into storage grown by doubling: assignment allocates just the length it needs, so a list
// growing by a command a frame (a line drawn dot by dot) would allocate again every frame.
template <class T>
void copyInto(std::vector<T>& to, const std::vector<T>& from) {
    if (to.capacity() < from.size()) to.reserve(std::max(from.size(), 2 * to.capacity()));
    to = from;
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
    collectSprites(world, out);
    return out;
}

void collectSprites(const World& world, std::vector<SpriteDraw>& out) {
    out.clear();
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
                d.sequence = static_cast<std::uint32_t>(out.size());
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
                    d.sequence = static_cast<std::uint32_t>(out.size());
                    out.push_back(d);
                }
            }
        }
    }
    // Particles of one system keep their birth order (the sequence breaks ties).
    sortInPlace(out, drawnBefore);
}

std::vector<UiDraw> collectUi(const World& world) {
    std::vector<UiDraw> out;
    collectUi(world, out);
    return out;
}

void collectUi(const World& world, std::vector<UiDraw>& out) {
    out.clear();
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
    // Creation order and component index identify an element: no two compare equal.
    sortInPlace(out, [](const UiDraw& a, const UiDraw& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.creation != b.creation) return a.creation < b.creation;
        return a.component < b.component;
    });
}

bool sameFrame(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b, float pixels) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const DrawCommand& x = a[i];
        const DrawCommand& y = b[i];
        if (x.texture != y.texture || x.flip != y.flip || x.blend != y.blend || x.nearest != y.nearest ||
            x.wholeSource != y.wholeSource || x.hasPivot != y.hasPivot)
            return false;
        if (x.color.r != y.color.r || x.color.g != y.color.g || x.color.b != y.color.b ||
            x.color.a != y.color.a)
            return false;
        if (!x.wholeSource &&
            (x.src.x != y.src.x || x.src.y != y.src.y || x.src.w != y.src.w || x.src.h != y.src.h))
            return false;
        if (std::fabs(x.dst.x - y.dst.x) > pixels || std::fabs(x.dst.y - y.dst.y) > pixels ||
            std::fabs(x.dst.w - y.dst.w) > pixels || std::fabs(x.dst.h - y.dst.h) > pixels)
            return false;
        if (x.hasPivot &&
            (std::fabs(x.pivot.x - y.pivot.x) > pixels || std::fabs(x.pivot.y - y.pivot.y) > pixels))
            return false;
        // A turn moves the rectangle's corners by the angle times their distance from the pivot.
        double reach = 0.5 * std::hypot(static_cast<double>(x.dst.w), static_cast<double>(x.dst.h));
        if (std::fabs(x.angle - y.angle) * (kDegToRad * reach) > pixels) return false;
    }
    return true;
}

SDL_Rect commandBounds(const DrawCommand& c) {
    double x0 = c.dst.x;
    double y0 = c.dst.y;
    double x1 = static_cast<double>(c.dst.x) + c.dst.w;
    double y1 = static_cast<double>(c.dst.y) + c.dst.h;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    if (c.texture && c.angle != 0.0) {
        // The corners turned about the pivot, either way round (the bounds cannot depend on which way the
        // driver turns).
        const double px = c.dst.x + (c.hasPivot ? c.pivot.x : c.dst.w * 0.5);
        const double py = c.dst.y + (c.hasPivot ? c.pivot.y : c.dst.h * 0.5);
        const double cs = std::cos(c.angle * kDegToRad);
        const double sn = std::fabs(std::sin(c.angle * kDegToRad));
        const double xs[2] = {x0 - px, x1 - px};
        const double ys[2] = {y0 - py, y1 - py};
        double lx = px, hx = px, ly = py, hy = py;
        for (double x : xs)
            for (double y : ys)
                for (double s : {sn, -sn}) {
                    const double tx = px + x * cs - y * s;
                    const double ty = py + x * s + y * cs;
                    lx = std::min(lx, tx), hx = std::max(hx, tx);
                    ly = std::min(ly, ty), hy = std::max(hy, ty);
                }
        x0 = lx, x1 = hx, y0 = ly, y1 = hy;
    }
    constexpr double kMargin = 2.0;
    const double lim = 1 << 24;  // far off the output, kept clear of int overflow
    const int l = static_cast<int>(std::clamp(std::floor(x0 - kMargin), -lim, lim));
    const int t = static_cast<int>(std::clamp(std::floor(y0 - kMargin), -lim, lim));
    const int r = static_cast<int>(std::clamp(std::ceil(x1 + kMargin), -lim, lim));
    const int b = static_cast<int>(std::clamp(std::ceil(y1 + kMargin), -lim, lim));
    return {l, t, r - l, b - t};
}

bool identical(const DrawCommand& x, const DrawCommand& y) {
    if (x.texture != y.texture || x.flip != y.flip || x.blend != y.blend || x.nearest != y.nearest ||
        x.wholeSource != y.wholeSource || x.hasPivot != y.hasPivot || x.angle != y.angle)
        return false;
    if (x.color.r != y.color.r || x.color.g != y.color.g || x.color.b != y.color.b || x.color.a != y.color.a)
        return false;
    if (!x.wholeSource &&
        (x.src.x != y.src.x || x.src.y != y.src.y || x.src.w != y.src.w || x.src.h != y.src.h))
        return false;
    if (x.dst.x != y.dst.x || x.dst.y != y.dst.y || x.dst.w != y.dst.w || x.dst.h != y.dst.h) return false;
    return !x.hasPivot || (x.pivot.x == y.pivot.x && x.pivot.y == y.pivot.y);
}

// ---------------------------------------------------------------- SceneRenderer

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string artDir)
    : renderer_(renderer), art_(renderer, std::move(artDir)), text_(renderer), turnHint_(renderer) {
    noteDriver();
    damage_.reserve(kMaxDamageRects + 1);
    // Room for the busiest scene's frame, so that the lists do not grow in play (a scene that shows
    // more objects than any before would otherwise grow them in its steady frames).
    constexpr std::size_t kUsualDraws = 512;
    sprites_.reserve(kUsualDraws);
    ui_.reserve(kUsualDraws / 4);
    commands_.reserve(kUsualDraws);
    shown_.reserve(kUsualDraws);
    bounds_.reserve(kUsualDraws);
    shownBounds_.reserve(kUsualDraws);
}

SceneRenderer::~SceneRenderer() {
    if (target_) SDL_DestroyTexture(target_);
}

int SceneRenderer::addOverlay(OverlayDrawer drawer, OverlaySignature signature, OverlayArea area,
                              OverlayWarm warm) {
    Overlay o;
    o.id = nextOverlay_;
    o.draw = std::move(drawer);
    o.signature = std::move(signature);
    o.area = std::move(area);
    o.warm = std::move(warm);
    overlays_.push_back(std::move(o));
    forced_ = true;
    return nextOverlay_++;
}

void SceneRenderer::removeOverlay(int id) {
    forced_ = true;
    // A drawer may remove itself while the overlays are drawn: marked now, erased after.
    for (Overlay& o : overlays_)
        if (o.id == id) o.removed = true;
    if (!drawingOverlays_) std::erase_if(overlays_, [](const Overlay& o) { return o.removed; });
}

void SceneRenderer::warmUpOverlays() {
    const OverlayContext ctx = context(camera_);
    for (const Overlay& o : overlays_)
        if (o.warm && !o.removed) o.warm(ctx);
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
    prepare(engine);
    draw();
}

std::uint64_t SceneRenderer::overlaySignature() const {
    std::uint64_t h = 1469598103934665603ull;
    for (const Overlay& o : overlays_) {
        if (o.removed) continue;
        std::uint64_t v = o.signature ? o.signature() : 0;
        h = (h ^ (v + 0x9e3779b97f4a7c15ull + static_cast<std::uint64_t>(o.id))) * 1099511628211ull;
    }
    return h;
}

bool SceneRenderer::changed() const {
    if (forced_ || unsigned_) return true;
    if (signature_ != shownSignature_) return true;
    if (view_.x != shownView_.x || view_.y != shownView_.y || view_.w != shownView_.w ||
        view_.h != shownView_.h)
        return true;
    return !sameFrame(commands_, shown_);
}

bool SceneRenderer::onlyMovedWithin(float pixels) const {
    if (forced_ || unsigned_ || signature_ != shownSignature_) return false;
    if (view_.x != shownView_.x || view_.y != shownView_.y || view_.w != shownView_.w ||
        view_.h != shownView_.h)
        return false;
    return sameFrame(commands_, shown_, pixels);
}

bool SceneRenderer::prefetchScene(Engine& engine, const std::string& scene) {
    Camera cam = engine.camera();
    cam.position = {};  // a scene opens with the camera at its origin
    int ow = 0;
    int oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0 && ow > 0 && oh > 0)
        cam.screenSize = {static_cast<float>(ow), static_cast<float>(oh)};
    const float ppu = pixelsPerUnit(cam);
    if (ppu <= 0.0f) return false;
    // The fonts the scene asked before needs are no longer kept open past their use.
    text_.clearKeptFonts();
    return engine.previewScene(scene, [&](const World& world) {
        // Everything the scene may show, shown yet or not (a dialog, a button that drops in later),
        // except hidden alternatives: where objects not active yet carry several palette variants of
        // one picture (a dress in each of a dozen fabrics, of which the scene shows the one ordered),
        // none of them is asked for ahead. Making them all would hold a dozen times the art the scene
        // shows. Which one will show, the scene's scripts say (SayAhead): what they say is asked for
        // too, alternative or not.
        struct Wanted {
            const std::string* image;
            float w;
            float h;
            bool hidden;
        };
        std::vector<Wanted> wanted;
        std::map<std::string, std::set<int>> hiddenVariants;  // by kind
        auto wantAt = [&](const std::string& image, Vec2 size, Vec3 scale, bool hidden) {
            wanted.push_back(
                {&image, std::fabs(size.x * scale.x) * ppu, std::fabs(size.y * scale.y) * ppu, hidden});
            if (!hidden) return;
            const SpriteName name = parseSpriteName(image);
            if (name.variant != 0) hiddenVariants[name.kind].insert(name.variant);
        };
        // What the scripts say: the pictures they will give objects, the hidden objects they will show.
        ShownAhead ahead(world, engine.random());
        ahead.ask();
        // An object a script gives another picture never shows the one it was built with.
        std::set<const GameObject*> repictured;
        for (const ShownAhead::Picture& p : ahead.pictures()) repictured.insert(p.on);
        // The objects a script will show, with the children under them shown in their own right.
        std::set<const GameObject*> shownLater;
        std::vector<const GameObject*> shownLaterInOrder;  // as said, each object before its children
        std::vector<const GameObject*> stack(ahead.objects().rbegin(), ahead.objects().rend());
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            if (o->destroyed() || !shownLater.insert(o).second) continue;
            shownLaterInOrder.push_back(o);
            for (const GameObject* child : o->children())
                if (child->activeSelf()) stack.push_back(child);
        }
        auto shown = [&](const GameObject& o) { return o.activeInHierarchy() || shownLater.count(&o) > 0; };
        auto wantObject = [&](const GameObject& o, bool hidden) {
            const Vec3 s = o.lossyScale();
            for (const auto& c : o.components()) {
                if (const auto* anim = dynamic_cast<const Animator*>(c.get())) {
                    // The pictures its clips swap in (a walk's steps, scissors opening and closing), on
                    // the objects they swap them on.
                    for (const AnimationClip& clip : anim->clips)
                        for (const SpriteTrack& track : clip.spriteTracks) {
                            const GameObject* target = trackTarget(o, track.path);
                            if (!target || target->destroyed()) continue;
                            for (const SpriteKey& key : track.keys)
                                if (!key.sprite.empty())
                                    wantAt(key.sprite.image, key.sprite.size, target->lossyScale(),
                                           hidden || !shown(*target));
                        }
                } else if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
                    if (!sr->sprite.empty() && !repictured.count(&o))
                        wantAt(sr->sprite.image, sr->sprite.size, s, hidden);
                } else if (const auto* img = dynamic_cast<const UIImage*>(c.get())) {
                    if (!img->sprite.empty()) wantAt(img->sprite.image, img->sprite.size, s, hidden);
                } else if (const auto* txt = dynamic_cast<const UIText*>(c.get())) {
                    const int px = textPixels(*txt, ppu);
                    if (px > 0) text_.keepFont(px);
                    if (hidden || !txt->enabled() || txt->text.empty() || px == 0 ||
                        textsAhead_.size() >= kMaxTextsAhead)
                        continue;
                    const TextRenderer::Align align = textAlign(*txt);
                    const bool asked =
                        std::any_of(textsAhead_.begin(), textsAhead_.end(), [&](const TextAhead& t) {
                            return t.px == px && t.align == align && t.text == txt->text;
                        });
                    if (!asked) textsAhead_.push_back({txt->text, px, align});
                } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
                    if (!ps->def.sprite.empty())
                        wantAt(ps->def.sprite.image, ps->def.sprite.size,
                               {ps->def.startSize, ps->def.startSize, 1.0f}, hidden);
                }
            }
        };
        for (const GameObject* o : world.objects())
            if (!o->destroyed()) wantObject(*o, !o->activeInHierarchy());
        const std::size_t asBuilt = wanted.size();
        for (const ShownAhead::Picture& p : ahead.pictures())
            wantAt(*p.image, p.size, p.on->lossyScale(), false);
        for (const GameObject* o : shownLaterInOrder) wantObject(*o, false);

        for (std::size_t i = 0; i < wanted.size(); ++i) {
            const Wanted& w = wanted[i];
            if (i < asBuilt && w.hidden) {
                auto found = hiddenVariants.find(parseSpriteName(*w.image).kind);
                if (found != hiddenVariants.end() && found->second.size() > 1) continue;
            }
            art_.prefetch(*w.image, w.w, w.h);
        }
        art_.sceneAskedAhead();
    });
}

void SceneRenderer::prepare(Engine& engine) {
    if (holdUnstarted_ && preparedOnce_ && engine.sceneAwaitsStart()) {
        // The last frame's commands stay: their textures were drawn a frame ago, which neither the art
        // cache's budget nor the text cache lets go of before their next beginFrame.
        missing_ = 0;
        return;
    }
    preparedOnce_ = true;
    preparedLoads_ = engine.sceneLoads();
    int ow = 0;
    int oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Camera& cam = engine.camera();
    cam.screenSize = {static_cast<float>(ow), static_cast<float>(oh)};
    if (ow != outputW_ || oh != outputH_) {
        outputW_ = ow;
        outputH_ = oh;
        forced_ = true;
        if (fitScreens_ > 0.0) {
            // A few screens of pixels, and never less than a small screen's worth of art.
            double bytes = fitScreens_ * static_cast<double>(ow) * static_cast<double>(oh) * 4.0;
            art_.setByteBudget(static_cast<std::size_t>(std::max(bytes, 16.0 * 1024.0 * 1024.0)));
        }
    }
    if (fitScreens_ > 0.0) {
        if (engine.sceneLoads() != sceneLoads_) {
            sceneLoads_ = engine.sceneLoads();
            art_.sceneStarted();
            trimIn_ = kArtTrimFrames;
        } else if (trimIn_ > 0 && --trimIn_ == 0) {
            art_.trim();
        }
    }
    art_.beginFrame();
    text_.beginFrame();
    // Texts asked ahead: one a frame, from the open scene's 31st frame on.
    if (engine.sceneLoads() != textSceneLoads_) {
        textSceneLoads_ = engine.sceneLoads();
        framesInScene_ = 0;
    }
    if (!textsAhead_.empty() && framesInScene_ >= kEntryFrames) {
        const TextAhead& t = textsAhead_.back();
        text_.get(t.text, t.px, t.align);
        textsAhead_.pop_back();
    }
    if (framesInScene_ < kEntryFrames) ++framesInScene_;
    camera_ = cam;
    view_ = viewportPixels(cam);
    commands_.clear();
    missing_ = 0;
    drawn_ = 0;

    collectSprites(engine.world(), sprites_);
    for (const SpriteDraw& d : sprites_) prepareSprite(cam, d);
    collectUi(engine.world(), ui_);
    for (const UiDraw& u : ui_) {
        if (const auto* img = dynamic_cast<const UIImage*>(u.element)) prepareImage(cam, *img);
        if (const auto* txt = dynamic_cast<const UIText*>(u.element)) prepareText(cam, *txt);
    }
    unsigned_ = false;
    for (const Overlay& o : overlays_)
        if (!o.removed && !o.signature) unsigned_ = true;
    signature_ = overlaySignature();
}

void SceneRenderer::setPartialRedraw(bool on) {
    partialWanted_ = on;
    SDL_RendererInfo info{};
    targetsSupported_ = on && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                        (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0 &&
                        SDL_RenderTargetSupported(renderer_);
    abandonComposition();
    if (!partialRedraw() && target_) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    targetStale_ = true;
}

bool SceneRenderer::partialRedraw() const {
    return partialWanted_ && targetsSupported_;
}

void SceneRenderer::targetsReset(bool device) {
    abandonComposition();
    // After a device reset the texture stands for nothing any more: made again for the next frame.
    if (device && target_) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    targetStale_ = true;
    forced_ = true;
}

void SceneRenderer::releaseTextures() {
    abandonComposition();  // its commands name the textures let go of here
    art_.releaseTextures();
    text_.releaseTextures();
    turnHint_.releaseTexture();
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    // The frames remembered name textures that are gone.
    commands_.clear();
    shown_.clear();
    bounds_.clear();
    shownBounds_.clear();
    drawnOnce_ = false;
    targetStale_ = true;
    outputStale_ = true;
    forced_ = true;
}

void SceneRenderer::setRenderer(SDL_Renderer* renderer) {
    abandonComposition();
    renderer_ = renderer;
    noteDriver();
    art_.setRenderer(renderer);
    text_.setRenderer(renderer);
    turnHint_.setRenderer(renderer);
    setPartialRedraw(partialWanted_);  // what the new renderer can do
    outputStale_ = true;
    forced_ = true;
}

void SceneRenderer::noteDriver() {
    SDL_RendererInfo info{};
    glBindings_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                  std::string_view(info.name).starts_with("opengl");
}

bool SceneRenderer::ensureTarget() {
    if (!partialRedraw() || outputW_ <= 0 || outputH_ <= 0) return false;
    if (target_ && targetW_ == outputW_ && targetH_ == outputH_) return true;
    if (target_) SDL_DestroyTexture(target_);
    SDL_RendererInfo info{};
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.num_texture_formats > 0)
        format = info.texture_formats[0];
    target_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, outputW_, outputH_);
    if (!target_) {
        // No texture to keep the scene in: every frame is drawn whole into the output, as without.
        platform::Log::line(std::string("renderer: drawing every frame whole (") + SDL_GetError() + ")");
        targetsSupported_ = false;
        return false;
    }
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    targetW_ = outputW_;
    targetH_ = outputH_;
    targetStale_ = true;
    return true;
}

void SceneRenderer::drawBackground() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, kViewClearColor.r, kViewClearColor.g, kViewClearColor.b, 255);
    SDL_RenderFillRect(renderer_, &view_);
    if (turnHintShown_) turnHint_.draw(outputW_, outputH_, view_);
}

void SceneRenderer::drawCommands(const std::vector<DrawCommand>& commands,
                                 const std::vector<SDL_Rect>& bounds, const SDL_Rect* area) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (area && !SDL_HasIntersection(&bounds[i], area)) continue;
        const DrawCommand& c = commands[i];
        if (!c.texture) {
            SDL_SetRenderDrawBlendMode(renderer_, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(renderer_, &c.dst);
            continue;
        }
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        SDL_SetTextureBlendMode(c.texture, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        // Setting the scale mode reaches the driver at once: only when it changes.
        SDL_ScaleMode want = c.nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        SDL_ScaleMode have = SDL_ScaleModeLinear;
        if (SDL_GetTextureScaleMode(c.texture, &have) == 0 && have != want) setSampling(c.texture, want);
        SDL_RenderCopyExF(renderer_, c.texture, c.wholeSource ? nullptr : &c.src, &c.dst, c.angle,
                          c.hasPivot ? &c.pivot : nullptr, c.flip);
        ++drawn_;
    }
}

void SceneRenderer::setSampling(SDL_Texture* texture, SDL_ScaleMode mode) {
    // SDL queues draws and hands them to the driver in batches, but its GL renderers set a texture's
    // sampling at once, binding that texture, and go on believing the texture bound by the last batch
    // still is: the batch's first draw of that one would sample this one (a picture drawn as another,
    // where the frame before ended with it). The draws queued so far go first, with the sampling they
    // were queued with; letting go of the binding after makes the next draw bind its own texture.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(texture, mode);
    if (glBindings_) SDL_GL_UnbindTexture(texture);
}

void SceneRenderer::addDamage(const SDL_Rect& rect) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&rect, &view_, &r)) return;
    // Merged with every rectangle it overlaps or sits close to, again until none is left.
    for (std::size_t k = 0; k < damage_.size();) {
        const SDL_Rect u = unite(damage_[k], r);
        const long long a = area(damage_[k]);
        const long long b = area(r);
        if (SDL_HasIntersection(&damage_[k], &r) ||
            static_cast<double>(area(u)) <= static_cast<double>(std::max(a, b)) +
                                                kMergeWaste * static_cast<double>(std::min(a, b)) +
                                                kMergeAllowance) {
            r = u;
            damage_[k] = damage_.back();
            damage_.pop_back();
            k = 0;
            continue;
        }
        ++k;
    }
    damage_.push_back(r);
    if (damage_.size() <= kMaxDamageRects) return;
    // Too many: the two whose union adds the least area become one.
    std::size_t bestA = 0;
    std::size_t bestB = 1;
    long long bestWaste = -1;
    for (std::size_t a = 0; a < damage_.size(); ++a)
        for (std::size_t b = a + 1; b < damage_.size(); ++b) {
            long long waste = area(unite(damage_[a], damage_[b])) - area(damage_[a]) - area(damage_[b]);
            if (bestWaste < 0 || waste < bestWaste) bestWaste = waste, bestA = a, bestB = b;
        }
    const SDL_Rect u = unite(damage_[bestA], damage_[bestB]);
    damage_[bestB] = damage_.back();
    damage_.pop_back();
    damage_[bestA] = u;
    // The union may now overlap others: folded in through the merging above.
    const SDL_Rect again = damage_[bestA];
    damage_[bestA] = damage_.back();
    damage_.pop_back();
    addDamage(again);
}

bool SceneRenderer::findDamage() {
    damage_.clear();
    // A common subsequence of the two frames: commands identical in both, in the same order, draw the
    // same pixels wherever no other command differs. Every command outside it is damage where it was
    // and where it is.
    const std::vector<DrawCommand>& was = shown_;
    const std::vector<DrawCommand>& now = commands_;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < was.size() || j < now.size()) {
        if (i < was.size() && j < now.size()) {
            if (identical(was[i], now[j])) {
                ++i;
                ++j;
                continue;
            }
            // A few commands gone (found again further on in the old frame) or come (in the new one).
            std::size_t gone = 0;
            std::size_t come = 0;
            for (std::size_t k = 1; k <= kLookAhead && !gone && !come; ++k) {
                if (i + k < was.size() && identical(was[i + k], now[j]))
                    gone = k;
                else if (j + k < now.size() && identical(was[i], now[j + k]))
                    come = k;
            }
            if (gone) {
                for (std::size_t k = 0; k < gone; ++k) addDamage(shownBounds_[i + k]);
                i += gone;
            } else if (come) {
                for (std::size_t k = 0; k < come; ++k) addDamage(bounds_[j + k]);
                j += come;
            } else {
                addDamage(shownBounds_[i++]);
                addDamage(bounds_[j++]);
            }
        } else if (i < was.size()) {
            addDamage(shownBounds_[i++]);
        } else {
            addDamage(bounds_[j++]);
        }
    }
    return damageSmall();
}

bool SceneRenderer::damageSmall() const {
    long long damaged = 0;
    for (const SDL_Rect& r : damage_) damaged += area(r);
    return static_cast<double>(damaged) <= kWholeShare * static_cast<double>(area(view_));
}

bool SceneRenderer::placeOverlays() {
    bool placed = true;
    const OverlayContext ctx = context(camera_);
    for (Overlay& o : overlays_) {
        o.draws = false;
        if (o.removed) continue;
        if (!o.area) {
            placed = false;
            continue;
        }
        o.draws = o.area(ctx, o.at);
        // The damage is drawn from the view's colour up: an overlay reaching into the bars is drawn whole.
        SDL_Rect inView{};
        if (o.draws && !(SDL_IntersectRect(&o.at, &view_, &inView) && inView.x == o.at.x &&
                         inView.y == o.at.y && inView.w == o.at.w && inView.h == o.at.h))
            placed = false;
    }
    return placed;
}

bool SceneRenderer::addOverlayDamage() {
    for (const Overlay& o : overlays_) {
        if (o.shownDraws) addDamage(o.shownAt);
        if (o.draws) addDamage(o.at);
    }
    return damageSmall();
}

void SceneRenderer::drawOverlays(const SDL_Rect* clip) {
    SDL_RenderSetClipRect(renderer_, clip);
    if (overlays_.empty()) return;
    OverlayContext ctx = context(camera_);
    // A drawer may add or remove overlays: walk by index over the ones there now.
    drawingOverlays_ = true;
    const std::size_t n = overlays_.size();
    for (std::size_t i = 0; i < n && i < overlays_.size(); ++i) {
        if (overlays_[i].removed) continue;
        SDL_RenderSetClipRect(renderer_, clip);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        OverlayDrawer& d = overlays_[i].draw;
        d(ctx);
    }
    drawingOverlays_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::draw() {
    bounds_.clear();
    for (const DrawCommand& c : commands_) bounds_.push_back(commandBounds(c));
    const bool sameView = view_.x == shownView_.x && view_.y == shownView_.y && view_.w == shownView_.w &&
                          view_.h == shownView_.h;
    if (compose_.active) {
        // Going on while the composed frame still fits what is on the output and in the kept scene.
        const bool stillFits =
            spreadEntries_ && partialRedraw() && !forced_ && sameView && compose_.intoOutput == outputKept_ &&
            (compose_.intoOutput ? !outputStale_ : target_ && targetW_ == outputW_ && targetH_ == outputH_);
        if (!stillFits) {
            abandonComposition();
        } else if (compose_.next < compose_.bands) {
            composeBand();
            return;
        } else {
            // Every band drawn (in the frames before): the composed frame is the frame last drawn, and
            // this one is drawn against it and shown.
            finishComposition();
            if (showComposed()) return;
        }
    } else if (startComposition(sameView)) {
        composeBand();
        return;
    }
    if (outputKept_ && partialRedraw()) {
        drawIntoKeptOutput(sameView);
        return;
    }
    // No texture for the very first frame (see below): it is made with the second.
    const bool haveTarget = drawnOnce_ ? ensureTarget() : false;
    // The damage against the frame last drawn, whether or not the texture still holds that frame.
    const bool known = haveTarget && !forced_ && sameView;
    const bool small = known && findDamage();
    // Most of the view changed: drawn whole straight into the output (one pass, not a pass and a copy);
    // the texture is drawn whole again when the damage is small once more.
    // So is the very first frame, shown at once while the driver has not yet drawn into a texture
    // (the window warms it up after that first present).
    const bool direct = !haveTarget || (known && !small);
    drawnOnce_ = true;
    const bool whole = direct || !small || targetStale_;
    const bool kept = !direct;
    if (kept) SDL_SetRenderTarget(renderer_, target_);
    drawScene(whole, false);
    lastWhole_ = whole;
    // The scene as it is now, to the output, opaque and pixel for pixel (an output that keeps its pixels
    // is drawn into directly instead: drawIntoKeptOutput), and the overlays over it.
    lastCopyWhole_ = true;
    if (kept) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        targetStale_ = false;
    } else {
        targetStale_ = true;
    }
    drawOverlays(nullptr);
    frameShown();
}

void SceneRenderer::drawScene(bool whole, bool overlays) {
    if (whole) {
        damage_.clear();
        drawBackground();
        SDL_RenderSetClipRect(renderer_, &view_);
        drawCommands(nullptr);
        if (overlays) drawOverlays(nullptr);
        return;
    }
    for (const SDL_Rect& r : damage_) {
        SDL_RenderSetClipRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, kViewClearColor.r, kViewClearColor.g, kViewClearColor.b, 255);
        SDL_RenderFillRect(renderer_, &r);
        drawCommands(&r);
        if (overlays) drawOverlays(&r);
    }
}

void SceneRenderer::frameShown() {
    std::erase_if(overlays_, [](const Overlay& o) { return o.removed; });
    for (Overlay& o : overlays_) {
        o.shownAt = o.at;
        o.shownDraws = o.draws;
    }
    outputStale_ = false;
    copyInto(shown_, commands_);
    copyInto(shownBounds_, bounds_);
    shownSignature_ = signature_;
    shownView_ = view_;
    shownLoads_ = preparedLoads_;
    forced_ = false;
}

void SceneRenderer::spreadSceneEntries(bool on, long long pixelsPerFrame) {
    spreadEntries_ = on;
    entryBandPixels_ = std::max(1LL, pixelsPerFrame);
}

bool SceneRenderer::startComposition(bool sameView) {
    // Only the first frame of a new scene: a resize, a forced redraw or a new view is drawn at once, as
    // is the first scene a renderer draws (nothing on screen to keep showing meanwhile).
    if (!spreadEntries_ || !partialRedraw() || !drawnOnce_ || forced_ || !sameView ||
        preparedLoads_ == shownLoads_)
        return false;
    const long long pixels = static_cast<long long>(outputW_) * static_cast<long long>(outputH_);
    const long long bands =
        std::clamp((pixels + entryBandPixels_ - 1) / entryBandPixels_, 1LL,
                   static_cast<long long>(std::min(kMaxEntryBands, std::max(outputH_, 1))));
    if (bands < 2) return false;
    if (outputKept_) {
        // Overlays that change every frame, or an output something else drew on, make the next frame
        // drawn whole there anyway.
        if (outputStale_ || unsigned_) return false;
    } else if (!ensureTarget()) {
        return false;
    }
    compose_.active = true;
    compose_.intoOutput = outputKept_;
    compose_.bands = static_cast<int>(bands);
    compose_.next = 0;
    compose_.signature = signature_;
    compose_.overlaysChanged = false;
    compose_.sceneLoads = preparedLoads_;
    copyInto(compose_.commands, commands_);
    copyInto(compose_.bounds, bounds_);
    art_.holdTextures(true);
    text_.holdRuns(true);
    if (!compose_.intoOutput) targetStale_ = true;  // it holds part of a frame from now on
    return true;
}

void SceneRenderer::composeBand() {
    // Band k of n covers output rows [k h / n, (k + 1) h / n).
    const int y0 = static_cast<int>(static_cast<long long>(compose_.next) * outputH_ / compose_.bands);
    const int y1 = static_cast<int>(static_cast<long long>(compose_.next + 1) * outputH_ / compose_.bands);
    const SDL_Rect band{0, y0, outputW_, y1 - y0};
    SDL_SetRenderTarget(renderer_, compose_.intoOutput ? nullptr : target_);
    drawBand(band);
    if (compose_.intoOutput) {
        // The overlays as they are now over this band: where they look otherwise than when the
        // composition began, the frame after it is drawn whole.
        if (unsigned_ || signature_ != compose_.signature) compose_.overlaysChanged = true;
        drawOverlays(&band);
    }
    // A GL driver queues the draws, and a software one rasterises them at the next flush: the present
    // of the composed frame, which would then pay for every band at once. Reading a pixel back waits
    // until this band is drawn, in this frame.
    const SDL_Rect one{band.x, band.y, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!compose_.intoOutput) SDL_SetRenderTarget(renderer_, nullptr);
    damage_.clear();
    damage_.push_back(band);
    lastWhole_ = false;
    lastCopyWhole_ = false;
    ++compose_.next;
}

bool SceneRenderer::showComposed() {
    // Most of the view moved while composing (an entry that animates the whole view): drawn against the
    // composed frame, this frame would be the whole view again, the cost the bands spread. The composed
    // frame is shown as it is instead (whole, a few frames old), and the next frame draws what moved.
    // Over a kept output whose overlays changed midway it is not whole: drawn as usual.
    if (compose_.intoOutput && outputStale_) return false;
    if (findDamage()) return false;
    damage_.clear();
    if (!compose_.intoOutput) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        drawOverlays(nullptr);
    }
    lastWhole_ = false;
    lastCopyWhole_ = !compose_.intoOutput;
    std::erase_if(overlays_, [](const Overlay& o) { return o.removed; });
    return true;
}

void SceneRenderer::drawBand(const SDL_Rect& band) {
    SDL_RenderSetClipRect(renderer_, &band);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, 255);
    SDL_RenderFillRect(renderer_, &band);
    SDL_SetRenderDrawColor(renderer_, kViewClearColor.r, kViewClearColor.g, kViewClearColor.b, 255);
    SDL_RenderFillRect(renderer_, &view_);
    if (turnHintShown_) turnHint_.draw(outputW_, outputH_, view_);
    SDL_Rect inView{};
    if (!SDL_IntersectRect(&band, &view_, &inView)) return;
    SDL_RenderSetClipRect(renderer_, &inView);
    drawCommands(compose_.commands, compose_.bounds, &inView);
}

void SceneRenderer::finishComposition() {
    // The composed frame is the frame last drawn: the frame drawn now is drawn against it and shown.
    std::swap(shown_, compose_.commands);
    std::swap(shownBounds_, compose_.bounds);
    shownSignature_ = compose_.signature;
    shownView_ = view_;
    shownLoads_ = compose_.sceneLoads;
    if (compose_.intoOutput)
        outputStale_ = compose_.overlaysChanged;
    else
        targetStale_ = false;
    compose_.active = false;
    art_.holdTextures(false);
    text_.holdRuns(false);
}

void SceneRenderer::abandonComposition() {
    if (!compose_.active) return;
    compose_.active = false;
    art_.holdTextures(false);
    text_.holdRuns(false);
    // What it drew is part of a frame: drawn whole again.
    if (compose_.intoOutput)
        outputStale_ = true;
    else
        targetStale_ = true;
}

void SceneRenderer::drawIntoKeptOutput(bool sameView) {
    // The output already holds the frame last drawn, overlays and all: the damage is redrawn straight
    // into it, the scene and then the overlays clipped to each rectangle, and no texture of the output's
    // size is kept. Overlays that changed without saying where they draw (OverlayArea), anything drawn
    // over the output by others, a new view or a forced redraw draw everything.
    if (target_) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    // Overlays that changed and say where they draw: drawn again there, and where they were.
    const bool placed = placeOverlays();
    const bool overlaysChanged = signature_ != shownSignature_;
    const bool known =
        drawnOnce_ && !forced_ && sameView && !outputStale_ && !unsigned_ && (!overlaysChanged || placed);
    bool small = known && findDamage();
    if (small && overlaysChanged) small = addOverlayDamage();
    drawnOnce_ = true;
    const bool whole = !small;
    SDL_SetRenderTarget(renderer_, nullptr);
    drawScene(whole, true);
    lastWhole_ = whole;
    lastCopyWhole_ = whole;
    targetStale_ = true;
    frameShown();
}

void SceneRenderer::addPicture(const ArtLibrary::Picture& pic, const SDL_FRect& dst, double angle,
                               const Color& color, SDL_RendererFlip flip, const SDL_Rect* src,
                               const SDL_FPoint* pivot) {
    if (pic.pending || !pic.texture) {
        ++missing_;
        return;
    }
    DrawCommand c;
    c.texture = pic.texture;
    if (src) {
        c.src = *src;
        c.wholeSource = false;
    }
    c.dst = dst;
    c.angle = angle;
    if (pivot) {
        c.pivot = *pivot;
        c.hasPivot = true;
    }
    c.flip = flip;
    c.color = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    c.blend = !(pic.opaque && c.color.a == 255);
    // Unturned and drawn within 2% of the texture's own pixels: nearest sampling shows the same picture.
    const float sw = static_cast<float>(src ? src->w : pic.w);
    const float sh = static_cast<float>(src ? src->h : pic.h);
    const double turn = std::fmod(std::fabs(angle), 360.0);
    c.nearest = !pic.placeholder && (turn < 1e-3 || turn > 360.0 - 1e-3) && sw > 0.0f && sh > 0.0f &&
                std::fabs(dst.w - sw) <= 0.02f * sw && std::fabs(dst.h - sh) <= 0.02f * sh;
    commands_.push_back(c);
}

void SceneRenderer::prepareSprite(const Camera& cam, const SpriteDraw& d) {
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
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    int flip = (d.size.x < 0.0f ? SDL_FLIP_HORIZONTAL : 0) | (d.size.y < 0.0f ? SDL_FLIP_VERTICAL : 0);
    addPicture(pic, dst, -static_cast<double>(d.angle), d.color, static_cast<SDL_RendererFlip>(flip));
}

void SceneRenderer::prepareImage(const Camera& cam, const UIImage& img) {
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
    Vec2 c = cam.worldToScreen({p.x, p.y});
    float fill = img.filled ? img.fillAmount() : 1.0f;
    // The filled part keeps its place in the whole picture: it grows from the left edge, and turns
    // about the centre of the whole picture.
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(pic.w * fill))), pic.h};
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w * fill, h};
    SDL_FPoint pivot{w * 0.5f, h * 0.5f};
    int flip = (sx < 0.0f ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0.0f ? SDL_FLIP_VERTICAL : 0);
    addPicture(pic, dst, -static_cast<double>(e.z), img.color, static_cast<SDL_RendererFlip>(flip), &src,
               &pivot);
}

void SceneRenderer::prepareText(const Camera& cam, const UIText& txt) {
    const GameObject& o = txt.gameObject();
    Vec3 p = o.position();
    Vec3 s = o.lossyScale();
    Vec3 e = o.eulerAngles();
    float ppu = pixelsPerUnit(cam);
    const int px = textPixels(txt, ppu);
    if (px == 0) return;
    const float em = txt.height * std::fabs(s.y) * ppu;
    const TextRenderer::Align align = textAlign(txt);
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
        DrawCommand box;
        box.dst = {left, c.y - h * 0.5f, w, h};
        box.color = {255, 0, 255, 160};
        commands_.push_back(box);
        return;
    }
    float w = run.w * k * squash;
    float h = run.h * k;
    float left = align == TextRenderer::Align::Left    ? c.x
                 : align == TextRenderer::Align::Right ? c.x - w
                                                       : c.x - w * 0.5f;
    SDL_FRect dst{left, c.y - h * 0.5f, w, h};
    SDL_FPoint pivot{c.x - left, h * 0.5f};
    ArtLibrary::Picture pic{run.texture, false, false, false, run.w, run.h};
    addPicture(pic, dst, -static_cast<double>(e.z), txt.color, SDL_FLIP_NONE, nullptr, &pivot);
}

}  // namespace eng::sdl
