// The ad facade: the one object through which the scenes ask for advertisements.
//
// It shares the ad object with the AdsManager. When the ad object wakes, the facade publishes the
// configured identifiers of the running platform (this build publishes the Android set) in the shared
// statics that the manager and the rewarded-video offer read, and the first facade to wake becomes
// `instance`. A later ad object (the menu activates a fresh copy on every visit) is a duplicate: it destroys
// itself, with its manager, as it wakes, and leaves the first one, its banners and its loaded ads alone.
//
// Every operation forwards to the AdsManager on the facade's own object, looked up at each call; the facade
// talks to no network and reports nothing back. Scenes call it through `instance`; the static Request*
// helpers do that and ignore a request made while no facade exists yet (a stage opened without the menu
// having woken the ad object).
#pragma once

#include <optional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

class AdsManager;

class VelqorAds : public eng::Behaviour {
  public:
    // The banner placements. The values are fixed: TopCcenter (3) comes before TopRight (4), BottomRight (6)
    // before BottomCenter (7).
    enum class BannerPosition : int {
        TopSmart = 0,
        BottomSmart = 1,
        TopLeft = 2,
        TopCcenter = 3,
        TopRight = 4,
        BottomLeft = 5,
        BottomRight = 6,
        BottomCenter = 7,
    };

    // The publisher's identifiers as issued by each network, set in the scene (empty when unset).
    std::string AndroidAppID, AndroidBannerID, AndroidInterstatialID, AndroidRewardedID;
    std::string IOSAppID, IOSBannerID, IOSInterstatialID, IOSRewardedID;
    std::string FBAndroidBannerID, FBAndroidInterstatialID, FBAndroidRewardedID;
    std::string FB_IOSBannerID, FB_IOSInterstatialID, FB_IOSRewardedID;
    std::string VidloAndroidID, VidloIOS_ID;

    // The shared identifiers of the running platform, empty until the first facade wakes.
    static std::string app_id, banner_id, interstatial_id, rewarded_id;
    static std::string fb_banner_id, fb_interstatial_id, fb_rewarded_id, vidlo_ad_id;
    static VelqorAds* instance;  // the first facade that woke

    VelqorAds();
    ~VelqorAds() override;
    void Awake() override;

    void ShowBanner(BannerPosition pos);
    void Hide_Banner();
    void Default_Hide_Banner();
    void Show_Interstatial();
    void Show_Rewarded_Video();
    void Show_Mediation_Banner(BannerPosition pos);
    void Show_Mediation_Interstatial();
    void Show_Vidlo_video_Ad();

    // Stage scripts ask through these: nothing happens while no facade exists.
    static void RequestBanner(BannerPosition pos) {
        lastBannerAsked = pos;
        if (instance) instance->ShowBanner(pos);
    }
    // The position of the last banner a scene asked for, facade or not (the scene validator keeps
    // touchable objects clear of it).
    static std::optional<BannerPosition> lastBannerAsked;

    // Where a banner at `pos` lies on the game's view, in world units: the view is taken as a landscape
    // phone screen 375 points high (10 units), so a 320 x 50 banner is 8.53 x 1.33 units and a full-width
    // one spans the view's 15 units. The window draws the simulated banners there.
    static eng::Rect bannerArea(BannerPosition pos);
    static void RequestInterstitial() {
        if (instance) instance->Show_Interstatial();
    }

    // Tests only: no facade and empty identifiers, as at process start.
    static void resetForTests();

  private:
    AdsManager* manager() const;
};
