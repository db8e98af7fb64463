/*
 * Keeps the chosen profile in one plain global, preset at compile time and overwritten by
 * setProfile().
 */
#include "scenes/profile.hpp"

namespace scenes {

namespace {
#if defined(DRESSMAKER_PROFILE_KIDS)
Profile g_profile = Profile::kids;
#else
Profile g_profile = Profile::standard;
#endif
}  // namespace

Profile profile() {
    return g_profile;
}

void setProfile(Profile p) {
    g_profile = p;
}

// Matches exactly, case included: "Kids" or an empty name gives nullopt, not standard.
std::optional<Profile> profileNamed(std::string_view name) {
    if (name == "standard") return Profile::standard;
    if (name == "kids") return Profile::kids;
    return std::nullopt;
}

const char* name(Profile p) {
    return p == Profile::kids ? "kids" : "standard";
}

}  // namespace scenes
