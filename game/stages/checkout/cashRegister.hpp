// The cash register belt: carries the nine purchases to the till one by one and takes them into the bag.
//
// Two objects carry this script, the till point "collider" and the bag's mouth "bag_Collider". Both run
// the start step (camera aspect, belt, the order's pictures, `things`, the sparkle, the banner); a trigger
// contact decides by the object's own name:
// - the till: an item has arrived. Its price, the name of its first child, becomes the stored setting
//   "digit" (the price the calculator expects); the item leaves the belt for "Main", the belt stops, the
//   item becomes draggable, the sign asks for the price, and the till closes until the item is bagged, so
//   only one item waits at a time.
// - the bag (opened by the calculator once the price is added): the item slides into the bag and can no
//   longer be picked up, the belt runs on, the till opens for the next item.
// Contacts are taken where things stand after each frame, so one long frame (a stall of more than a
// second) can carry an item across the till without the two ever overlapping; the open till then takes
// the first item it finds beyond it as arrived, back at the till, or the belt would run out with
// purchases on it and the checkout could never finish.
// A price that cannot be read (anything but decimal digits, or more than the calculator can type) is
// taken as 0: the item is then priced with the "0" key like any other, so the checkout always finishes.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"

class cashRegister : public eng::Behaviour {
  public:
    // Pictures of the purchases, indexed directly by the order's field (entries below its range unused).
    std::vector<eng::Sprite> chalk;               // by `chalk`, on "chalk_bag"
    std::vector<eng::Sprite> iron;                // by `iron`, on "iron_bag"
    std::vector<eng::Sprite> sissor;              // by `sissor`, on "scissor_bag"
    std::vector<eng::Sprite> button;              // by `button`, on "button_bag"
    std::vector<eng::Sprite> inchitap;            // by `inchitap`, on "inches-tape _bag"
    std::vector<eng::Sprite> needle;              // by `needle`, on "needle_bag"
    std::vector<eng::Sprite> thread;              // by `thread_color`, on "thread_bag"
    std::vector<eng::Sprite> cloth;               // by `Dress_Color`, on "cloth_bag"
    std::vector<eng::Sprite> shower;              // by `shower`, on "shower_bag"
    eng::ParticleSystem* col_particle = nullptr;  // found at start: the sparkle at the bag

    // The highest price the calculator can take ("1" then "0").
    static constexpr int kHighestPrice = 10;

    void Start() override;
    void SayAhead(eng::ShownAhead& ahead) const override;
    void Update() override;
    void OnTriggerEnter(eng::GameObject& other) override;

    void MoveBelt();
    void StopBelt();
    void SetPurchasedItems();
    void MoveObjects(eng::GameObject& obj);

    // The price written as an item's tag name: 0 to kHighestPrice, and 0 when it cannot be read.
    static int priceOf(std::string_view tagName);

  private:
    void makeRoomForTheItems();
    void itemAtTill(eng::GameObject& item);
    void itemInBag(eng::GameObject& item);
};
