// Calls into the host activity: advertisements, exit, store pages. No call returns a value
// the game uses and none waits for the host.
#pragma once

#include <memory>
#include <string>

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // Calls a static "()V" method of the host activity by name ("showInterstitial", ...).
    virtual void callStatic(const char* method) = 0;
    // Asks the host to open a web address; true when it did.
    virtual bool openURL(const std::string& url) = 0;
};

// The bridge in use; a logging desktop bridge until one is installed.
HostBridge& host();
void setHost(std::unique_ptr<HostBridge> bridge);

void kroShowInterstitialAds();   // "showInterstitial"
void kroShowBannerAds();         // "showBanner"
void kroHideBannerAds();         // "hideBanner"
void kroShowRectBannerAds();     // "showRectangleBanner"
void kroShowApplovinVideoAds();  // "showApplovinVedioAds"
void kroExitByBackKey();         // "exitByBackKey"
bool openURL(const std::string& url);
