/*
 * Sets up the marking and cutting of the ordered dress, then watches the chalk and moves the hint
 * when the child gets stuck. Start reads the order from GameManager, gathers the dots and keeps
 * the ids of the hint, the chalk and its tip. Update resolves those ids each frame and times how
 * long the tip has stood still, and pointAtNearestUnmarkedDot then picks the new place. Progress
 * is shared with cuttingDressTrigger through each dot's collider and through GameManager's
 * dotCounter.
 */
#include "game/stages/tailoring/CuttingDress.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/physics/physics.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Order.hpp"

namespace {

// How long the chalk stands still before the hint shows the way on.
constexpr double kHintPatience = 1.0;

// The collider is the only record of a dot's state: cuttingDressTrigger turns it off when it
// counts the dot. A null dot, or one without a box collider, is taken as marked, so the hint
// passes it by.
bool unmarked(const eng::GameObject* dot) {
    const auto* c = dot ? dot->get<eng::BoxCollider>() : nullptr;
    return c && c->enabled();
}

}  // namespace

void CuttingDress::Start() {
    eng::Engine::current().camera().aspect = 1.5f;
    GameManager& gm = GameManager::Instance();
    design.assign(order::Dress_Color.slots(), nullptr);
    eng::GameObject* dress = eng::Entry(Dresses, gm.Dress);
    if (dress) dress->SetActive(true);
    // Comes after the dress is activated, because the search collects active dots; earlier, this
    // dress's outline would be missed.
    FindAllObjectsOFDots();
    SetDesignToArray(dress);
    if (auto* pattern = eng::Entry(design, gm.Dress_Color)) pattern->SetActive(true);
    eng::SetSprite("Chalk", chalks, gm.chalk);
    // cuttingDressTrigger ends the marking when this count equals the dress's number of dots, so a
    // count left from before would shift that moment.
    gm.dotCounter = 0;
    if (auto* scissors = eng::Entry(Sissor, gm.sissor)) {
        scissors->SetActive(true);
        // The carrier's name is built from the dress number, so dress 2 uses "Dress 2 Animation";
        // currentCarrier in cuttingDressTrigger builds the same name, and the two must stay alike.
        scissors->setParent(eng::Find("Dress " + std::to_string(gm.Dress) + " Animation"));
    }
    eng::World& world = eng::Engine::current().world();
    if (eng::GameObject* hint = eng::Find("Points")) {
        hint_ = hint->id();
        // The hint starts at the first dot of the outline; it keeps that offset from every dot it shows.
        if (!dots_.empty())
            if (const eng::GameObject* first = world.resolve(dots_.front()))
                hintOffset_ = hint->position() - first->position();
    }
    if (eng::GameObject* chalk = eng::Find("Chalk")) chalk_ = chalk->id();
    if (eng::GameObject* tip = eng::Find("chalk_collider")) tip_ = tip->id();
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopRight);
}

// What Start shows: the ordered dress in its cloth, the ordered chalk and scissors.
void CuttingDress::SayAhead(eng::ShownAhead& ahead) const {
    const GameManager& gm = GameManager::Instance();
    const eng::GameObject* dress = eng::Entry(Dresses, gm.Dress);
    ahead.object(dress);
    ahead.object(order::patternOf(dress, gm.Dress_Color));
    order::sayDots(ahead, dress, eng::Entry(thread_dot_Sprite, gm.thread_color));
    eng::SaySprite(ahead, "Chalk", chalks, gm.chalk);
    ahead.object(eng::Entry(Sissor, gm.sissor));
}

void CuttingDress::Update() {
    eng::Engine& engine = eng::Engine::current();
    eng::GameObject* hint = engine.world().resolve(hint_);
    const eng::GameObject* tip = engine.world().resolve(tip_);
    // DisableChalk deactivates "Points", so from the end of the marking on Update stops here.
    if (!hint || !hint->activeInHierarchy() || !tip) return;
    const eng::GameObject* pressed = engine.pressedObject();
    const bool held = pressed && pressed->id() == chalk_;
    // Squares are compared, so the limit is 0.05 units: a shift of 0.04 gives 0.0016, below
    // 0.0025, and counts as standing still, while 0.06 gives 0.0036 and counts as a move. lastTip_
    // changes on a counted move only, so slow drift adds up until it passes the limit.
    if (held && (!taken_ || eng::distanceSquaredXY(tip->position(), lastTip_) > 0.05f * 0.05f)) {
        taken_ = true;
        hinted_ = false;
        still_ = 0.0;
        lastTip_ = tip->position();
        return;
    }
    // Nothing is timed before the chalk is first taken up, nor after the hint has moved; the next
    // counted move clears hinted_ and starts the wait afresh.
    if (!taken_ || hinted_) return;
    still_ += eng::Time::deltaTime();
    if (still_ >= kHintPatience) pointAtNearestUnmarkedDot();
}

void CuttingDress::pointAtNearestUnmarkedDot() {
    eng::World& world = eng::Engine::current().world();
    eng::GameObject* hint = world.resolve(hint_);
    const eng::GameObject* nearest = nullptr;
    for (eng::ObjectId id : dots_) {
        const eng::GameObject* d = world.resolve(id);
        if (!unmarked(d)) continue;
        // Measured from the last counted tip position, not from where the chalk is now, since it
        // may have been let go. With equal distances the dot found earlier wins.
        if (!nearest || eng::distanceSquaredXY(d->position(), lastTip_) <
                            eng::distanceSquaredXY(nearest->position(), lastTip_))
            nearest = d;
    }
    if (!hint || !nearest) return;
    hint->setPosition(nearest->position() + hintOffset_);
    hinted_ = true;
}

void CuttingDress::FindAllObjectsOFDots() {
    const auto* dot = eng::Entry(thread_dot_Sprite, GameManager::Instance().thread_color);
    if (!dot) return;
    dots_.clear();
    for (eng::GameObject* o : eng::Engine::current().world().findAllWithTag("dots")) {
        dots_.push_back(o->id());
        eng::SetSprite(o, *dot);
    }
}

// Start has already sized design; the resize covers a call made without that. Pattern k is child k
// - 1 of the dress, so pattern 3 would come from child 2 and go into slot 3. Without a dress the
// entries keep their values.
void CuttingDress::SetDesignToArray(eng::GameObject* des) {
    if (design.size() < order::Dress_Color.slots()) design.resize(order::Dress_Color.slots(), nullptr);
    if (!des) return;
    for (int k : order::kDressPatterns) design[static_cast<std::size_t>(k)] = des->child(k - 1);
}
