// One run of the game: fresh engine and game state, recording services whose calls come
// out as JSON events, and the fixed 1/60 s clock. Scripts, the autoplay, the end-to-end
// tests and the window all drive the game through it; a window run plugs in live services
// (the sound device, the settings file, the browser, the host's exit) beside the recording.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>

#include "engine/core/design.hpp"
#include "engine/core/director.hpp"
#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "runner/event_log.hpp"
#include "runner/state_dump.hpp"

namespace engine {
class AudioPlayer;
class SettingsStore;
}  // namespace engine

namespace runner {

// What a window run plugs in: the sound device hears every audio call as well, the settings
// go to their file instead of the recorded store, addresses open in the browser, and the
// host's exit ("exitByBackKey") ends the run. None of them outlives the session.
struct LiveServices {
    engine::AudioPlayer* speaker = nullptr;
    engine::SettingsStore* settings = nullptr;
    std::function<bool(const std::string& url)> openInBrowser{};  // true when opened
    bool exitEndsRun = false;
};

class Session {
public:
    explicit Session(std::ostream& out, LiveServices live = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    static constexpr double kStep = 1.0 / 60.0;

    // Before launch only.
    void setSeed(std::uint32_t seed);
    void setFrame(engine::Size pixels);

    // Starts the game (the application's launch handler) unless it runs already.
    void launch();
    [[nodiscard]] bool launched() const { return launched_; }

    void frames(long n);
    void wait(double seconds);  // whole steps of 1/60 s
    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);
    void key(engine::Key k);
    void input(const engine::InputEvent& e);  // one of the four above

    void dump();
    // False when no node has that path.
    bool dump(const std::string& path);
    // Renders the current frame to a PNG; false (and a log event) when it cannot be written.
    bool screenshot(const std::string& file);

    // Called after every step (the window's replay shows the frame); false stops the run.
    std::function<bool()> onFrame;
    // Called just before every step (benchmarks time the step alone).
    std::function<void()> beforeFrame;
    // Ends the run (the window closed, the host's exit). From then on frames() throws
    // Stopped, so a script or the autoplay in the middle of a wait unwinds at once.
    void stop() { stopped_ = true; }
    [[nodiscard]] bool stopped() const { return stopped_; }
    struct Stopped {};

    [[nodiscard]] EventLog& events() { return events_; }
    [[nodiscard]] AudioState audioState() const;
    [[nodiscard]] long touches() const { return touches_; }
    // A scene of that class name has been asked for in this run (run, replaced or pushed).
    [[nodiscard]] bool hasShown(const std::string& scene) const { return shown_.contains(scene); }

private:
    struct Services;
    EventLog events_;
    std::unique_ptr<Services> services_;
    std::uint32_t seed_ = 1;
    engine::Size frame_ = engine::kDesignSize;
    bool launched_ = false;
    bool stopped_ = false;
    long touches_ = 0;
    std::set<std::string> shown_;
};

}  // namespace runner
