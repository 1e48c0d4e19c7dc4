// The log's promises to whoever listens: a file's fault once per listener, every other line
// each time, and a collector that hands the sink back as it found it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace {

// Three passes send nine lines. Each fault must arrive once and the plain line three times, so the
// listener sees five, ordered by when each got through.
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

    // Setting a sink also starts the once-only memory afresh, so a fault the first listener was
    // told reaches the second one too.
    engine::setLogSink([&](const std::string& l) { second.push_back(l); });
    engine::logOnce("skeleton a.json: not JSON");
    EXPECT_EQ(second, std::vector<std::string>{"skeleton a.json: not JSON"});
    // The sink captures local vectors by reference, so it has to be dropped before they go out of
    // scope.
    engine::setLogSink(nullptr);
}

TEST(Log, ACollectorGivesTheSinkBack) {
    std::vector<std::string> outside;
    engine::setLogSink([&](const std::string& l) { outside.push_back(l); });
    {
        // While it lives the collector receives the lines in place of `outside`; the inner braces
        // end it before the last line is logged.
        engine::LogCollector collector;
        engine::log("inside");
        engine::logOnce("atlas a.atlas: no page");
        EXPECT_EQ(collector.take(), (std::vector<std::string>{"inside", "atlas a.atlas: no page"}));
        // take() empties the collector, so a second call returns nothing.
        EXPECT_TRUE(collector.take().empty());
    }
    engine::log("outside");
    EXPECT_EQ(outside, std::vector<std::string>{"outside"});
    engine::setLogSink(nullptr);
}

}  // namespace
