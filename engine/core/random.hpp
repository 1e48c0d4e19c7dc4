// The one seedable random source: uniform whole numbers in a closed range and a 32-bit
// system-style random number.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    void seed(std::uint32_t s) { gen_.seed(s); }
    // Uniform in [lo, hi], both included. Our own arithmetic, not a standard distribution
    // (whose algorithm each C++ library picks), so every platform draws the same numbers.
    int uniform(int lo, int hi);
    // Like the C library's rand32: every bit equally likely.
    std::uint32_t next32() { return static_cast<std::uint32_t>(gen_()); }

private:
    std::mt19937 gen_{1};
};

Random& random();

}  // namespace engine
