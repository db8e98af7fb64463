// The web addresses the game opens, kept in one place: the game's store page, the maker's page of games
// and the privacy policy. Placeholders of a reserved domain until the publisher's addresses are known.
#pragma once

namespace links {

inline constexpr const char* kStorePage = "https://example.com/dressmaker/store";
inline constexpr const char* kMakerGamesPage = "https://example.com/games";
inline constexpr const char* kPrivacyPolicy = "https://example.com/dressmaker/privacy-policy";

}  // namespace links
