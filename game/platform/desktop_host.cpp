#include "game/platform/desktop_host.hpp"

#include <string_view>

void DesktopHostBridge::callStatic(const char* method) {
    if (onCall) onCall(method);
    if (onExit && std::string_view(method) == "exitByBackKey") onExit();
}

bool DesktopHostBridge::openURL(const std::string& url) {
    if (onOpenURL) onOpenURL(url);
    return !openInBrowser || openInBrowser(url);
}
