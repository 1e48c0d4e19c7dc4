#include <SDL.h>

#include "engine/platform/open_address.hpp"

namespace engine {

bool openInSystemBrowser(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace engine
