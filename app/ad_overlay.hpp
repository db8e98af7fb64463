// What the window draws for the simulated ads: plain rectangles with labels, computed from what the
// simulated networks say they are showing, so that drawing needs nothing of the networks or the game.
//
// Every ad is marked as a test ad. A banner is a strip of its size at its place on the game's view (a
// 320 x 50 banner in a corner or centred at the top or bottom, a full-width one across the view); an
// interstitial or video covers the whole view and has a close control in its top-right corner. The
// window passes a tap on that control back with closeHit() and SimAdNetworks::close(), which raises the
// network's close events; while a full-screen ad is up, the window keeps pointer input from the game.
//
// Sizes: ad sizes are in points, and the view is taken as a landscape phone screen 375 points high, so a
// banner covers the same share of the view at any window size.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "platform/adnet/sim/sim_types.hpp"

namespace app {

// A rectangle in output pixels, y downwards (as the window draws).
struct OverlayBox {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
    bool empty() const { return w <= 0.0f || h <= 0.0f; }
    friend bool operator==(const OverlayBox&, const OverlayBox&) = default;
};

struct AdOverlayItem {
    platform::adnet::sim::ShowingAd ad;
    OverlayBox box;     // the ad
    eng::Color fill;    // its background
    eng::Color border;  // a frame around it
    std::string label;  // e.g. "TEST AD  first network banner 320x50"
    // The label as drawn (set by fitLabels): on one line, or in two ("TEST AD" over the rest) where one
    // does not fit, at the largest font size (em, pixels) that keeps it inside labelBox.
    std::string labelText;
    int labelPx = 0;
    OverlayBox labelBox;  // the part of the ad the label may take (inside the frame; for full-screen ads,
                          // clear of the close control)
    bool fullScreen = false;
    OverlayBox closeBox;     // full-screen ads: the close control; empty for banners
    std::string closeLabel;  // "X" on full-screen ads
    OverlayBox closeGlyph;   // where the label's line is drawn, inside closeBox
    float closeGlyphPx = 0;  // its font size (em) in pixels
};

inline constexpr float kViewHeightPoints = 375.0f;
inline constexpr float kCloseSidePoints = 52.0f;  // the close control's side

// The items to draw over `view` (the game's letterboxed view in output pixels), banners first and
// full-screen ads last, so that a full-screen ad covers the banners.
std::vector<AdOverlayItem> adOverlay(const std::vector<platform::adnet::sim::ShowingAd>& showing,
                                     const OverlayBox& view);
// The same items written over `items` in place (their texts' storage kept, items cut off the end kept
// aside for the next layout that grows), so that laying the overlay out again allocates nothing once it
// has held as many items.
// Room ahead for `count` items with labels of usual length (in `items`, and that many more kept aside
// with their storage), so that laying out that many allocates nothing even the first time.
void makeAdOverlayRoom(std::vector<AdOverlayItem>& items, std::size_t count);
void adOverlayInto(const std::vector<platform::adnet::sim::ShowingAd>& showing, const OverlayBox& view,
                   std::vector<AdOverlayItem>& items);

// The pixel size (width, height) a text takes at a font size (em, pixels), lines split at '\n'.
using MeasureText = std::function<std::pair<int, int>(const std::string& text, int px)>;

// Lays every item's label out to fit its labelBox: at most 35% of a banner's height (and at most
// `largestBannerPx`), `preferredFullScreenPx` on a full-screen ad; on one line, else on two, and smaller
// until it fits; never below 6 pixels. So a label is never cut by the ad's edge, nor drawn over the
// letterbox bars beside the view. Allocates nothing once its labels have been laid out before.
// Each label's size is guessed from its measure at `referencePx` (a size the text renderer keeps
// measured), then measured at the size guessed, and a pixel less while it does not fit.
void fitLabels(std::vector<AdOverlayItem>& items, const MeasureText& measure, float largestBannerPx,
               float preferredFullScreenPx, int referencePx = 16);

// The full-screen ad whose close control is under the point, if any (the topmost one).
std::optional<platform::adnet::sim::ShowingAd> closeHit(const std::vector<AdOverlayItem>& items, float x,
                                                        float y);

// The banner under the point, if any (the topmost one); full-screen ads are not banners.
std::optional<platform::adnet::sim::ShowingAd> bannerHit(const std::vector<AdOverlayItem>& items, float x,
                                                         float y);

// Whether any item covers the whole view (pointer input then belongs to the ad, not the game).
bool coversView(const std::vector<AdOverlayItem>& items);

}  // namespace app
