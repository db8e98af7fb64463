// What the window draws for the simulated ads.
#include "app/ad_overlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

namespace sim = platform::adnet::sim;

sim::ShowingAd banner(sim::ScreenPosition where, int w, int h, bool fullWidth,
                      sim::NetworkId n = sim::NetworkId::First) {
    sim::ShowingAd ad;
    ad.network = n;
    ad.id = 1;
    ad.kind = sim::AdKind::Banner;
    ad.position = where;
    ad.size = {w, h, fullWidth};
    return ad;
}

sim::ShowingAd fullScreen(sim::NetworkId n, sim::AdKind kind, std::uint64_t id) {
    sim::ShowingAd ad;
    ad.network = n;
    ad.id = id;
    ad.kind = kind;
    return ad;
}

// A letterboxed view: 750 x 500 pixels at (25, 10); 500 / 375 pixels per point.
const app::OverlayBox kView{25, 10, 750, 500};
constexpr float kPpp = 500.0f / 375.0f;

struct BannerCase {
    sim::ScreenPosition where;
    bool fullWidth;
    app::OverlayBox box;
};

TEST(AdOverlay, DrawsEachBannerAtItsSizeAndPlaceOnTheView) {
    const float w = 320 * kPpp, h = 50 * kPpp;
    const BannerCase cases[] = {
        {sim::ScreenPosition::TopLeft, false, {25, 10, w, h}},
        {sim::ScreenPosition::TopRight, false, {25 + 750 - w, 10, w, h}},
        {sim::ScreenPosition::Top, false, {25 + (750 - w) / 2, 10, w, h}},
        {sim::ScreenPosition::BottomLeft, false, {25, 510 - h, w, h}},
        {sim::ScreenPosition::BottomRight, false, {25 + 750 - w, 510 - h, w, h}},
        {sim::ScreenPosition::Bottom, false, {25 + (750 - w) / 2, 510 - h, w, h}},
        {sim::ScreenPosition::Top, true, {25, 10, 750, h}},
        {sim::ScreenPosition::Bottom, true, {25, 510 - h, 750, h}},
    };
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(sim::name(c.where));
        auto items = app::adOverlay({banner(c.where, c.fullWidth ? 0 : 320, 50, c.fullWidth)}, kView);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_NEAR(items[0].box.x, c.box.x, 1e-3);
        EXPECT_NEAR(items[0].box.y, c.box.y, 1e-3);
        EXPECT_NEAR(items[0].box.w, c.box.w, 1e-3);
        EXPECT_NEAR(items[0].box.h, c.box.h, 1e-3);
        EXPECT_FALSE(items[0].fullScreen);
        EXPECT_TRUE(items[0].closeBox.empty());
        EXPECT_EQ(items[0].label.rfind("TEST AD", 0), 0u);
    }
}

TEST(AdOverlay, AFullScreenAdCoversTheViewAboveTheBannersAndItsCloseControlClosesIt) {
    auto items = app::adOverlay({fullScreen(sim::NetworkId::Second, sim::AdKind::Interstitial, 7),
                                 banner(sim::ScreenPosition::TopLeft, 320, 50, false)},
                                kView);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].fullScreen);  // banners first, so the full-screen ad is drawn over them
    const app::AdOverlayItem& ad = items[1];
    EXPECT_TRUE(ad.fullScreen);
    EXPECT_EQ(ad.box, kView);
    EXPECT_NE(ad.label.find("TEST AD"), std::string::npos);
    EXPECT_NE(ad.label.find("interstitial"), std::string::npos);
    ASSERT_FALSE(ad.closeBox.empty());
    EXPECT_TRUE(kView.contains(ad.closeBox.x, ad.closeBox.y));
    EXPECT_TRUE(kView.contains(ad.closeBox.x + ad.closeBox.w, ad.closeBox.y + ad.closeBox.h));
    EXPECT_GT(ad.closeBox.x, kView.x + kView.w / 2);  // top right
    EXPECT_LT(ad.closeBox.y, kView.y + kView.h / 2);

    auto hit = app::closeHit(items, ad.closeBox.x + 1, ad.closeBox.y + 1);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, 7u);
    EXPECT_EQ(hit->network, sim::NetworkId::Second);
    EXPECT_FALSE(app::closeHit(items, kView.x + 5, kView.y + kView.h - 5).has_value());
    EXPECT_TRUE(app::coversView(items));
    EXPECT_FALSE(app::coversView({items[0]}));
}

TEST(AdOverlay, NothingShowingOrNoViewDrawsNothing) {
    EXPECT_TRUE(app::adOverlay({}, kView).empty());
    EXPECT_TRUE(app::adOverlay({banner(sim::ScreenPosition::Top, 320, 50, false)}, {}).empty());
}

}  // namespace

#include "game/ads/VelqorAds.hpp"

namespace {

// The game keeps its touchable objects clear of the banner areas it knows (VelqorAds::bannerArea); the
// window draws the banners, and takes their taps, exactly there.
TEST(AdOverlay, DrawsEveryBannerWhereTheGameKnowsItIsAndTakesTapsThereOnly) {
    using P = VelqorAds::BannerPosition;
    struct Case {
        P position;
        sim::ScreenPosition where;
        bool fullWidth;
    };
    const Case cases[] = {
        {P::TopSmart, sim::ScreenPosition::Top, true},
        {P::BottomSmart, sim::ScreenPosition::Bottom, true},
        {P::TopLeft, sim::ScreenPosition::TopLeft, false},
        {P::TopCcenter, sim::ScreenPosition::Top, false},
        {P::TopRight, sim::ScreenPosition::TopRight, false},
        {P::BottomLeft, sim::ScreenPosition::BottomLeft, false},
        {P::BottomRight, sim::ScreenPosition::BottomRight, false},
        {P::BottomCenter, sim::ScreenPosition::Bottom, false},
    };
    // World units to the view's pixels: 750 x 500 at (25, 10) shows 15 x 10 units, y upwards.
    auto px = [](float x) { return 25.0f + (x + 7.5f) * 50.0f; };
    auto py = [](float y) { return 10.0f + (5.0f - y) * 50.0f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        auto items = app::adOverlay({banner(c.where, c.fullWidth ? 0 : 320, 50, c.fullWidth)}, kView);
        ASSERT_EQ(items.size(), 1u);
        const eng::Rect area = VelqorAds::bannerArea(c.position);
        EXPECT_NEAR(items[0].box.x, px(area.minX), 1e-2);
        EXPECT_NEAR(items[0].box.x + items[0].box.w, px(area.maxX), 1e-2);
        EXPECT_NEAR(items[0].box.y, py(area.maxY), 1e-2);
        EXPECT_NEAR(items[0].box.y + items[0].box.h, py(area.minY), 1e-2);
        // A tap inside is the banner's; one just outside its edge is the game's.
        const float cx = px((area.minX + area.maxX) / 2), cy = py((area.minY + area.maxY) / 2);
        EXPECT_TRUE(app::bannerHit(items, cx, cy).has_value());
        const float outsideY = area.minY > 0 ? py(area.minY - 0.05f) : py(area.maxY + 0.05f);
        EXPECT_FALSE(app::bannerHit(items, cx, outsideY).has_value());
    }
    // A full-screen ad is not a banner: its taps go to its close control.
    sim::ShowingAd full;
    full.kind = sim::AdKind::Interstitial;
    EXPECT_FALSE(app::bannerHit(app::adOverlay({full}, kView), 400, 260).has_value());
}

// The letters of a text's longest line, and its lines (split at '\n').
std::pair<int, int> longestLine(const std::string& text) {
    int lines = 1, longest = 0, run = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    return {longest, lines};
}

// Labels laid out with a font that takes 0.6 em per letter and 1.2 em per line: every label stays inside
// its ad's frame at the sizes a phone, a tablet and a small window give the view, never over the close
// control, with none of its words lost.
TEST(AdOverlay, LabelsAreFittedInsideTheirAds) {
    auto measure = [](const std::string& text, int px) {
        auto [longest, lines] = longestLine(text);
        return std::pair<int, int>{static_cast<int>(0.6 * px * longest + 0.5),
                                   static_cast<int>(1.2 * px * lines + 0.5)};
    };
    struct ViewCase {
        const char* what;
        app::OverlayBox view;
    };
    const ViewCase views[] = {
        {"1024x768", {0, 42, 1024, 683}},        {"portrait 768x1024", {0, 256, 768, 512}},
        {"1200x800", {0, 0, 1200, 800}},         {"600x400", {0, 0, 600, 400}},
        {"2400x1080 phone", {0, 0, 1620, 1080}},
    };
    for (const ViewCase& v : views) {
        SCOPED_TRACE(v.what);
        auto items = app::adOverlay({banner(sim::ScreenPosition::TopRight, 320, 50, false),
                                     banner(sim::ScreenPosition::Bottom, 0, 50, true, sim::NetworkId::Second),
                                     fullScreen(sim::NetworkId::Video, sim::AdKind::RewardedVideo, 7)},
                                    v.view);
        app::fitLabels(items, measure, 28.0f, 36.0f);
        ASSERT_EQ(items.size(), 3u);
        for (const app::AdOverlayItem& it : items) {
            SCOPED_TRACE(it.label);
            auto [w, h] = measure(it.labelText, it.labelPx);
            const app::OverlayBox& l = it.labelBox;
            EXPECT_GE(it.labelPx, 6);
            EXPECT_LE(static_cast<float>(w), l.w);
            EXPECT_LE(static_cast<float>(h), l.h);
            // The label's room lies inside the ad, clear of its 3-pixel frame.
            EXPECT_GE(l.x, it.box.x + 3);
            EXPECT_GE(l.y, it.box.y + 1);
            EXPECT_LE(l.x + l.w, it.box.x + it.box.w - 3);
            EXPECT_LE(l.y + l.h, it.box.y + it.box.h - 1);
            if (it.fullScreen) {
                EXPECT_LE(l.x + l.w, it.closeBox.x);
                EXPECT_GE(l.y, it.closeBox.y + it.closeBox.h);
            }
            // Nothing of the words is lost, whatever the layout.
            std::string words = it.labelText;
            if (auto cut = words.find('\n'); cut != std::string::npos) words.replace(cut, 1, "  ");
            EXPECT_EQ(words, it.label);
        }
    }
}

// The sizes a label is measured at: the reference size, then the size guessed from it, and smaller ones
// only while the guess did not fit. With a font whose text grows with its size a label is measured at
// one size beside the reference and is laid out at the largest size that fits or a pixel less (the
// reference's own measure is rounded to the pixel); with one whose small sizes run narrower than they
// scale (the guess too big) it is still laid out inside its ad.
TEST(AdOverlay, ALabelIsMeasuredAtTheSizeGuessedFromTheReferenceAndFits) {
    struct FontCase {
        const char* what;
        double perLetter;  // em per letter
        int extra;         // pixels added to a line at any size (a narrow small size when negative)
        bool guessFits;    // whether the guess from the reference size always fits
    };
    const FontCase fonts[] = {{"text growing with its size", 0.6, 0, true},
                              {"small sizes narrower than they scale", 0.6, -30, false}};
    const app::OverlayBox views[] = {{0, 0, 1200, 800}, {0, 0, 1620, 1080}, {0, 256, 768, 512}};
    for (const FontCase& f : fonts)
        for (const app::OverlayBox& view : views) {
            SCOPED_TRACE(f.what);
            std::vector<int> sizes;
            auto measure = [&](const std::string& text, int px) {
                sizes.push_back(px);
                auto [longest, lines] = longestLine(text);
                return std::pair<int, int>{
                    std::max(1, static_cast<int>(f.perLetter * px * longest + 0.5) + f.extra),
                    static_cast<int>(1.2 * px * lines + 0.5)};
            };
            for (const sim::ShowingAd& ad :
                 {banner(sim::ScreenPosition::TopRight, 320, 50, false),
                  banner(sim::ScreenPosition::Bottom, 0, 50, true, sim::NetworkId::Second),
                  fullScreen(sim::NetworkId::Video, sim::AdKind::RewardedVideo, 7)}) {
                auto items = app::adOverlay({ad}, view);
                ASSERT_EQ(items.size(), 1u);
                sizes.clear();
                app::fitLabels(items, measure, 28.0f, 36.0f, 16);
                const app::AdOverlayItem& it = items[0];
                SCOPED_TRACE(it.label);
                std::vector<int> others;
                for (int px : sizes)
                    if (px != 16 && std::find(others.begin(), others.end(), px) == others.end())
                        others.push_back(px);
                auto fits = [&](const std::string& text, int px) {
                    auto [w, h] = measure(text, px);
                    return static_cast<float>(w) <= it.labelBox.w && static_cast<float>(h) <= it.labelBox.h;
                };
                EXPECT_TRUE(fits(it.labelText, it.labelPx));
                if (!f.guessFits) continue;
                EXPECT_LE(others.size(), 1u) << "measured at more sizes than the one guessed";
                // Within a pixel of the largest that fits, of either layout, unless the preferred size caps
                // it.
                const float preferred = it.fullScreen ? 36.0f : std::min(it.box.h * 0.35f, 28.0f);
                if (it.labelPx + 1 < static_cast<int>(preferred)) {
                    std::string two = it.label;
                    two.replace(two.find("  "), 2, "\n");
                    EXPECT_FALSE(fits(it.label, it.labelPx + 2));
                    EXPECT_FALSE(fits(two, it.labelPx + 2));
                }
            }
        }
}

}  // namespace
