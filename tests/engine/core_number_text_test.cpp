// Text to number as every reader and the runner read it.
#include <gtest/gtest.h>

#include "engine/core/number_text.hpp"

namespace {

// The whole text, plain, finite, inside the caller's range; anything else refused with the reason.
TEST(NumberText, ReadsPlainNumbersAndSaysWhyNot) {
    using engine::NumberFault;
    // A range holds the lowest and highest value, and its third field asks for a whole number,
    // which rules out 1.5 and also the form 1e3. A number that can be represented but lies outside
    // the range keeps its value, as with 7 in 0..5. One too large or too small to represent gives
    // 0: 1e400, 1e-400 and the twenty-digit integer. 4.9e-324, the smallest positive double, is
    // still accepted.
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
        // For text that is not a number, only the fault is checked.
        if (c.fault != NumberFault::NotANumber) {
            EXPECT_EQ(n.value, c.value) << "'" << c.text << "'";
        }
    }
}

}  // namespace
