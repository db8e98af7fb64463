// The ad facade: the one object through which the scenes ask for advertisements. It publishes the
// configured ad identifiers when the ad object wakes and forwards every request to the AdsManager on
// the same object. Scenes reach it through VelqorAds::instance.
#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

class VelqorAds : public eng::Behaviour {
public:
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

    std::string AndroidAppID, AndroidBannerID, AndroidInterstatialID, AndroidRewardedID;
    std::string IOSAppID, IOSBannerID, IOSInterstatialID, IOSRewardedID;
    std::string FBAndroidBannerID, FBAndroidInterstatialID, FBAndroidRewardedID;
    std::string FB_IOSBannerID, FB_IOSInterstatialID, FB_IOSRewardedID;
    std::string VidloAndroidID, VidloIOS_ID;

    static std::string app_id, banner_id, interstatial_id, rewarded_id;
    static std::string fb_banner_id, fb_interstatial_id, fb_rewarded_id, vidlo_ad_id;
    static VelqorAds* instance;

    void Awake() override;

    void ShowBanner(BannerPosition pos);
    void Hide_Banner();
    void Default_Hide_Banner();
    void Show_Interstatial();
    void Show_Rewarded_Video();
    void Show_Mediation_Banner(BannerPosition pos);
    void Show_Mediation_Interstatial();
    void Show_Vidlo_video_Ad();

    // Stage scripts ask for their banner through this: it does nothing when no facade exists yet (a
    // stage opened directly, without the menu having woken the ad object).
    static void RequestBanner(BannerPosition pos) {
        if (instance) instance->ShowBanner(pos);
    }
};
