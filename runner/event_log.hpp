// The headless runner's output: one JSON object per line, each with the simulated time "t"
// (seconds since launch, 3 decimals) and the event kind "ev".
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

namespace runner {

using Json = nlohmann::ordered_json;

class EventLog {
public:
    explicit EventLog(std::ostream& out) : out_(&out) {}
    // Seconds since launch; the runner points this at the director's clock.
    std::function<double()> clock;
    // Each line leaves at once, for whoever reads them as they come (a window's run). A
    // headless run is read when it ends: without this its lines leave in blocks, the last as
    // the program ends, and a tour makes a few dozen writes instead of one a line.
    bool flushEachLine = true;

    // Writes {"t":..,"ev":ev, fields...}.
    void emit(const std::string& ev, const Json& fields = Json::object());
    [[nodiscard]] double now() const;

private:
    std::ostream* out_;
};

// Rounds to 3 decimals, as every time and coordinate in the output is written.
[[nodiscard]] double round3(double v);

}  // namespace runner
