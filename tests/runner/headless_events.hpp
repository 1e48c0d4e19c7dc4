// Helpers of the end-to-end tests: a script's text run in a session, the JSON lines it
// printed, and those of one kind.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "runner/script.hpp"
#include "runner/session.hpp"

namespace runner_test {

using runner::Json;

inline std::vector<Json> lines(const std::string& text) {
    std::vector<Json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

inline void runLines(runner::Session& session, const std::string& script) {
    std::istringstream in(script);
    runner::runScript(runner::parseScript(in), session);
}

// The events of a fresh session that runs `script`.
inline std::vector<Json> run(const std::string& script) {
    std::ostringstream out;
    {
        runner::Session session(out);
        runLines(session, script);
    }
    return lines(out.str());
}

inline std::vector<Json> only(const std::vector<Json>& events, const std::string& ev) {
    std::vector<Json> out;
    for (const Json& e : events)
        if (e["ev"] == ev) out.push_back(e);
    return out;
}

}  // namespace runner_test
