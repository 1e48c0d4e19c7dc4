// The window module's one entry point (see window_loader.hpp). Everything the window needs
// but its own code, SDL's backend and the settings file comes from the program that opens it.
#include <type_traits>

#include "runner/window_loader.hpp"
#include "runner/window_run.hpp"

extern "C" int clinic_window_main(const runner::Options& options) { return runner::runWindow(options); }

// The loader calls it through this type.
static_assert(std::is_same_v<decltype(&clinic_window_main), runner::WindowEntry>);
