// The benchmark process's own memory, from /proc/self/status, in megabytes: "VmRSS" is the
// resident set now, "VmHWM" its peak so far.
#pragma once

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

inline double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
}

// The resident set and its peak as a benchmark's counters, after the first of several runs
// ("rss_first_mb", "peak_first_mb") and at the end ("rss_last_mb", "peak_mb"): growth over
// the runs shows between the two peaks.
enum class MemoryAfter { FirstRun, LastRun };
inline void countMemory(benchmark::State& state, MemoryAfter after) {
    const bool first = after == MemoryAfter::FirstRun;
    state.counters[first ? "rss_first_mb" : "rss_last_mb"] = statusMegabytes("VmRSS");
    state.counters[first ? "peak_first_mb" : "peak_mb"] = statusMegabytes("VmHWM");
}
