// How the soak tells a run's end: only a child that exits with status 0 is clean; one that
// dies of a signal (an abort, a sanitizer's report, the hang alarm) is a crash, whatever it
// said before.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include "soak/soak_run.hpp"

namespace {

// The status waitpid gives for a child that does `end`.
int statusOf(void (*end)()) {
    const pid_t child = fork();
    if (child == 0) {
        end();
        _exit(99);  // not reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(SoakOutcome, OnlyAZeroExitIsClean) {
    const struct {
        const char* what;
        void (*end)();
        const char* fault;
    } cases[] = {
        {"exits 0", [] { _exit(0); }, ""},
        {"exits 3", [] { _exit(3); }, "exit status 3"},
        {"aborts", [] { std::signal(SIGABRT, SIG_DFL); std::abort(); }, "signal Aborted"},
        {"is killed", [] { raise(SIGKILL); }, "signal Killed"},
        {"faults", [] { std::signal(SIGSEGV, SIG_DFL); raise(SIGSEGV); }, "signal Segmentation fault"},
    };
    for (const auto& c : cases) EXPECT_EQ(soak::childFault(statusOf(c.end)), c.fault) << c.what;
}

TEST(SoakOutcome, AChildThatAbortsIsACrashNotItsLastWord) {
    const soak::RunResult finished = soak::runInChild([] {
        return soak::RunResult{soak::Outcome::Finished, 12.5, 40, ""};
    });
    EXPECT_EQ(finished.outcome, soak::Outcome::Finished);
    EXPECT_EQ(finished.inputs, 40);

    const soak::RunResult aborted = soak::runInChild([]() -> soak::RunResult {
        std::signal(SIGABRT, SIG_DFL);
        std::abort();
    });
    EXPECT_EQ(aborted.outcome, soak::Outcome::Crashed);
    EXPECT_EQ(aborted.state, "signal Aborted");
}

}  // namespace
