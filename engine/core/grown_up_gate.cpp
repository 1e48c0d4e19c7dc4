#include "engine/core/grown_up_gate.hpp"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<const char*, 21> kWords = {
    "zero",    "one",     "two",       "three",    "four",     "five",    "six",
    "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen", "twenty"};

// Both terms from 3 to 9 and a sum of at least 10: the answer always has two digits, so a
// child's single lucky tap never passes.
constexpr int kLeast = 3, kMost = 9, kLeastSum = 10;

}  // namespace

std::string numberInWords(int n) {
    if (n >= 0 && n < int(kWords.size())) return kWords[std::size_t(n)];
    return std::to_string(n);
}

GrownUpGate::GrownUpGate(std::uint32_t seed) : random_(seed) {
    std::uniform_int_distribution<int> term(kLeast, kMost);
    int a = 0, b = 0;
    do {
        a = term(random_);
        b = term(random_);
    } while (a + b < kLeastSum);
    answer_ = a + b;
    expected_ = std::to_string(answer_);
    question_ = "What is " + numberInWords(a) + " plus " + numberInWords(b) + "?";
}

GrownUpGate::State GrownUpGate::tap(int digit) {
    if (state_ != State::Asking) return state_;
    if (digit < 0 || digit > 9 || expected_[typed_.size()] != char('0' + digit)) {
        state_ = State::Shut;
        return state_;
    }
    typed_ += char('0' + digit);
    if (typed_ == expected_) state_ = State::Passed;
    return state_;
}

std::vector<int> GrownUpGate::offeredDigits(std::size_t count) {
    std::vector<int> digits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (state_ != State::Asking || count >= digits.size()) return digits;
    const int needed = expected_[typed_.size()] - '0';
    digits.erase(digits.begin() + needed);
    std::shuffle(digits.begin(), digits.end(), random_);
    digits.resize(count > 0 ? count - 1 : 0);
    digits.push_back(needed);
    std::sort(digits.begin(), digits.end());
    return digits;
}

void GrownUpGate::cancel() {
    if (state_ == State::Asking) state_ = State::Shut;
}

}  // namespace engine
