// On a display without a graphics card (Xvfb has none) the window takes SDL's software renderer
// without ever starting OpenGL: the process never loads an OpenGL library. Asked for OpenGL by
// name, it does load one (so the look at the process's libraries can see them).
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "x_session.hpp"

namespace {

// Whether the process has an OpenGL library (libGL, GLX, EGL, Mesa's drivers) mapped.
bool loadsOpenGl(const std::string& pid) {
    std::ifstream maps("/proc/" + pid + "/maps");
    for (std::string line; std::getline(maps, line);)
        for (const char* library : {"libGL", "libEGL", "libOpenGL", "_dri.so", "libgallium"})
            if (line.find(library) != std::string::npos) return true;
    return false;
}

TEST(RendererChoice, WithoutAGraphicsCardOpenGlIsNeverStartedUnlessAskedFor) {
    xtest::XSession x(1024, 768);
    ASSERT_TRUE(x.ok()) << "Xvfb and evilwm are needed (scripts/deps.sh installs them)";
    const auto home = std::filesystem::temp_directory_path() / ("clinic_choice_" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    struct Case {
        const char* driver;  // SDL_RENDER_DRIVER, "" for none
        bool openGl;
    };
    for (const Case c : {Case{"", false}, Case{"software", false}, Case{"opengl", true}}) {
        SCOPED_TRACE(std::string("SDL_RENDER_DRIVER=") + c.driver);
        std::vector<std::string> env{"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy",
                                     "HOME=" + home.string(), "XDG_DATA_HOME=" + home.string()};
        if (*c.driver) env.push_back(std::string("SDL_RENDER_DRIVER=") + c.driver);
        xtest::Child game({CLINIC_BINARY}, env);
        const std::string window = x.findWindow("Smile Clinic", 20);
        ASSERT_FALSE(window.empty());
        std::string pid = x.xdotool({"getwindowpid", window});
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        ASSERT_FALSE(pid.empty());
        // The frame is up: whatever the renderer needed is loaded by now.
        EXPECT_TRUE(xtest::eventually(10, [&] { return x.litBox(x.geometry(window)).w > 0; }));
        EXPECT_EQ(loadsOpenGl(pid), c.openGl);
        game.signal(SIGTERM);
        EXPECT_EQ(game.waitExit(10), std::optional<int>(0));
    }
    std::filesystem::remove_all(home);
}

}  // namespace
