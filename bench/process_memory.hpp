// The benchmark process's own memory, from /proc/self/status, in megabytes: "VmRSS" is the
// resident set now, "VmHWM" its peak so far.
#pragma once

#include <fstream>
#include <string>

inline double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
}
