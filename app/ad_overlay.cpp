#include "app/ad_overlay.hpp"

#include <algorithm>
#include <cstdio>

namespace app {

namespace sim = platform::adnet::sim;

namespace {

const char* networkWords(sim::NetworkId n) {
    switch (n) {
        case sim::NetworkId::First:
            return "first network";
        case sim::NetworkId::Second:
            return "second network";
        case sim::NetworkId::Video:
            return "video network";
    }
    return "ad network";
}

const char* kindWords(sim::AdKind k) {
    switch (k) {
        case sim::AdKind::Banner:
            return "banner";
        case sim::AdKind::Interstitial:
            return "interstitial";
        case sim::AdKind::RewardedVideo:
            return "rewarded video";
        case sim::AdKind::Video:
            return "video";
        case sim::AdKind::None:
            break;
    }
    return "ad";
}

// One colour per network, so a tester sees at once who serves what.
eng::Color networkColour(sim::NetworkId n, bool fullScreen) {
    float a = fullScreen ? 0.96f : 0.92f;
    switch (n) {
        case sim::NetworkId::First:
            return {1.0f, 0.78f, 0.25f, a};
        case sim::NetworkId::Second:
            return {0.36f, 0.56f, 0.95f, a};
        case sim::NetworkId::Video:
            return {0.62f, 0.40f, 0.85f, a};
    }
    return {0.8f, 0.8f, 0.8f, a};
}

OverlayBox bannerBox(const sim::ShowingAd& ad, const OverlayBox& view, float ppp) {
    float w = ad.size.fullWidth || ad.size.width <= 0 ? view.w : static_cast<float>(ad.size.width) * ppp;
    float h = static_cast<float>(ad.size.height > 0 ? ad.size.height : 50) * ppp;
    w = std::min(w, view.w);
    float left = view.x, centre = view.x + (view.w - w) * 0.5f, right = view.x + view.w - w;
    float top = view.y, bottom = view.y + view.h - h;
    switch (ad.position) {
        case sim::ScreenPosition::Top:
            return {centre, top, w, h};
        case sim::ScreenPosition::Bottom:
            return {centre, bottom, w, h};
        case sim::ScreenPosition::TopLeft:
            return {left, top, w, h};
        case sim::ScreenPosition::TopRight:
            return {right, top, w, h};
        case sim::ScreenPosition::BottomLeft:
            return {left, bottom, w, h};
        case sim::ScreenPosition::BottomRight:
            return {right, bottom, w, h};
        case sim::ScreenPosition::FullScreen:
            break;
    }
    return view;
}

}  // namespace

namespace {
// Items cut off the end of a layout, kept with their texts' storage for the next one that grows (per
// thread).
std::vector<AdOverlayItem>& spareItems() {
    thread_local std::vector<AdOverlayItem> spare = [] {
        std::vector<AdOverlayItem> v;
        v.reserve(16);
        return v;
    }();
    return spare;
}

// `reuse` false: items made to be handed out (adOverlay) take nothing from the ones kept aside, which
// would leave with them.
void layOut(const std::vector<sim::ShowingAd>& showing, const OverlayBox& view,
            std::vector<AdOverlayItem>& items, bool reuse) {
    std::vector<AdOverlayItem>& spare = spareItems();
    std::size_t n = 0;
    if (!view.empty()) {
        const float ppp = view.h / kViewHeightPoints;  // pixels per point
        // Banners first, full-screen ads last.
        for (const bool fullScreenPass : {false, true})
            for (const sim::ShowingAd& ad : showing) {
                const bool fullScreen = ad.position == sim::ScreenPosition::FullScreen;
                if (fullScreen != fullScreenPass) continue;
                if (n == items.size()) {
                    if (!reuse || spare.empty()) {
                        items.emplace_back();
                    } else {
                        items.push_back(std::move(spare.back()));
                        spare.pop_back();
                    }
                }
                AdOverlayItem& item = items[n++];
                item.ad = ad;
                item.fullScreen = fullScreen;
                item.fill = networkColour(ad.network, fullScreen);
                item.border = {0.23f, 0.16f, 0.29f, 1.0f};
                item.label.assign("TEST AD  ");
                item.label.append(networkWords(ad.network)).append(" ").append(kindWords(ad.kind));
                item.labelText.clear();
                item.labelPx = 0;
                if (fullScreen) {
                    item.box = view;
                    // 52 points of the 375 of the view's height: 1.39 world units, about 9 mm on a
                    // 6.5-inch phone, big enough for a child's finger.
                    const float side = kCloseSidePoints * ppp, inset = 10.0f * ppp;
                    item.closeBox = {view.x + view.w - side - inset, view.y + inset, side, side};
                    item.closeLabel.assign("X");
                    // The glyph's line (about 1.17 em high) centred in the box, at 0.6 of its side.
                    const float em = side * 0.6f, line = em * 1.17f;
                    item.closeGlyph = {item.closeBox.x + (side - line) * 0.5f,
                                       item.closeBox.y + (side - line) * 0.5f, line, line};
                    item.closeGlyphPx = em;
                    // The label keeps to the middle band, clear of the close control on either side.
                    const float margin = side + 2.0f * inset;
                    item.labelBox = {view.x + margin, view.y + margin, view.w - 2.0f * margin,
                                     view.h - 2.0f * margin};
                } else {
                    item.box = bannerBox(ad, view, ppp);
                    item.closeBox = {};
                    item.closeLabel.clear();
                    item.closeGlyph = {};
                    item.closeGlyphPx = 0;
                    if (ad.size.fullWidth || ad.size.width <= 0) {
                        item.label.append(" (full width)");
                    } else {
                        char dims[32] = {};
                        std::snprintf(dims, sizeof dims, " %dx%d", ad.size.width, ad.size.height);
                        item.label.append(dims);
                    }
                    // Inside the 3-pixel frame, with a little air.
                    const float pad = std::max(4.0f, item.box.h * 0.1f);
                    item.labelBox = {item.box.x + pad, item.box.y + pad * 0.5f, item.box.w - 2.0f * pad,
                                     item.box.h - pad};
                }
            }
    }
    while (items.size() > n) {
        spare.push_back(std::move(items.back()));
        items.pop_back();
    }
}

}  // namespace

std::vector<AdOverlayItem> adOverlay(const std::vector<sim::ShowingAd>& showing, const OverlayBox& view) {
    std::vector<AdOverlayItem> items;
    layOut(showing, view, items, false);
    return items;
}

void makeAdOverlayRoom(std::vector<AdOverlayItem>& items, std::size_t count) {
    constexpr std::size_t kUsualText = 64;
    items.reserve(count);
    std::vector<AdOverlayItem>& spare = spareItems();
    spare.reserve(spare.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        AdOverlayItem& item = spare.emplace_back();
        item.ad.adId.reserve(kUsualText);
        item.label.reserve(kUsualText);
        item.labelText.reserve(kUsualText);
    }
}

void adOverlayInto(const std::vector<sim::ShowingAd>& showing, const OverlayBox& view,
                   std::vector<AdOverlayItem>& items) {
    layOut(showing, view, items, true);
}

void fitLabels(std::vector<AdOverlayItem>& items, const MeasureText& measure, float largestBannerPx,
               float preferredFullScreenPx, int referencePx) {
    constexpr int kSmallest = 6;
    // The two-line layout of the label being fitted, in storage kept from call to call.
    static thread_local std::string twoLines;
    for (AdOverlayItem& it : items) {
        const OverlayBox& room = it.labelBox;
        const float preferred =
            it.fullScreen ? preferredFullScreenPx : std::min(it.box.h * 0.35f, largestBannerPx);
        const int largest = std::max(kSmallest, static_cast<int>(preferred));
        // One line, or "TEST AD" over the rest where the label has its two-blank break.
        const std::string* layouts[2] = {&it.label, nullptr};
        if (std::size_t cut = it.label.find("  "); cut != std::string::npos) {
            twoLines.assign(it.label, 0, cut);
            twoLines.append("\n").append(it.label, cut + 2);
            layouts[1] = &twoLines;
        }
        // Each layout's size guessed from its measure at the reference size (a text's size grows with
        // the em size, but for hinting), so that only the size picked is measured, and a pixel less at a
        // time while it does not fit: a size measured the first time costs its glyphs.
        int guess[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            if (!layouts[i]) continue;
            auto [w, h] = measure(*layouts[i], referencePx);
            float scale = static_cast<float>(largest) / static_cast<float>(referencePx);
            if (w > 0 && h > 0)
                scale = std::min({scale, room.w / static_cast<float>(w), room.h / static_cast<float>(h)});
            guess[i] =
                std::clamp(static_cast<int>(static_cast<float>(referencePx) * scale), kSmallest, largest);
        }
        // The likelier layout first; the other only where its guess could still beat what was found.
        const int order[2] = {guess[1] > guess[0] ? 1 : 0, guess[1] > guess[0] ? 0 : 1};
        it.labelText.assign(it.label);
        it.labelPx = kSmallest;
        int best = 0;
        int bestLayout = -1;
        for (int i : order) {
            if (!layouts[i] || guess[i] < best || (guess[i] == best && i > bestLayout)) continue;
            const std::string& text = *layouts[i];
            int px = guess[i];
            for (; px > kSmallest; --px) {
                auto [fw, fh] = measure(text, px);
                if (static_cast<float>(fw) <= room.w && static_cast<float>(fh) <= room.h) break;
            }
            // At the same size one line is kept over two.
            if (px > best || (px == best && i < bestLayout)) {
                best = px;
                bestLayout = i;
                it.labelText.assign(text);
                it.labelPx = px;
            }
        }
    }
}

std::optional<sim::ShowingAd> closeHit(const std::vector<AdOverlayItem>& items, float x, float y) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->fullScreen && it->closeBox.contains(x, y)) return it->ad;
    return std::nullopt;
}

std::optional<sim::ShowingAd> bannerHit(const std::vector<AdOverlayItem>& items, float x, float y) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (!it->fullScreen && it->box.contains(x, y)) return it->ad;
    return std::nullopt;
}

bool coversView(const std::vector<AdOverlayItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const AdOverlayItem& i) { return i.fullScreen; });
}

}  // namespace app
