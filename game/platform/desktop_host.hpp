// The host bridge off Android: there are no advertisements to show, so each call is only
// reported (the headless runner prints `host` and `open-url` lines). With openInBrowser
// (a window is open) addresses are opened in the browser too; headless runs open nothing.
// Banner and interstitial placeholders are not drawn.
#pragma once

#include <functional>

#include "game/platform/host.hpp"

class DesktopHostBridge : public HostBridge {
public:
    std::function<void(const std::string& method)> onCall;
    std::function<void(const std::string& url)> onOpenURL;
    // The host's exit ("exitByBackKey"): set, it ends the program (a window run); unset,
    // the call is only reported (headless).
    std::function<void()> onExit;
    std::function<bool(const std::string& url)> openInBrowser;  // true when opened

    void callStatic(const char* method) override;
    // True when the address was handed on: to the browser, or only reported when headless.
    bool openURL(const std::string& url) override;
};
