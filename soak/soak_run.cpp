#include "soak/soak_run.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "runner/autoplay.hpp"
#include "runner/recorder.hpp"
#include "runner/screen_view.hpp"
#include "runner/session.hpp"
#include "soak/random_play.hpp"

namespace soak {
namespace {

constexpr double kMenuShown = 6;      // seconds from launch until the main menu answers
constexpr unsigned kWallLimit = 600;   // seconds of real time before a run counts as hung

engine::Director& director() { return engine::Director::get(); }

// The stack, whether a hint shows and the time: enough to find the run in its replay.
std::string describeState() {
    std::string text = "stack [";
    for (const engine::Scene* s : director().sceneStack()) text += " " + s->name();
    text += " ]";
    text += runner::shownHint() ? ", a hint shows" : ", no hint";
    char at[48];
    std::snprintf(at, sizeof at, ", at %.3f s", director().time());
    return text + at;
}

// A stream that throws everything away: the soak reads the game, not its event lines.
class NullBuffer : public std::streambuf {
    // Giving the character back reports it as written, so the stream does not turn bad.
    int overflow(int c) override { return c; }
};

RunResult play(const RunPlan& plan) {
    NullBuffer nothing;
    std::ostream events(&nothing);
    runner::Session session(events);
    session.setSeed(plan.seed);
    session.setFrame(plan.frame);
    std::ofstream script(plan.script);
    runner::ScriptRecorder recorder(script, plan.seed, plan.frame);
    const std::string scene = runner::operationScene(plan.op);
    bool smiled = false;
    director().onInputQueued = [&](const engine::InputEvent& e) { recorder.input(e); };
    session.onFrame = [&] {
        recorder.frame();
        // Once seen, a smile is remembered, so it still counts if the burst goes on to leave the
        // scene.
        smiled = smiled || runner::patientSmiles(scene);
        return true;
    };

    RunResult result;
    RandomPlay randomPlay(session, plan.playSeed);
    if (plan.menuBurst > 0) {
        session.launch();
        session.wait(kMenuShown);
        randomPlay.burst(plan.menuBurst);
    }
    runner::Autoplay player(session);
    if (!player.open(plan.op)) {
        result.outcome = Outcome::NotEntered;
        result.state = describeState();
        return result;
    }
    // The clock starts after the operation has opened, so time spent in the menus is not part of
    // the result's seconds.
    const double start = director().time();
    while (director().time() < start + plan.lead && runner::onStack(scene)) player.act();
    if (runner::onStack(scene)) randomPlay.burst(plan.burst);
    // One RandomPlay serves both bursts, so this count includes the inputs made in the menus.
    result.inputs = randomPlay.inputs();

    // The replay stops here and hands over to the script's own autoplay, which plays
    // exactly what follows.
    director().onInputQueued = nullptr;
    recorder.finish();
    script << "autoplay " << plan.finishLimit << "\ndump\n";
    // Closing flushes the script before the last autoplay starts, so a crash in there still leaves
    // the whole replay on disk.
    script.close();

    // While the scene is on the stack, the autoplay's verdict replaces the remembered smile; once
    // it has gone, the smile seen by the frame hook stands.
    if (runner::onStack(scene)) smiled = runner::Autoplay(session).playCurrent(plan.finishLimit).finished;
    result.seconds = director().time() - start;
    result.outcome = smiled ? Outcome::Finished : runner::onStack(scene) ? Outcome::Unfinishable : Outcome::Left;
    if (result.outcome == Outcome::Unfinishable) result.state = describeState();
    // The hook refers to locals that are destroyed before the session, so it must not outlive
    // them.
    session.onFrame = nullptr;
    return result;
}

// The child's result, one line through a pipe.
void send(int fd, const RunResult& r) {
    std::ostringstream line;
    // The state goes last because it contains spaces: the reader takes three numbers and then the
    // rest of the line.
    line << static_cast<int>(r.outcome) << ' ' << r.seconds << ' ' << r.inputs << ' ' << r.state;
    const std::string text = line.str();
    for (size_t done = 0; done < text.size();) {
        // A pipe may take fewer bytes than offered, so the loop goes on from where the last write
        // stopped.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

RunResult receive(int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    RunResult r;
    std::istringstream in(text);
    int outcome = -1;
    if (!(in >> outcome >> r.seconds >> r.inputs)) return r;  // nothing came: it crashed
    r.outcome = static_cast<Outcome>(outcome);
    std::getline(in >> std::ws, r.state);
    return r;
}

}  // namespace

const char* toString(Outcome o) {
    switch (o) {
        case Outcome::Finished: return "finished";
        case Outcome::Left: return "left";
        case Outcome::Unfinishable: return "unfinishable";
        case Outcome::NotEntered: return "not entered";
        case Outcome::Crashed: return "crashed";
    }
    return "?";
}

std::string childFault(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus) == 0 ? "" : "exit status " + std::to_string(WEXITSTATUS(waitStatus));
    if (WIFSIGNALED(waitStatus)) return std::string("signal ") + strsignal(WTERMSIG(waitStatus));
    return "stopped";  // waitpid without WUNTRACED does not report it; never clean
}

RunResult runInChild(const std::function<RunResult()>& run) {
    int fds[2];
    if (pipe(fds) != 0) return {Outcome::Crashed, 0, 0, "no pipe for the run"};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return {Outcome::Crashed, 0, 0, "no process for the run"};
    if (child == 0) {
        close(fds[0]);
        alarm(kWallLimit);  // a run that hangs dies of the alarm and is counted
        const RunResult r = run();
        send(fds[1], r);
        close(fds[1]);
        std::fflush(nullptr);
        _exit(0);
    }
    close(fds[1]);
    RunResult r = receive(fds[0]);
    close(fds[0]);
    int status = 0;
    pid_t waited = 0;
    do waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited < 0) return {Outcome::Crashed, r.seconds, r.inputs, "the run's process was lost"};
    // What the child said counts only if it also ended cleanly: a crash while it was
    // leaving (a sanitizer's report at exit) is still a crash.
    if (std::string fault = childFault(status); !fault.empty()) {
        r.outcome = Outcome::Crashed;
        r.state = std::move(fault);
    }
    return r;
}

RunResult runIsolated(const RunPlan& plan) {
    return runInChild([&plan] { return play(plan); });
}

}  // namespace soak
