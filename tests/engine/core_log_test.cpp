// The log's promises to whoever listens: a file's fault once per listener, every other line
// each time, and a collector that hands the sink back as it found it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/number_text.hpp"

namespace {

TEST(Log, AFaultIsToldOncePerListener) {
    std::vector<std::string> first, second;
    engine::setLogSink([&](const std::string& l) { first.push_back(l); });
    for (int load = 0; load < 3; ++load) {
        engine::logOnce("skeleton a.json: not JSON");
        engine::logOnce("skeleton b.json: not JSON");
        engine::log("Smile Clinic: creating the application");
    }
    EXPECT_EQ(first, (std::vector<std::string>{
                         "skeleton a.json: not JSON", "skeleton b.json: not JSON",
                         "Smile Clinic: creating the application",
                         "Smile Clinic: creating the application",
                         "Smile Clinic: creating the application"}));

    engine::setLogSink([&](const std::string& l) { second.push_back(l); });
    engine::logOnce("skeleton a.json: not JSON");
    EXPECT_EQ(second, std::vector<std::string>{"skeleton a.json: not JSON"});
    engine::setLogSink(nullptr);
}

TEST(Log, ACollectorGivesTheSinkBack) {
    std::vector<std::string> outside;
    engine::setLogSink([&](const std::string& l) { outside.push_back(l); });
    {
        engine::LogCollector collector;
        engine::log("inside");
        engine::logOnce("atlas a.atlas: no page");
        EXPECT_EQ(collector.take(), (std::vector<std::string>{"inside", "atlas a.atlas: no page"}));
        EXPECT_TRUE(collector.take().empty());
    }
    engine::log("outside");
    EXPECT_EQ(outside, std::vector<std::string>{"outside"});
    engine::setLogSink(nullptr);
}

// Text to number as every reader and the runner do it: the whole text, plain, finite, inside
// the caller's range; anything else refused with the reason.
TEST(NumberText, ReadsPlainNumbersAndSaysWhyNot) {
    using engine::NumberFault;
    const struct {
        const char* text;
        engine::NumberRange range;
        NumberFault fault;
        double value;
    } cases[] = {
        {"2.5", {}, NumberFault::None, 2.5},
        {"-0", {}, NumberFault::None, 0},
        {"4.9e-324", {0, 1}, NumberFault::None, 4.9e-324},
        {"1e-400", {}, NumberFault::OutOfRange, 0},
        {"1e400", {}, NumberFault::OutOfRange, 0},
        {"7", {0, 5}, NumberFault::OutOfRange, 7},
        {"-1", {0, 5, true}, NumberFault::OutOfRange, -1},
        {"99999999999999999999", {0, 5, true}, NumberFault::OutOfRange, 0},
        {"1.5", {0, 5, true}, NumberFault::NotANumber, 0},
        {"1e3", {0, 5000, true}, NumberFault::NotANumber, 0},
        {"", {}, NumberFault::NotANumber, 0},
        {" 1", {}, NumberFault::NotANumber, 0},
        {"1 ", {}, NumberFault::NotANumber, 0},
        {"+1", {}, NumberFault::NotANumber, 0},
        {"0x10", {}, NumberFault::NotANumber, 0},
        {"inf", {}, NumberFault::NotANumber, 0},
        {"nan", {}, NumberFault::NotANumber, 0},
    };
    for (const auto& c : cases) {
        const engine::ParsedNumber n = engine::parseNumber(c.text, c.range);
        EXPECT_EQ(n.fault, c.fault) << "'" << c.text << "'";
        if (c.fault != NumberFault::NotANumber) {
            EXPECT_EQ(n.value, c.value) << "'" << c.text << "'";
        }
    }
}

}  // namespace
