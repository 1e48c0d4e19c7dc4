// The engine's log: one sink, routed by the program (stderr in the window, JSON headless).
// A damaged file is told once: logOnce drops a line the current sink has had already, and a
// new sink starts afresh, since its listener has heard nothing yet.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);  // null restores stderr
void log(const std::string& line);
// For faults of files, which are loaded again each time a scene shows them: the line names
// the file and the fault, so one line per file and fault.
void logOnce(const std::string& line);

// Collects what is logged while it lives instead of passing it on (the asset check reports
// the readers' faults this way); the sink before it comes back afterwards.
class LogCollector {
public:
    LogCollector();
    ~LogCollector();
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;
    [[nodiscard]] std::vector<std::string> take();  // the lines so far, and forgets them

private:
    LogSink previous_;
    std::vector<std::string> lines_;
};

}  // namespace engine
