#include "runner/event_log.hpp"

#include <cmath>
#include <ostream>
#include <string>

namespace runner {

double round3(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

double EventLog::now() const { return clock ? clock() : 0.0; }

namespace {

// A path or a file may hold bytes that are not UTF-8: each becomes U+FFFD, so the line stays
// JSON and the run goes on.
std::string dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

void EventLog::emit(const std::string& ev, const Json& fields) {
    std::string line;
    if (fields.is_object() && !fields.contains("t") && !fields.contains("ev")) {
        // The object {"t", "ev", fields...} as it dumps, without building it: the fields'
        // own dump after the first two.
        const std::string rest = dumped(fields);
        line = "{\"t\":" + dumped(round3(now())) + ",\"ev\":" + dumped(ev) +
               (fields.empty() ? "}" : "," + rest.substr(1));
    } else {
        Json whole;
        whole["t"] = round3(now());
        whole["ev"] = ev;
        for (const auto& [key, value] : fields.items()) whole[key] = value;
        line = dumped(whole);
    }
    *out_ << line << '\n';
    if (flushEachLine) out_->flush();
}

}  // namespace runner
