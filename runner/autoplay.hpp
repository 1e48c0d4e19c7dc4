// The built-in player. It plays as a child would, from what the screen shows: it follows
// the hint hand (down where the hand starts, along its path, then small widening circles
// around where it ends, until the hint changes), and where no hint is shown it taps what a
// child would see to tap (the play button, a thought bubble, the next button).
#pragma once

#include <string>

#include "engine/core/math.hpp"

class HintHand;

namespace runner {

class Session;

struct OperationResult {
    int op = 0;
    bool finished = false;
    double seconds = 0;
    long touches = 0;
};

class Autoplay {
public:
    explicit Autoplay(Session& session) : session_(session) {}
    // Writes a PNG at every phase change and at the end of each operation.
    void setScreenshotDir(std::string dir) { shotDir_ = std::move(dir); }

    // From launch: main menu, waiting room, then each operation the build has, in turn,
    // back to the waiting room after each. Prints one "autoplay" line per operation and an
    // "autoplay-done" line with the simulation speed. True when every operation finished.
    bool tour();
    // Plays the running operation for at most `seconds` of simulated time, until it ends
    // (its scene has left for the loading screen).
    OperationResult playCurrent(double seconds);

private:
    bool reachWaitingRoom(double limit);
    bool enterOperation(int op, double limit);
    bool waitForScene(const std::string& name, double limit);
    void follow(const HintHand& hint);
    void holdUntilHintChanges(const HintHand* shown, engine::Vec2 centre);
    void tapAt(engine::Vec2 world);
    void dragAlong(engine::Vec2 from, engine::Vec2 to);
    void shoot(const std::string& label);

    Session& session_;
    std::string shotDir_;
    int shots_ = 0;
    int attempt_ = 0;  // tries at the same hint; shifts where the finger goes down
};

}  // namespace runner
