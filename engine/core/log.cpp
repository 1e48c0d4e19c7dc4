/*
 * Sends log lines to one replaceable sink, or to stderr when the sink is empty. A single mutex
 * guards the sink and the set of lines already told, and changing the sink, directly or through a
 * collector, clears that set.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace engine {

namespace {

// Sounds are looked up from the audio thread too.
struct LogState {
    std::mutex mutex;
    LogSink sink;
    std::unordered_set<std::string> told;  // logOnce lines the sink has had
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void setLogSink(LogSink s) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(s);
    state().told.clear();
}

void log(const std::string& line) {
    LogSink sink;
    {
        // The sink is copied out and called after the lock is released: a sink that itself logs
        // would otherwise lock this non-recursive mutex twice.
        std::lock_guard lock(state().mutex);
        sink = state().sink;
    }
    if (sink) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void logOnce(const std::string& line) {
    {
        std::lock_guard lock(state().mutex);
        if (!state().told.insert(line).second) return;
    }
    log(line);
}

LogCollector::LogCollector() {
    std::lock_guard lock(state().mutex);
    previous_ = std::move(state().sink);
    state().sink = [this](const std::string& line) { lines_.push_back(line); };
    state().told.clear();
}

LogCollector::~LogCollector() { setLogSink(std::move(previous_)); }

std::vector<std::string> LogCollector::take() { return std::exchange(lines_, {}); }

}  // namespace engine
