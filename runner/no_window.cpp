// The program built without SDL (a core-only build, e.g. for another processor): a window
// run is refused with a line saying what does run.
#include <iostream>

#include "runner/window_loader.hpp"

namespace runner {

int playInWindow(const Options&) {
    std::cerr << "clinic: this build has no window (built without SDL); run it with "
                 "--headless --script FILE or --headless --autoplay\n";
    return 2;
}

}  // namespace runner
