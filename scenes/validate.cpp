#include "scenes/validate.hpp"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/BackButton.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/nextSceneScript.hpp"
#include "game/frontend/ParentalGate.hpp"
#include "game/input/Drag.hpp"
#include "scenes/buttons.hpp"
#include "scenes/cash_register.hpp"
#include "scenes/cloth_cutting.hpp"
#include "scenes/counter_scene.hpp"
#include "scenes/dress_cutting.hpp"
#include "scenes/last_scene.hpp"
#include "scenes/loading_scene.hpp"
#include "scenes/main_menu.hpp"
#include "scenes/pressing.hpp"
#include "scenes/profile.hpp"
#include "scenes/shopping_scene.hpp"
#include "scenes/stitching.hpp"
#include "scenes/test_scene.hpp"

namespace scenes {

// ---------------------------------------------------------------- the scenes' own checks

SceneCheck checkFor(const std::string& scene) {
    // One line per scene: the scene's name and its check (declared with its builder).
    static const std::map<std::string, SceneCheck> checks = {
        {"TestScene", checkTestScene},          {"LoadingScene", checkLoadingScene},
        {"0MainScene", checkMainMenu},          {"1CounterScene", checkCounterScene},
        {"2shopping", checkShoppingScene},      {"3cashRgister", checkCashRegister},
        {"4cuttingClothes", checkClothCutting}, {"5pressingScene", checkPressing},
        {"6cuttingDress", checkDressCutting},   {"7stichingDress", checkStitching},
        {"8button", checkButtonStage},          {"LastScene", checkLastScene},
    };
    auto it = checks.find(scene);
    return it == checks.end() ? SceneCheck{} : it->second;
}

// ---------------------------------------------------------------- SceneChecker

std::string SceneChecker::typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

void SceneChecker::problem(const std::string& what) {
    problems_.push_back(scene_ + ": " + context_ + what);
}

eng::GameObject* SceneChecker::object(std::string_view name) {
    eng::GameObject* o = engine_.world().find(name);
    if (!o) problem("no active object \"" + std::string(name) + "\"");
    return o;
}

eng::GameObject* SceneChecker::anyObject(std::string_view name) {
    eng::GameObject* o = engine_.world().findIncludingInactive(name);
    if (!o) problem("no object \"" + std::string(name) + "\"");
    return o;
}

eng::GameObject* SceneChecker::tagged(std::string_view tag) {
    eng::GameObject* o = engine_.world().findWithTag(tag);
    if (!o) problem("no active object tagged \"" + std::string(tag) + "\"");
    return o;
}

void SceneChecker::covers(std::string_view what, std::size_t size, const OrderRange& range) {
    if (size <= static_cast<std::size_t>(range.high))
        problem(std::string(what) + " has " + std::to_string(size) + " entries; " + range.field +
                " goes up to " + std::to_string(range.high) + ", so it needs " +
                std::to_string(range.high + 1));
}

void SceneChecker::acrossRange(const OrderRange& range, const std::function<void(std::int32_t)>& body) {
    eachValue(range, [&](std::int32_t v) {
        engine_.loadSceneNow(scene_);
        engine_.step(1.0 / 60.0);
        body(v);
    });
}

void SceneChecker::eachValue(const OrderRange& range, const std::function<void(std::int32_t)>& body) {
    GameManager& g = GameManager::Instance();
    const std::int32_t saved = g.*range.member;
    for (std::int32_t v : range.values()) {
        g.*range.member = v;
        context_ = std::string("with ") + range.field + " = " + std::to_string(v) + ": ";
        body(v);
    }
    context_.clear();
    g.*range.member = saved;
}

void SceneChecker::dressPatterns(std::string_view what, const std::vector<eng::GameObject*>& dresses) {
    for (std::size_t d = 1; d < dresses.size(); ++d)
        if (dresses[d] &&
            dresses[d]->children().size() < static_cast<std::size_t>(order::kDressPatterns.high))
            problem(std::string(what) + "[" + std::to_string(d) +
                    "] has fewer patterns than there are cloths");
}

eng::GameObject* SceneChecker::trigger(std::string_view name) {
    eng::GameObject* o = object(name);
    if (!o) return nullptr;
    const auto* box = o->get<eng::BoxCollider>();
    if (!box || !box->isTrigger) problem("\"" + std::string(name) + "\" has no trigger");
    return o;
}

// ---------------------------------------------------------------- the checks every scene gets

namespace {

bool isGameScene(const std::string& scene) {
    if (scene == "LoadingScene") return true;
    for (int stage = 0; stage <= 10; ++stage)
        if (LoadingScene::sceneFor(stage) == scene) return true;
    return false;
}

// The stage (1 to 9) that a scene plays, or 0.
int stageOf(const std::string& scene) {
    for (int stage = 1; stage <= 9; ++stage)
        if (LoadingScene::sceneFor(stage) == scene) return stage;
    return 0;
}

void checkButtons(SceneChecker& c) {
    eng::World& w = c.engine().world();
    for (eng::GameObject* o : w.objects()) {
        auto* b = o->get<eng::UIButton>();
        if (!b || b->onClick.operation.empty()) continue;  // a button without an operation only catches taps
        const std::string& op = b->onClick.operation;
        eng::GameObject* target = b->onClick.target.valid() ? w.resolve(b->onClick.target) : o;
        if (!target) {
            c.problem("button \"" + o->name + "\" targets an object that is not in the scene");
            continue;
        }
        std::vector<eng::Behaviour*> behaviours;
        target->getAll(behaviours);
        bool answered = false;
        for (eng::Behaviour* bh : behaviours) answered = answered || bh->has(op);
        if (!answered)
            c.problem("button \"" + o->name + "\": nothing on \"" + target->name + "\" answers \"" + op +
                      "\"");
        if (op == "OnClickNextButtoN") {
            const int* stage = std::get_if<int>(&b->onClick.argument);
            if (!stage || LoadingScene::sceneFor(*stage).empty())
                c.problem("next button \"" + o->name + "\" passes no stage number of the scene table");
        }
    }
}

// No touchable object (a button that does something, a collider) within kBannerClearance of the
// banner the scene asked for: a tap meant for the game never lands on the ad, and a tap on the ad (which
// the ad takes, as a native banner view does) was never meant for the game.
void checkBannerClearance(SceneChecker& c, VelqorAds::BannerPosition pos, const char* when) {
    eng::Rect area = VelqorAds::bannerArea(pos);
    area = {area.minX - kBannerClearance, area.minY - kBannerClearance, area.maxX + kBannerClearance,
            area.maxY + kBannerClearance};
    for (eng::GameObject* o : c.engine().world().objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        std::optional<eng::Rect> bounds;
        if (auto* b = o->get<eng::UIButton>(); b && !b->onClick.operation.empty()) bounds = b->worldBounds();
        if (auto* col = o->get<eng::BoxCollider>(); col && !bounds) bounds = col->worldBounds();
        if (bounds && bounds->overlaps(area))
            c.problem("\"" + o->name + "\" lies within " + std::to_string(kBannerClearance).substr(0, 3) +
                      " units of the banner at position " + std::to_string(static_cast<int>(pos)) + " " +
                      when);
    }
}

void checkStage(SceneChecker& c, int stage) {
    eng::World& w = c.engine().world();
    auto* back = c.script<BackButton>();
    if (back && !c.engine().hasScene(back->goToScene))
        c.problem("the BackButton names \"" + back->goToScene + "\", which is not a scene");
    eng::GameObject* next = w.findIncludingInactive("nextButton");
    if (!next) next = w.findIncludingInactive("nextScene");
    if (!next) {
        c.problem("no next button (\"nextButton\" or \"nextScene\")");
        return;
    }
    auto* button = next->get<eng::UIButton>();
    c.require(next->get<nextSceneScript>() != nullptr, "the next button lacks its nextSceneScript");
    if (!button) {
        c.problem("the next button has no UIButton");
        return;
    }
    const int* to = std::get_if<int>(&button->onClick.argument);
    c.require(button->onClick.operation == "OnClickNextButtoN" && to && *to == stage + 1,
              "the next button does not lead to stage " + std::to_string(stage + 1));
}

}  // namespace

// ---------------------------------------------------------------- touch areas

namespace {

// What a finger touches on `o`, when anything: a button's area, or a collider on an object whose scripts
// answer a press (a trigger that only receives other objects is no touch area, unless it is dragged).
struct TouchArea {
    eng::Rect rect;
    bool now = false;            // takes a touch at this moment (enabled, interactable, active)
    std::optional<int> uiOrder;  // a UI button's sorting order; none for a collider, which the UI covers
};

std::optional<TouchArea> touchArea(const eng::GameObject& o) {
    if (const auto* b = o.get<eng::UIButton>(); b && !b->onClick.operation.empty())
        return TouchArea{b->worldBounds(), b->enabled() && b->interactable && o.activeInHierarchy(),
                         b->sortingOrder};
    const auto* c = o.get<eng::BoxCollider>();
    if (!c) return std::nullopt;
    std::vector<eng::Behaviour*> behaviours;
    const_cast<eng::GameObject&>(o).getAll(behaviours);
    if (behaviours.empty()) return std::nullopt;
    if (c->isTrigger && !o.get<Drag>()) return std::nullopt;
    return TouchArea{c->worldBounds(), c->enabled() && o.activeInHierarchy(), std::nullopt};
}

// A UI button in the way of touches at this moment (a panel's backdrop among them, which does nothing
// itself): whatever lies wholly under it, lower in the UI or not in the UI at all, takes no touch now.
struct Cover {
    const eng::GameObject* object;
    eng::Rect rect;
    int order;
};

bool covered(const TouchArea& a, const eng::GameObject& o, const std::vector<Cover>& covers) {
    for (const Cover& c : covers) {
        if (c.object == &o || (a.uiOrder && c.order <= *a.uiOrder)) continue;
        if (c.rect.minX <= a.rect.minX && c.rect.maxX >= a.rect.maxX && c.rect.minY <= a.rect.minY &&
            c.rect.maxY >= a.rect.maxY)
            return true;
    }
    return false;
}

bool visible(const eng::Rect& r, const eng::Rect& view) {
    return r.maxX > view.minX && r.minX < view.maxX && r.maxY > view.minY && r.minY < view.maxY;
}

}  // namespace

void checkTouchAreas(SceneChecker& c) {
    eng::World& w = c.engine().world();
    const eng::Rect view = c.engine().camera().worldView();
    struct Area {
        const eng::GameObject* object;
        eng::Rect rect;
    };
    std::vector<Cover> covers;
    for (const eng::GameObject* o : w.objects())
        if (const auto* b = o->get<eng::UIButton>();
            b && !o->destroyed() && o->activeInHierarchy() && b->enabled() && b->interactable)
            covers.push_back({o, b->worldBounds(), b->sortingOrder});
    std::vector<Area> areas;
    for (const eng::GameObject* o : w.objects()) {
        if (o->destroyed()) continue;
        const std::optional<TouchArea> area = touchArea(*o);
        if (!area) continue;
        const eng::Rect* r = &area->rect;
        const float width = r->maxX - r->minX, height = r->maxY - r->minY;
        if (width + 1e-4f < kMinTouchSize || height + 1e-4f < kMinTouchSize)
            c.problem("\"" + o->name + "\" is touched over " + std::to_string(width) + " x " +
                      std::to_string(height) + ", less than " + std::to_string(kMinTouchSize) + " each way");
        if (area->now && visible(*r, view) && !covered(*area, *o, covers)) areas.push_back({o, *r});
    }
    // Apart: the gap between two touch areas on screen at once, along the axis where they are apart.
    for (std::size_t i = 0; i < areas.size(); ++i)
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            const eng::Rect& a = areas[i].rect;
            const eng::Rect& b = areas[j].rect;
            const float gapX = std::max(a.minX - b.maxX, b.minX - a.maxX);
            const float gapY = std::max(a.minY - b.maxY, b.minY - a.maxY);
            if (std::max(gapX, gapY) + 1e-4f < kMinTouchGap)
                c.problem("\"" + areas[i].object->name + "\" and \"" + areas[j].object->name +
                          "\" are touched less than " + std::to_string(kMinTouchGap) + " apart");
        }
}

std::vector<std::string> validateScene(eng::Engine& engine, const std::string& scene) {
    return validateScene(engine, scene, checkFor(scene));
}

std::vector<std::string> validateScene(eng::Engine& engine, const std::string& scene, const SceneCheck& own) {
    SceneChecker c(engine, scene);
    if (!engine.hasScene(scene)) {
        c.problem("not a registered scene");
        return c.problems();
    }
    engine.loadSceneNow(scene);
    checkButtons(c);
    if (int stage = stageOf(scene)) checkStage(c, stage);
    if (own) {
        const std::size_t before = c.problems().size();
        own(c);
        // A script that finds what it looks up missing may fail as the scene starts: report, do not run it.
        if (c.problems().size() > before) return c.problems();
    }
    // Afresh, since the scene's own check may have run it: every scene of the game sets its camera.
    engine.camera().aspect = 1.0f;
    engine.loadSceneNow(scene);
    VelqorAds::lastBannerAsked.reset();
    engine.step(1.0 / 60.0);
    if (isGameScene(scene) && std::fabs(engine.camera().aspect - 1.5f) > 1e-6f)
        c.problem("the camera's aspect is not 1.5 once the scene has started");
    // The banner the scene asks for as it starts (the menu 2.3 s after it opens), against what can be
    // touched then; and once more a moment later, when what came into view has settled.
    for (int frame = 0; frame < kBannerWaitFrames && !VelqorAds::lastBannerAsked; ++frame)
        engine.step(1.0 / 60.0);
    if (std::optional<VelqorAds::BannerPosition> pos = VelqorAds::lastBannerAsked) {
        checkBannerClearance(c, *pos, "when the banner is asked for");
        for (int frame = 0; frame < kBannerWaitFrames / 2; ++frame) engine.step(1.0 / 60.0);
        checkBannerClearance(c, *pos, "a second later");
    }
    if (profile() == Profile::kids && !c.anyObject("ParentalGate"))
        c.problem("the children's-store profile needs a parental gate in every scene");
    return c.problems();
}

}  // namespace scenes
