// The children's-store profile for a test: set while the object lives (scenes built meanwhile are built
// for it), and the profile before it given back after.
#pragma once

#include "game/frontend/ParentalGate.hpp"
#include "scenes/profile.hpp"

namespace gametest {

class ProfileScope {
  public:
    explicit ProfileScope(scenes::Profile p) : before_(scenes::profile()) { scenes::setProfile(p); }
    ~ProfileScope() { scenes::setProfile(before_); }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

  private:
    scenes::Profile before_;
};

}  // namespace gametest
