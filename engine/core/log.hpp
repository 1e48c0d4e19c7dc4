// The engine's log: one sink, routed by the program (stderr in the window, JSON headless).
#pragma once

#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);  // null restores stderr
void log(const std::string& line);

}  // namespace engine
