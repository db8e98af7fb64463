#include "game/ads/VelqorAds.hpp"

// Placeholder bodies until the ad network manager exists; the facade's behaviour lands with it.
std::string VelqorAds::app_id, VelqorAds::banner_id, VelqorAds::interstatial_id, VelqorAds::rewarded_id;
std::string VelqorAds::fb_banner_id, VelqorAds::fb_interstatial_id, VelqorAds::fb_rewarded_id;
std::string VelqorAds::vidlo_ad_id;
VelqorAds* VelqorAds::instance = nullptr;

void VelqorAds::Awake() {}
void VelqorAds::ShowBanner(BannerPosition) {}
void VelqorAds::Hide_Banner() {}
void VelqorAds::Default_Hide_Banner() {}
void VelqorAds::Show_Interstatial() {}
void VelqorAds::Show_Rewarded_Video() {}
void VelqorAds::Show_Mediation_Banner(BannerPosition) {}
void VelqorAds::Show_Mediation_Interstatial() {}
void VelqorAds::Show_Vidlo_video_Ad() {}
