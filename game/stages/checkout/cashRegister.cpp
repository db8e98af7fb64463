/*
 * Each purchase passes through two trigger contacts that form a loop. Arrival at the till stores
 * the price, stops the belt and switches off the till's own collider; the drop into the bag
 * switches that collider on again and restarts the belt. Both objects run this same code and are
 * told apart by name. The bag's collider is switched off after an item too, so it has to be opened
 * again before the next one can go in.
 */
#include "game/stages/checkout/cashRegister.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/audio.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/checkout/Decimal.hpp"

// With a limit of 10, the name "7" gives 7 and "12" falls back to 0.
int cashRegister::priceOf(std::string_view tagName) {
    return checkout::readDecimal(tagName, kHighestPrice).value_or(0);
}

// Runs once on the till and once on the bag, so anything added here happens twice. `things` is
// assigned rather than increased, which keeps it at 9.
void cashRegister::Start() {
    eng::Engine::current().camera().aspect = 1.5f;
    MoveBelt();
    SetPurchasedItems();
    GameManager::Instance().things = 9;
    if (eng::GameObject* sparkle = eng::Find("collide_particle"))
        col_particle = sparkle->get<eng::ParticleSystem>();
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopCcenter);
    // Only the till takes items off the belt and adds a Drag, so the bag skips this.
    if (gameObject().name == "collider") makeRoomForTheItems();
}

// Each item on the belt is moved under "Main" and given a Drag when it reaches the till: the room for
// that is made now, so that the frame an item arrives in allocates nothing.
void cashRegister::makeRoomForTheItems() {
    eng::GameObject* belt = eng::Find("conveyed-belt");
    if (!belt) return;
    const std::size_t items = belt->children().size();
    eng::reserveComponents<Drag>(items);
    // The one extra place is for the Drag that itemAtTill adds.
    for (eng::GameObject* item : belt->children()) item->reserveComponents(item->components().size() + 1);
    if (eng::GameObject* main = eng::Find("Main")) main->reserveChildren(main->children().size() + items);
}

// What Start shows: the bags of the things bought (SetPurchasedItems).
void cashRegister::SayAhead(eng::ShownAhead& ahead) const {
    // These names, vectors and fields have to match SetPurchasedItems pair by pair, or pictures
    // are announced that the scene does not show.
    const GameManager& g = GameManager::Instance();
    eng::SaySprite(ahead, "chalk_bag", chalk, g.chalk);
    eng::SaySprite(ahead, "button_bag", button, g.button);
    eng::SaySprite(ahead, "inches-tape _bag", inchitap, g.inchitap);
    eng::SaySprite(ahead, "iron_bag", iron, g.iron);
    eng::SaySprite(ahead, "needle_bag", needle, g.needle);
    eng::SaySprite(ahead, "thread_bag", thread, g.thread_color);
    eng::SaySprite(ahead, "cloth_bag", cloth, g.Dress_Color);
    eng::SaySprite(ahead, "scissor_bag", sissor, g.sissor);
    eng::SaySprite(ahead, "shower_bag", shower, g.shower);
}

void cashRegister::Update() {
    if (gameObject().name != "collider") return;
    auto* till = gameObject().get<eng::BoxCollider>();
    eng::GameObject* belt = eng::Find("conveyed-belt");
    // A disabled till collider means an item is still waiting to be bagged, so no second one is
    // looked for.
    if (!till || !till->enabled() || !belt) return;
    const eng::Rect at = till->worldBounds();
    for (eng::GameObject* item : belt->children()) {
        auto* box = item->get<eng::BoxCollider>();
        // Only an item whose left edge is past the till's right edge counts as missed. With the
        // till at 2 to 3, a left edge at 3.5 is taken, while one at 2.8 still overlaps and is left
        // to OnTriggerEnter.
        if (!item->activeInHierarchy() || !box || !box->enabled() || box->worldBounds().minX <= at.maxX)
            continue;
        // Back to the till: its centre on the till's centre.
        const eng::Rect b = box->worldBounds();
        eng::Vec3 p = item->position();
        // Shifts by the distance between the two centres, because an item's position need not be
        // the middle of its collider. With centres 2.5 and 4.5, an item at x 4.3 goes to 2.3.
        item->setPosition({p.x + (at.minX + at.maxX) * 0.5f - (b.minX + b.maxX) * 0.5f, p.y, p.z});
        itemAtTill(*item);
        // Stops here because itemAtTill has just taken the item out of the belt's children, the
        // list this loop walks, and has closed the till.
        return;
    }
}

// The target x is absolute, so a restart after StopBelt carries on from where the belt stands.
void cashRegister::MoveBelt() {
    if (eng::GameObject* belt = eng::Find("conveyed-belt"))
        eng::Tween::Move(*belt).x(47).speed(2).ease(eng::Ease::linear);
}

void cashRegister::StopBelt() {
    if (eng::GameObject* belt = eng::Find("conveyed-belt")) eng::Tween::StopAll(*belt);
}

void cashRegister::SetPurchasedItems() {
    const GameManager& g = GameManager::Instance();
    eng::SetSprite("chalk_bag", chalk, g.chalk);
    eng::SetSprite("button_bag", button, g.button);
    eng::SetSprite("inches-tape _bag", inchitap, g.inchitap);
    eng::SetSprite("iron_bag", iron, g.iron);
    eng::SetSprite("needle_bag", needle, g.needle);
    eng::SetSprite("thread_bag", thread, g.thread_color);
    eng::SetSprite("cloth_bag", cloth, g.Dress_Color);
    eng::SetSprite("scissor_bag", sissor, g.sissor);
    eng::SetSprite("shower_bag", shower, g.shower);
}

void cashRegister::MoveObjects(eng::GameObject& obj) {
    if (auto* r = obj.get<eng::SpriteRenderer>()) r->sortingOrder = 3;
    if (eng::GameObject* target = eng::Find("targetObj"))
        eng::Tween::Move(obj).to(target->position()).speed(2).ease(eng::Ease::linear);
}

void cashRegister::OnTriggerEnter(eng::GameObject& other) {
    if (gameObject().name == "collider") itemAtTill(other);
    if (gameObject().name == "bag_Collider") itemInBag(other);
}

void cashRegister::itemAtTill(eng::GameObject& item) {
    const eng::GameObject* tag = item.child(0);
    eng::Engine::current().settings().SetInt("digit", priceOf(tag ? std::string_view(tag->name) : ""));
    // A price typed before this item came (the stored "digit" of an earlier visit, or a first checkout's
    // 0) is not this item's: its price is typed afresh.
    GameManager& g = GameManager::Instance();
    g.plus = false;
    g.zero = false;
    // Once off the belt, the item stays put when the belt runs on, and Update no longer meets it
    // in its search.
    item.setParent(eng::Find("Main"));
    StopBelt();
    item.add<Drag>();
    eng::ShowSprite("plzEntrPrice", true);
    eng::PlaySound("enterPrice");
    // This also switches off the search in Update until itemInBag enables "collider" again.
    eng::EnableCollider(gameObject(), false);
}

void cashRegister::itemInBag(eng::GameObject& item) {
    eng::PlaySound("slidingSound");
    if (col_particle) col_particle->Play();
    eng::EnableCollider(gameObject(), false);
    MoveObjects(item);
    eng::EnableCollider(item, false);
    if (Drag* drag = item.get<Drag>()) eng::Destroy(drag);
    MoveBelt();
    // Found by name because this runs on the bag, not on the till. Without it neither a contact
    // nor Update would take another item.
    eng::EnableCollider("collider", true);
    eng::ShowSprite("hand", false);
    GameManager::Instance().things -= 1;
}
