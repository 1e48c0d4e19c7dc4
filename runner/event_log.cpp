#include "runner/event_log.hpp"

#include <cmath>
#include <ostream>

namespace runner {

double round3(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

double EventLog::now() const { return clock ? clock() : 0.0; }

void EventLog::emit(const std::string& ev, const Json& fields) {
    Json line;
    line["t"] = round3(now());
    line["ev"] = ev;
    for (const auto& [key, value] : fields.items()) line[key] = value;
    // A path or a file may hold bytes that are not UTF-8: each becomes U+FFFD, so the line
    // stays JSON and the run goes on.
    *out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    if (flushEachLine) out_->flush();
}

}  // namespace runner
