#include "x_session.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace xtest {
namespace {

using namespace std::chrono_literals;

// Below this on every channel a pixel counts as black (the window's bars are 0, 0, 0).
constexpr unsigned long kDark = 12;

int statusOf(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

[[noreturn]] void execChild(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    std::_Exit(127);
}

void quiet() {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::string& out) {
    pid_ = ::fork();
    if (pid_ == 0) {
        quiet();
        if (!out.empty()) ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        execChild(argv, env);
    }
}

Child::~Child() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
    }
}

std::optional<int> Child::waitExit(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!status_ && pid_ > 0) {
        int raw = 0;
        if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
            status_ = statusOf(raw);
            break;
        }
        if (std::chrono::steady_clock::now() > end) break;
        std::this_thread::sleep_for(20ms);
    }
    return status_;
}

void Child::signal(int sig) const {
    if (pid_ > 0 && !status_) ::kill(pid_, sig);
}

bool Child::running() { return !waitExit(0).has_value(); }

std::string output(const std::vector<std::string>& argv, const std::string& display) {
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        quiet();
        ::dup2(pipeFd[1], STDOUT_FILENO);
        ::close(pipeFd[0]);
        execChild(argv, {"DISPLAY=" + display});
    }
    ::close(pipeFd[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFd[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    ::close(pipeFd[0]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return text;
}

bool eventually(double seconds, const std::function<bool()>& test) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        if (test()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(100ms);
    }
}

XSession::XSession(int width, int height) {
    // Xvfb picks a free display and writes its number down the pipe (-displayfd).
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFd[0]);
        const std::string fd = std::to_string(pipeFd[1]);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        execChild({"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"}, {});
    }
    ::close(pipeFd[1]);
    server_.emplace(pid);
    std::string number;
    char c;
    while (::read(pipeFd[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFd[0]);
    if (number.empty()) return;
    display_ = std::atoi(number.c_str());
    // evilwm wants a font for its window titles; the cursor font is in every X server.
    manager_.emplace(std::vector<std::string>{"evilwm", "-fn", "cursor"},
                     std::vector<std::string>{"DISPLAY=" + display()});
    std::this_thread::sleep_for(300ms);
    if (!manager_->running()) display_ = -1;
}

XSession::~XSession() {
    manager_.reset();
    if (server_) server_->signal(SIGTERM);
    if (server_) server_->waitExit(5);
}

std::string XSession::xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return output(argv, display());
}

std::string XSession::findWindow(const std::string& title, double seconds) const {
    std::string id;
    eventually(seconds, [&] {
        std::istringstream found(xdotool({"search", "--name", title}));
        return bool(found >> id);
    });
    return id;
}

Box XSession::geometry(const std::string& window) const {
    Box b;
    std::istringstream lines(xdotool({"getwindowgeometry", "--shell", window}));
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") b.x = value;
        if (key == "Y") b.y = value;
        if (key == "WIDTH") b.w = value;
        if (key == "HEIGHT") b.h = value;
    }
    return b;
}

std::vector<std::uint32_t> XSession::pixels(const std::string& window) const {
    std::vector<std::uint32_t> out;
    Display* dpy = XOpenDisplay(display().c_str());
    if (!dpy) return out;
    XWindowAttributes a{};
    const Window id = std::stoul(window);
    XImage* img = XGetWindowAttributes(dpy, id, &a)
                      ? XGetImage(dpy, id, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap)
                      : nullptr;
    if (img) {
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) out.push_back(std::uint32_t(XGetPixel(img, x, y) & 0xffffff));
        XDestroyImage(img);
    }
    XCloseDisplay(dpy);
    return out;
}

Box XSession::litBox(Box area) const {
    Display* dpy = XOpenDisplay(display().c_str());
    if (!dpy) return {};
    XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), area.x, area.y, unsigned(area.w),
                            unsigned(area.h), AllPlanes, ZPixmap);
    Box lit;
    if (img) {
        int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
        for (int y = 0; y < area.h; ++y)
            for (int x = 0; x < area.w; ++x) {
                const unsigned long p = XGetPixel(img, x, y);
                const bool dark = ((p >> 16) & 0xff) < kDark && ((p >> 8) & 0xff) < kDark && (p & 0xff) < kDark;
                if (dark) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        if (x1 >= 0) lit = {area.x + x0, area.y + y0, x1 - x0 + 1, y1 - y0 + 1};
        XDestroyImage(img);
    }
    XCloseDisplay(dpy);
    return lit;
}

}  // namespace xtest
