// The grown-up check a host puts up before it opens an address outside the game: a small
// sum written in words ("What is seven plus five?") whose answer, always two digits, is
// tapped digit by digit. A reader passes in two taps; a child tapping at random passes
// once in a hundred tries (once in 49 where a host offers seven digits a tap), and a wrong
// digit shuts the gate at once. The game under it
// stays paused; the host asks again the next time.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {

// "zero" to "twenty"; digits for anything else.
[[nodiscard]] std::string numberInWords(int n);

class GrownUpGate {
public:
    enum class State { Asking, Passed, Shut };

    // The sum is drawn from `seed` (the host's own random source, not the game's).
    explicit GrownUpGate(std::uint32_t seed);

    [[nodiscard]] const std::string& question() const { return question_; }
    [[nodiscard]] int answer() const { return answer_; }
    // The digits tapped so far, as text ("1" after the first of "12").
    [[nodiscard]] const std::string& typed() const { return typed_; }
    [[nodiscard]] State state() const { return state_; }

    // A tapped digit (0..9; anything else shuts the gate). Taps after the gate decided
    // change nothing.
    State tap(int digit);
    // The grown-up (or the child) closes the gate.
    void cancel();

    // For a host with room for fewer than ten digit buttons: `count` digits, ascending,
    // among them the one the next tap needs, the others drawn at random.
    [[nodiscard]] std::vector<int> offeredDigits(std::size_t count);

private:
    std::mt19937 random_;
    std::string question_;
    std::string expected_;
    std::string typed_;
    int answer_ = 0;
    State state_ = State::Asking;
};

}  // namespace engine
