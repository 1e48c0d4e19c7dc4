#include "runner/window_loader.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace runner {
namespace {

// Beside the program itself, wherever it was started from; never searched for elsewhere.
std::filesystem::path modulePath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path() : self.parent_path()) / kWindowModule;
}

int refuse(const std::string& why) {
    std::cerr << "clinic: the window cannot start: " << why
              << "\nclinic: it is built with the program (make build); without it, run --headless "
                 "--script FILE or --headless --autoplay\n";
    return 2;
}

}  // namespace

int playInWindow(const Options& options) {
    const std::filesystem::path module = modulePath();
    // Every symbol bound now: a module that does not fit this program says so here, not in
    // the middle of a game.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return refuse(dlerror());  // names the file and the fault
    const auto entry = reinterpret_cast<WindowEntry>(dlsym(handle, kWindowEntry));
    if (!entry) return refuse("'" + module.string() + "' has no " + kWindowEntry);
    return entry(options);  // the module stays loaded until the program ends
}

}  // namespace runner
