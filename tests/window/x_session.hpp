// A private X display for the window tests: Xvfb with a small window manager (so that
// fullscreen requests are carried out, as on a desktop), the programs under test started
// and stopped by the test itself, xdotool for the user's hands and Xlib to read the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace xtest {

// A child process; killed when the object goes if it has not ended by then.
class Child {
public:
    // Standard output goes to `out` when given, else nowhere.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
          const std::string& out = {});
    explicit Child(int pid) : pid_(pid) {}  // one already forked
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // The exit status once it ended within `seconds` (a signal counts as 128 + its number).
    std::optional<int> waitExit(double seconds);
    void signal(int sig) const;
    [[nodiscard]] bool running();

private:
    int pid_ = -1;
    std::optional<int> status_;
};

// What a command printed, run to its end.
std::string output(const std::vector<std::string>& argv, const std::string& display);

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

class XSession {
public:
    XSession(int width, int height);  // starts Xvfb and the window manager
    ~XSession();
    [[nodiscard]] bool ok() const { return display_ >= 0; }
    [[nodiscard]] std::string display() const { return ":" + std::to_string(display_); }

    // xdotool with these arguments on this display; what it printed.
    std::string xdotool(const std::vector<std::string>& args) const;
    // The first window with this title, waiting up to `seconds`; "" if none came.
    std::string findWindow(const std::string& title, double seconds) const;
    [[nodiscard]] Box geometry(const std::string& window) const;
    // What the window shows, a 0xRRGGBB value a pixel, rows from the top; empty if unreadable.
    [[nodiscard]] std::vector<std::uint32_t> pixels(const std::string& window) const;
    // The box of pixels that are not black inside `area` of the screen.
    [[nodiscard]] Box litBox(Box area) const;

private:
    int display_ = -1;
    std::optional<Child> server_;
    std::optional<Child> manager_;
};

// Polls `test` every tenth of a second until it holds or `seconds` pass.
bool eventually(double seconds, const std::function<bool()>& test);

}  // namespace xtest
