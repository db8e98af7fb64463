// The store profile: the one switch in scene data that says for which kind of store the game is built.
//
// - standard: the game as it always was.
// - kids: ready for children's app stores. Every web address, ad click-through and the rewarded-video
//   offer waits behind a parental gate; every ad request of every network is child-directed; no ad is
//   requested before the privacy notice is accepted; interstitials come only after the first stage is
//   done and no more often than kKidsInterstitialInterval; the menu has a grown-ups' corner (music,
//   sounds, the privacy policy, what the game collects), behind the gate too.
//
// The builders read it when they build a scene and set the scripts' fields from it, so a scene is the
// same whatever the profile was when an earlier scene was built. A build picks its profile with the
// CMake option DRESSMAKER_PROFILE (standard or kids); tests and demos change it with setProfile() (the
// command line's --profile, the web page's ?profile=).
#pragma once

#include <optional>
#include <string_view>

namespace scenes {

enum class Profile { standard, kids };

Profile profile();
void setProfile(Profile p);
// "standard" or "kids"; nothing for any other name.
std::optional<Profile> profileNamed(std::string_view name);
const char* name(Profile p);

// The least time between two interstitials in the kids profile, in seconds of game time.
inline constexpr double kKidsInterstitialInterval = 180.0;

}  // namespace scenes
