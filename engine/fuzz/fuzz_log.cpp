// The fuzz builds' log: the readers report every fault, and a fuzzer makes millions.
#include "engine/core/log.hpp"

namespace engine {

void setLogSink(LogSink) {}
void log(const std::string&) {}
void logOnce(const std::string&) {}

}  // namespace engine
