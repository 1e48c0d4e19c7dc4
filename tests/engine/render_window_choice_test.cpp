// Where a Linux desktop has no graphics card, the window knows before starting OpenGL that
// Mesa would draw it on the CPU, and takes SDL's software renderer straight away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sdl/sdl_window.hpp"
#include "render_support.hpp"

using engine::SdlWindow;
using render_test::TempDir;

TEST(SdlWindowChoice, OpenGlIsKnownToBeOnTheCpuOnlyWithoutAGraphicsCard) {
    struct Case {
        const char* what;
        const char* driver;
        std::vector<std::string> devices;  // files under the device folder
        const char* alwaysSoftware;
        bool cpuOnly;
    };
    const Case cases[] = {
        {"no devices at all", "x11", {}, nullptr, true},
        {"a render node", "x11", {"dri/renderD128"}, nullptr, false},
        {"a second card's render node", "wayland", {"dri/card0", "dri/renderD129"}, nullptr, false},
        {"a display's card without a render node", "x11", {"dri/card0"}, nullptr, true},
        {"NVIDIA's control device", "x11", {"nvidiactl"}, nullptr, false},
        {"Wayland without devices", "wayland", {"input/event0"}, nullptr, true},
        {"software asked for", "x11", {"dri/renderD128"}, "1", true},
        {"software declined", "x11", {"dri/renderD128"}, "0", false},
        {"software declined in words", "X11", {"dri/renderD128"}, "false", false},
        {"an empty setting", "x11", {"dri/renderD128"}, "", false},
        {"another system asks OpenGL", "windows", {}, nullptr, false},
        {"no video driver", nullptr, {}, "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const std::string& file : c.devices) {
            std::filesystem::create_directories((dir.path() / file).parent_path());
            std::ofstream(dir.path() / file) << "";
        }
        EXPECT_EQ(SdlWindow::openGlOnlyOnTheCpu(c.driver, dir.path().c_str(), c.alwaysSoftware), c.cpuOnly);
    }
}
