// Seeded random play, as a child who does not follow the hints might play: taps and drags
// between the nodes the running scene shows, rubbing on them, letting go in the air, idle
// spells, the back key (also in the middle of a drag) and whatever popup that opens. Its own
// random source: the game's draws stay those of the seed.
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math.hpp"

namespace runner { class Session; }

namespace soak {

class RandomPlay {
public:
    RandomPlay(runner::Session& session, std::uint64_t seed) : session_(session), rng_(seed) {}
    // Plays for about `seconds` of simulated time; the finger is up at the end.
    void burst(double seconds);
    [[nodiscard]] long inputs() const { return inputs_; }

private:
    void tap();
    void drag();
    void rubOnSpot();
    void dragThroughBackKey();
    void idle();
    [[nodiscard]] engine::Vec2 somewhereShown();
    [[nodiscard]] int between(int lo, int hi);
    void glide(engine::Vec2 from, engine::Vec2 to, int frames);
    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);

    runner::Session& session_;
    std::mt19937_64 rng_;
    long inputs_ = 0;
};

}  // namespace soak
