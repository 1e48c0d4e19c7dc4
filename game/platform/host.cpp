#include "game/platform/host.hpp"

#include "game/platform/desktop_host.hpp"

namespace {

std::unique_ptr<HostBridge>& installed() {
    static std::unique_ptr<HostBridge> bridge = std::make_unique<DesktopHostBridge>();
    return bridge;
}

}  // namespace

HostBridge& host() { return *installed(); }

void setHost(std::unique_ptr<HostBridge> bridge) {
    installed() = bridge ? std::move(bridge) : std::make_unique<DesktopHostBridge>();
}

void kroShowInterstitialAds() { host().callStatic("showInterstitial"); }
void kroShowBannerAds() { host().callStatic("showBanner"); }
void kroHideBannerAds() { host().callStatic("hideBanner"); }
void kroShowRectBannerAds() { host().callStatic("showRectangleBanner"); }
void kroShowApplovinVideoAds() { host().callStatic("showApplovinVedioAds"); }
void kroExitByBackKey() { host().callStatic("exitByBackKey"); }
bool openURL(const std::string& url) { return host().openURL(url); }
