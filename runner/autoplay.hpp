// The built-in player. It plays as a child would, from what the screen shows: it follows
// the hint hand (down where the hand starts, along its path, then small widening circles
// around where it ends, until the hint changes), and where no hint is shown it does what a
// child would see to do (tap the play button, a thought bubble, the next button, the
// popup's no; crank a machine left half-way).
#pragma once

#include <limits>
#include <string>

#include "engine/core/math.hpp"

class HintHand;

namespace runner {

class Session;
struct ChildRub;

struct OperationResult {
    int op = 0;             // the operation it ended in (0: it never reached one)
    bool finished = false;  // the patient was treated to the end, then the scene was left
    bool budgetEnded = false;  // the time given ran out first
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
    // From wherever the run stands (launch, menu, waiting room, another operation): to the
    // waiting room, then the bubble of operation `op`. True once the operation's scene runs.
    bool open(int op);
    // Plays on from wherever the run stands for at most `seconds` of simulated time: the
    // menu's play button, in the waiting room the first patient whose operation this run
    // has not shown yet (else the first), then the operation (a popup or the braces game
    // over it included) until its scene has left the stack. It taps the next button only
    // once the patient smiles; an operation left before that is not finished, whatever was
    // tapped. The time is kept to the frame: a gesture under way when it runs out ends with
    // the finger lifted, in the last frame.
    OperationResult playCurrent(double seconds);
    // The one next thing a child does in the running scene: a drag, a hint followed, a tap,
    // a rub, or a short wait when there is nothing to do.
    void act();

private:
    struct OutOfTime {};
    // The finger and the clock, as the autoplay's gestures use them: past the deadline a
    // step throws OutOfTime, keeping one frame back for lifting a finger that is down.
    [[nodiscard]] bool framesLeft(long n) const;
    void frames(long n);
    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);
    void liftFinger();

    bool reachWaitingRoom(double limit);
    void reachOperation();
    bool tapPlayButton();
    [[nodiscard]] int patientToPick() const;
    bool enterOperation(int op, double limit);
    bool waitForScene(const std::string& name, double limit);
    void follow(const HintHand& hint);
    void holdUntilHintChanges(const HintHand* shown, engine::Vec2 centre);
    void tapAt(engine::Vec2 world);
    void dragAlong(engine::Vec2 from, engine::Vec2 to);
    void rub(const ChildRub& at);
    void waitOrPoke();
    void startPlaying(const std::string& scene);
    void shoot(const std::string& label);
    void shootChanges();

    Session& session_;
    std::string shotDir_;
    int shots_ = 0;
    int op_ = 0;               // the operation being played
    std::string opScene_;      // and its scene
    bool smiled_ = false;      // its patient has been seen well again
    double idleSince_ = 0;     // when there was last something to do
    std::string shotScene_;    // the scene last photographed
    std::size_t shotHint_ = 0; // and the hint
    int attempt_ = 0;  // tries at the same hint; shifts where the finger goes down
    double deadline_ = std::numeric_limits<double>::infinity();
    bool fingerDown_ = false;
    engine::Vec2 finger_;
};

}  // namespace runner
