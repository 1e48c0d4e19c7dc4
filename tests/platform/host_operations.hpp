// Every host bridge operation with the host method it must reach, for the tests that run
// them all (against a fake host and against a real JVM).
#pragma once

#include "game/platform/host.hpp"

namespace platform_test {

struct HostOperation {
    void (*call)();
    const char* method;
};

inline constexpr HostOperation kHostOperations[] = {
    {kroShowInterstitialAds, "showInterstitial"},
    {kroShowBannerAds, "showBanner"},
    {kroHideBannerAds, "hideBanner"},
    {kroShowRectBannerAds, "showRectangleBanner"},
    {kroShowApplovinVideoAds, "showApplovinVedioAds"},
    {kroExitByBackKey, "exitByBackKey"},
};

}  // namespace platform_test
