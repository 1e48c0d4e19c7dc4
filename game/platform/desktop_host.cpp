#include "game/platform/desktop_host.hpp"

void DesktopHostBridge::callStatic(const char* method) {
    if (onCall) onCall(method);
}

bool DesktopHostBridge::openURL(const std::string& url) {
    if (onOpenURL) onOpenURL(url);
    return !openInBrowser || openInBrowser(url);
}
