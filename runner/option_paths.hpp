// The files and folders a command line names, looked at before anything runs: a script that
// is a folder, an asset folder that is a file or missing, a recording that cannot be
// written. Each is one line and exit status 2 up front, not a run that goes wrong later.
#pragma once

#include <string>

#include "runner/options.hpp"

namespace runner {

// Empty when every path can be used as the options ask, else what is wrong with the first.
// The asset folder from CLINIC_ASSETS is checked as --assets is.
[[nodiscard]] std::string pathFault(const Options& o);

}  // namespace runner
