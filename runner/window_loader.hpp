// The window and its sound live in a module beside the program (clinic-window.so), opened
// only when a window is asked for: SDL, SDL_mixer and the seventy-odd libraries they bring
// are never loaded by a headless run, which starts in a fraction of the time.
#pragma once

#include "runner/options.hpp"

namespace runner {

inline constexpr const char* kWindowModule = "clinic-window.so";
// What the module hands the program: runWindow, under a name the loader can look up.
inline constexpr const char* kWindowEntry = "clinic_window_main";
using WindowEntry = int (*)(const Options&);

// Plays in the window (runWindow in the module). Without the module, or in a build without
// SDL, exit status 2 and a line saying why and what does run.
int playInWindow(const Options& options);

}  // namespace runner
