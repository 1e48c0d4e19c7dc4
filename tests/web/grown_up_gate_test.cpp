// The grown-up check's sum and its taps: what a reader passes and a child tapping at random
// does not.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/grown_up_gate.hpp"

namespace {

using engine::GrownUpGate;
using State = GrownUpGate::State;

// Undoes engine::numberInWords by trying each number from 0 to 20, so the test reads a question in
// the very spelling the gate uses. Any other word gives -1, which the callers' lower bound of 1
// turns into a failure.
int wordValue(const std::string& word) {
    for (int n = 0; n <= 20; ++n)
        if (engine::numberInWords(n) == word) return n;
    return -1;
}

TEST(GrownUpGate, AsksASumInWordsWithATwoDigitAnswer) {
    // The whole question has to match, and each addend must be lower-case letters: one written as
    // digits, such as "21", would fail here.
    const std::regex form("What is ([a-z]+) plus ([a-z]+)\\?");
    std::set<int> answers;
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
        const GrownUpGate gate(seed);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(gate.question(), m, form)) << gate.question();
        const int a = wordValue(m[1]), b = wordValue(m[2]);
        ASSERT_GE(a, 1) << gate.question();
        ASSERT_GE(b, 1) << gate.question();
        EXPECT_EQ(a + b, gate.answer()) << gate.question();
        EXPECT_GE(gate.answer(), 10) << "a single tap would pass: " << gate.question();
        EXPECT_LE(gate.answer(), 99);
        EXPECT_EQ(gate.state(), State::Asking);
        answers.insert(gate.answer());
    }
    EXPECT_GE(answers.size(), 5u) << "the sum hardly changes from one check to the next";
}

TEST(GrownUpGate, NumbersInWords) {
    // Words run from zero to twenty; on either side of that the number comes back as digits, with
    // its minus sign.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "zero"}, {3, "three"}, {7, "seven"}, {9, "nine"}, {12, "twelve"}, {20, "twenty"}, {21, "21"}, {-1, "-1"}};
    for (const auto& [n, words] : cases) EXPECT_EQ(engine::numberInWords(n), words) << n;
}

// Taps written as text: digits, 'c' for cancel, 'x' for a tap that is no digit.
State afterTaps(GrownUpGate& gate, const std::string& taps) {
    for (char t : taps) {
        // A digit's character less '0' is its number, so '7' taps 7; 'x' taps 10, the first number
        // past the digits.
        if (t == 'c') gate.cancel();
        else if (t == 'x') gate.tap(10);
        else gate.tap(t - '0');
    }
    return gate.state();
}

TEST(GrownUpGate, OnlyTheAnswersDigitsInOrderPass) {
    // Built from the same seed as each case's gate below, so its answer is theirs too.
    GrownUpGate probe(42);
    const std::string answer = std::to_string(probe.answer());
    // The next digit up, with 9 wrapping to 0, is one digit long and never the right one: for an
    // answer of 12 the wrong digits are 2 and 3.
    const std::string wrongFirst(1, char('0' + (answer[0] - '0' + 1) % 10));
    const std::string wrongSecond(1, char('0' + (answer[1] - '0' + 1) % 10));
    struct Case {
        std::string name, taps;
        State state;
    };
    // Several cases tap the full answer after a mistake or a cancel, to show that a shut gate
    // stays shut; the last shows that later taps and a cancel do not undo a pass.
    const std::vector<Case> cases = {
        {"the answer", answer, State::Passed},
        {"its first digit only", answer.substr(0, 1), State::Asking},
        {"the digits swapped", std::string{answer[1], answer[0]}, answer[0] == answer[1] ? State::Passed : State::Shut},
        {"a wrong first digit", wrongFirst + answer, State::Shut},
        {"a wrong second digit", answer.substr(0, 1) + wrongSecond, State::Shut},
        {"not a digit", "x" + answer, State::Shut},
        {"cancelled", "c" + answer, State::Shut},
        {"cancelled half way", answer.substr(0, 1) + "c" + answer.substr(1), State::Shut},
        {"taps after passing", answer + "7c", State::Passed},
    };
    for (const Case& c : cases) {
        GrownUpGate gate(42);
        EXPECT_EQ(afterTaps(gate, c.taps), c.state) << c.name << " (" << c.taps << " for " << gate.question() << ")";
    }
}

// A child tapping the keypad at random: every pair of digits but the answer's shuts.
TEST(GrownUpGate, RandomDigitsPassOnceInAHundred) {
    int passed = 0;
    for (int first = 0; first < 10; ++first)
        for (int second = 0; second < 10; ++second) {
            // The same seed each time keeps the answer the same for all hundred pairs, so exactly
            // one pair can match it.
            GrownUpGate gate(7);
            gate.tap(first);
            gate.tap(second);
            passed += gate.state() == State::Passed;
            // Two taps must settle the check either way, even when the first has already shut it.
            EXPECT_NE(gate.state(), State::Asking);
        }
    EXPECT_EQ(passed, 1);
}

TEST(GrownUpGate, TypedShowsTheDigitsSoFar) {
    GrownUpGate gate(3);
    const std::string answer = std::to_string(gate.answer());
    EXPECT_EQ(gate.typed(), "");
    // The gate takes a digit as a number but shows what was typed as text.
    gate.tap(answer[0] - '0');
    EXPECT_EQ(gate.typed(), answer.substr(0, 1));
}

}  // namespace
