// Opens a web address in the system's browser (SDL on the desktop). True when it was handed on.
#pragma once

#include <string>

namespace engine {

bool openInSystemBrowser(const std::string& url);

// The grown-up check (see GrownUpGate) as message boxes over the window, one per digit of
// the answer; true when it was passed. The caller's loop is held meanwhile, and what was
// pressed or moved in the window while the check was up is dropped (a release is kept, so
// a held finger is let go).
bool passGrownUpGate(const std::string& url);

}  // namespace engine
