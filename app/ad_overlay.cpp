#include "app/ad_overlay.hpp"

#include <algorithm>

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

std::vector<AdOverlayItem> adOverlay(const std::vector<sim::ShowingAd>& showing, const OverlayBox& view) {
    std::vector<AdOverlayItem> banners, full;
    if (view.empty()) return banners;
    const float ppp = view.h / kViewHeightPoints;  // pixels per point
    for (const sim::ShowingAd& ad : showing) {
        AdOverlayItem item;
        item.ad = ad;
        item.fullScreen = ad.position == sim::ScreenPosition::FullScreen;
        item.fill = networkColour(ad.network, item.fullScreen);
        item.border = {0.23f, 0.16f, 0.29f, 1.0f};
        item.label = std::string("TEST AD  ") + networkWords(ad.network) + " " + kindWords(ad.kind);
        if (item.fullScreen) {
            item.box = view;
            // 52 points of the 375 of the view's height: 1.39 world units, about 9 mm on a 6.5-inch phone,
            // big enough for a child's finger.
            const float side = kCloseSidePoints * ppp, inset = 10.0f * ppp;
            item.closeBox = {view.x + view.w - side - inset, view.y + inset, side, side};
            item.closeLabel = "X";
            // The glyph's line (about 1.17 em high) centred in the box, at 0.6 of its side.
            const float em = side * 0.6f, line = em * 1.17f;
            item.closeGlyph = {item.closeBox.x + (side - line) * 0.5f, item.closeBox.y + (side - line) * 0.5f,
                               line, line};
            item.closeGlyphPx = em;
            // The label keeps to the middle band, clear of the close control on either side.
            const float margin = side + 2.0f * inset;
            item.labelBox = {view.x + margin, view.y + margin, view.w - 2.0f * margin,
                             view.h - 2.0f * margin};
            full.push_back(std::move(item));
        } else {
            item.box = bannerBox(ad, view, ppp);
            if (ad.size.fullWidth || ad.size.width <= 0)
                item.label += " (full width)";
            else
                item.label += " " + std::to_string(ad.size.width) + "x" + std::to_string(ad.size.height);
            // Inside the 3-pixel frame, with a little air.
            const float pad = std::max(4.0f, item.box.h * 0.1f);
            item.labelBox = {item.box.x + pad, item.box.y + pad * 0.5f, item.box.w - 2.0f * pad,
                             item.box.h - pad};
            banners.push_back(std::move(item));
        }
    }
    banners.insert(banners.end(), std::make_move_iterator(full.begin()), std::make_move_iterator(full.end()));
    return banners;
}

void fitLabels(std::vector<AdOverlayItem>& items, const MeasureText& measure, float largestBannerPx,
               float preferredFullScreenPx) {
    constexpr int kSmallest = 6;
    for (AdOverlayItem& it : items) {
        const OverlayBox& room = it.labelBox;
        const float preferred =
            it.fullScreen ? preferredFullScreenPx : std::min(it.box.h * 0.35f, largestBannerPx);
        // One line, or "TEST AD" over the rest where the label has its two-blank break.
        std::vector<std::string> layouts{it.label};
        if (std::size_t cut = it.label.find("  "); cut != std::string::npos)
            layouts.push_back(it.label.substr(0, cut) + "\n" + it.label.substr(cut + 2));
        it.labelText = layouts.front();
        it.labelPx = kSmallest;
        int best = 0;
        for (const std::string& text : layouts) {
            int px = std::max(kSmallest, static_cast<int>(preferred));
            // Scaled down by the measured overflow, then a pixel at a time for rounding and hinting.
            auto [w, h] = measure(text, px);
            if (w > 0 && h > 0) {
                const float scale =
                    std::min({1.0f, room.w / static_cast<float>(w), room.h / static_cast<float>(h)});
                px = std::max(kSmallest, static_cast<int>(static_cast<float>(px) * scale));
            }
            for (; px > kSmallest; --px) {
                auto [fw, fh] = measure(text, px);
                if (static_cast<float>(fw) <= room.w && static_cast<float>(fh) <= room.h) break;
            }
            if (px > best) {
                best = px;
                it.labelText = text;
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
