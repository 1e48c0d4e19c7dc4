#include "game/platform/desktop_host.hpp"

#include <SDL.h>

void DesktopHostBridge::callStatic(const char* method) {
    if (onCall) onCall(method);
}

bool DesktopHostBridge::openURL(const std::string& url) {
    if (onOpenURL) onOpenURL(url);
    return !openInBrowser || SDL_OpenURL(url.c_str()) == 0;
}
