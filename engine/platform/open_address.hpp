// Opens a web address in the system's browser (SDL on the desktop). True when it was handed on.
#pragma once

#include <string>

namespace engine {

bool openInSystemBrowser(const std::string& url);

}  // namespace engine
