// The dress cutting stage: shows the ordered dress in the ordered cloth with its outline of hidden dots,
// colours the dots with the ordered thread, and hangs the ordered scissors on the dress's scissors carrier.
// The chalk's tip and the scissors' target carry `cuttingDressTrigger`, which runs the stage from there.
//
// The hint: "Points" first shows the first dot. Once the chalk has been taken up, whenever it stands still
// (held without moving, or let go) for a moment while dots are still unmarked, the hint moves to the
// unmarked dot nearest to where the chalk's tip last was on the cloth, so a child who missed a few dots
// is shown where they are.
#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/media/sprite.hpp"

class CuttingDress : public eng::Behaviour {
  public:
    // Indexed directly by the order's values (entries below each range stay empty).
    std::vector<eng::GameObject*> Dresses;  // by Dress, inactive in the scene
    std::vector<eng::GameObject*> design;   // by Dress_Color: the active dress's patterns, filled at start
    std::vector<eng::Sprite> thread_dot_Sprite;  // by thread_color: the marking dot
    std::vector<eng::Sprite> chalks;             // by chalk: the chalk's picture
    std::vector<eng::GameObject*> Sissor;        // by sissor: scissors pictures with their snipping

    void Start() override;
    void SayAhead(eng::ShownAhead& ahead) const override;
    void Update() override;
    // Gives every active dot (tag "dots") the dot picture of the ordered thread colour.
    void FindAllObjectsOFDots();
    // Fills design with the pattern children of `des` (order::kDressPatterns).
    void SetDesignToArray(eng::GameObject* des);

  private:
    void pointAtNearestUnmarkedDot();

    std::vector<eng::ObjectId> dots_;  // the active dress's dots, found at start
    eng::ObjectId hint_{};
    eng::ObjectId chalk_{};
    eng::ObjectId tip_{};
    eng::Vec3 hintOffset_{};  // from a dot to the hint that points at it
    bool taken_ = false;      // the chalk has been taken up at least once
    bool hinted_ = false;     // the hint was moved for the present stop
    eng::Vec3 lastTip_{};     // where the tip was while held
    double still_ = 0.0;      // how long the chalk has not moved (or not been held)
};
