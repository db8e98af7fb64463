/*
 * Turns ad requests from scenes into calls on the AdsManager that shares the facade's object.
 * Awake publishes the identifiers and settles which facade becomes `instance`; a request then
 * comes through a static helper in the header or through a name bound in the constructor, and both
 * end in the same methods. Each method looks the manager up and does nothing when the object has
 * none. The banner methods first hide the other kind of banner, so the two are not asked to show
 * together.
 */
#include "game/ads/VelqorAds.hpp"

#include "engine/core/engine.hpp"
#include "game/ads/AdsManager.hpp"
#include "platform/device/log.hpp"

std::optional<VelqorAds::BannerPosition> VelqorAds::lastBannerAsked;

// Works in world units with the origin at the view's centre, so x runs from -7.5 to 7.5 and y from
// -5 to 5. For TopCcenter the width is 320 * 10 / 375 = 8.53 and the height 1.33, which gives left
// -4.27, bottom 3.67, right 4.27 and top 5.
eng::Rect VelqorAds::bannerArea(BannerPosition pos) {
    constexpr float kUnitsPerPoint = 10.0f / 375.0f;
    constexpr float kHalfWidth = 7.5f, kHalfHeight = 5.0f;
    const bool full = pos == BannerPosition::TopSmart || pos == BannerPosition::BottomSmart;
    const float w = full ? 2.0f * kHalfWidth : 320.0f * kUnitsPerPoint;
    const float h = 50.0f * kUnitsPerPoint;
    const bool top = pos == BannerPosition::TopSmart || pos == BannerPosition::TopLeft ||
                     pos == BannerPosition::TopCcenter || pos == BannerPosition::TopRight;
    // Centring is the default and also fits the full-width banners, since half of 15 is 7.5 and
    // they start at the left edge. A right-hand banner is placed by its far edge: 7.5 - 8.53 =
    // -1.03.
    float left = -w / 2.0f;
    if (pos == BannerPosition::TopLeft || pos == BannerPosition::BottomLeft) left = -kHalfWidth;
    if (pos == BannerPosition::TopRight || pos == BannerPosition::BottomRight) left = kHalfWidth - w;
    const float bottom = top ? kHalfHeight - h : -kHalfHeight;
    return {left, bottom, left + w, bottom + h};
}

std::string VelqorAds::app_id, VelqorAds::banner_id, VelqorAds::interstatial_id, VelqorAds::rewarded_id;
std::string VelqorAds::fb_banner_id, VelqorAds::fb_interstatial_id, VelqorAds::fb_rewarded_id;
std::string VelqorAds::vidlo_ad_id;
VelqorAds* VelqorAds::instance = nullptr;

VelqorAds::VelqorAds() {
    // For controls placed in a scene; the position is the enumeration's number.
    bind("ShowBanner",
         std::function<void(int)>([this](int p) { ShowBanner(static_cast<BannerPosition>(p)); }));
    bind("Hide_Banner", [this] { Hide_Banner(); });
    bind("Default_Hide_Banner", [this] { Default_Hide_Banner(); });
    bind("Show_Interstatial", [this] { Show_Interstatial(); });
    bind("Show_Rewarded_Video", [this] { Show_Rewarded_Video(); });
    bind("Show_Mediation_Banner",
         std::function<void(int)>([this](int p) { Show_Mediation_Banner(static_cast<BannerPosition>(p)); }));
    bind("Show_Mediation_Interstatial", [this] { Show_Mediation_Interstatial(); });
    bind("Show_Vidlo_video_Ad", [this] { Show_Vidlo_video_Ad(); });
}

// The facade lives as long as the process; this only matters when an engine is torn down (tests, exit),
// so that no caller finds a facade that is gone.
VelqorAds::~VelqorAds() {
    // A duplicate that is destroyed must leave the pointer to the first facade in place.
    if (instance == this) instance = nullptr;
}

void VelqorAds::Awake() {
    app_id = AndroidAppID;
    banner_id = AndroidBannerID;
    interstatial_id = AndroidInterstatialID;
    rewarded_id = AndroidRewardedID;
    fb_banner_id = FBAndroidBannerID;
    fb_interstatial_id = FBAndroidInterstatialID;
    fb_rewarded_id = FBAndroidRewardedID;
    vidlo_ad_id = VidloAndroidID;
    if (!instance) {
        instance = this;
    } else {
        // A copy activated on a later visit of the menu: it goes at once, with its manager.
        eng::Destroy(&gameObject());
    }
}

AdsManager* VelqorAds::manager() const {
    return gameObject().get<AdsManager>();
}

void VelqorAds::ShowBanner(BannerPosition pos) {
    AdsManager* m = manager();
    if (!m) return;
    // Runs before the switch, so a position that shows nothing still takes the FB banner down.
    m->Hide_FB_Banner();
    switch (pos) {
        case BannerPosition::TopSmart:
            m->Banner_Top_Smart();
            break;
        case BannerPosition::BottomSmart:
            m->Banner_Bottom_Smart();
            break;
        case BannerPosition::TopLeft:
            m->Banner_Top_Left();
            break;
        case BannerPosition::TopCcenter:
            m->Banner_Top_Center();
            break;
        case BannerPosition::TopRight:
            m->Banner_Top_Right();
            break;
        case BannerPosition::BottomLeft:
            m->Banner_Bottom_Left();
            break;
        case BannerPosition::BottomRight:
            m->Banner_Bottom_Right();
            break;
        case BannerPosition::BottomCenter:
            m->Banner_Bottom_Center();
            break;
        // Reached when a scene control passes a number outside the enumeration, such as 8, since
        // the binding casts it as it is.
        default:
            platform::Log::line("Default Banner");
            break;
    }
}

void VelqorAds::Hide_Banner() {
    if (AdsManager* m = manager()) m->Hide_Banner();
}

void VelqorAds::Default_Hide_Banner() {
    if (AdsManager* m = manager()) {
        m->Hide_FB_Banner();
        m->Hide_Banner();
    }
}

void VelqorAds::Show_Interstatial() {
    if (AdsManager* m = manager()) m->Show_Admob_Interstatial();
}

void VelqorAds::Show_Rewarded_Video() {
    if (AdsManager* m = manager()) m->Show_Rewarded_Video();
}

void VelqorAds::Show_Mediation_Banner(BannerPosition pos) {
    Hide_Banner();
    AdsManager* m = manager();
    if (!m) return;
    switch (pos) {
        case BannerPosition::BottomSmart:
            m->ShowMediationBanner_Bottom();
            break;
        case BannerPosition::TopSmart:
            m->ShowMediationBanner_Top();
            break;
        // Only the two full-width positions have a mediation banner. TopLeft, for example, hides
        // the ordinary banner above and then only logs.
        default:
            platform::Log::line("Default Mediation Banner");
            break;
    }
}

void VelqorAds::Show_Mediation_Interstatial() {
    if (AdsManager* m = manager()) m->ShowMediationInterstatial();
}

void VelqorAds::Show_Vidlo_video_Ad() {
    if (AdsManager* m = manager()) m->Show_Vidlo_Video_Ad();
}

// Forgets the facade without destroying it. When that object is destroyed later, its destructor
// finds `instance` different and leaves a newer facade in place.
void VelqorAds::resetForTests() {
    instance = nullptr;
    for (std::string* s : {&app_id, &banner_id, &interstatial_id, &rewarded_id, &fb_banner_id,
                           &fb_interstatial_id, &fb_rewarded_id, &vidlo_ad_id})
        s->clear();
}
