// The output lines byte for byte: "t" and "ev" first, then the fields in their order; a field
// named like either takes its place; bytes that are not UTF-8 become U+FFFD.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "runner/event_log.hpp"

namespace {

TEST(EventLog, LinesAreTheObjectsDump) {
    const struct {
        const char* ev;
        runner::Json fields;
        const char* line;
    } cases[] = {
        {"menu", runner::Json::object(), R"({"t":2.5,"ev":"menu"})"},
        {"sound", {{"file", "a.mp3"}, {"loop", false}, {"id", 3}},
         R"({"t":2.5,"ev":"sound","file":"a.mp3","loop":false,"id":3})"},
        {"dump", {{"nodes", {{{"name", "x"}, {"at", {1.25, -0.5}}}}}},
         R"({"t":2.5,"ev":"dump","nodes":[{"name":"x","at":[1.25,-0.5]}]})"},
        {"log", {{"text", "bad \xff byte"}, {"w\xfe", 1}},
         "{\"t\":2.5,\"ev\":\"log\",\"text\":\"bad \xef\xbf\xbd byte\",\"w\xef\xbf\xbd\":1}"},
        {"odd", {{"a", 1}, {"t", "late"}, {"ev", "other"}}, R"({"t":"late","ev":"other","a":1})"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        runner::EventLog log(out);
        log.clock = [] { return 2.5; };
        log.emit(c.ev, c.fields);
        EXPECT_EQ(out.str(), std::string(c.line) + "\n") << c.ev;
    }
}

}  // namespace
