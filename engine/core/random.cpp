#include "engine/core/random.hpp"

namespace engine {

// Lemire's multiply-and-shift with rejection ("Fast Random Integer Generation in an
// Interval", 2019): a 32-bit draw times the range's size, the high half is the result; the
// few low halves below 2^32 mod size are drawn again so that every value is equally likely.
int Random::uniform(int lo, int hi) {
    const std::uint32_t span = std::uint32_t(hi) - std::uint32_t(lo);
    if (span == UINT32_MAX) return int(std::uint32_t(lo) + next32());
    const std::uint32_t size = span + 1;
    std::uint64_t product = std::uint64_t(next32()) * size;
    if (std::uint32_t(product) < size) {
        const std::uint32_t threshold = (0u - size) % size;
        while (std::uint32_t(product) < threshold) product = std::uint64_t(next32()) * size;
    }
    return int(std::uint32_t(lo) + std::uint32_t(product >> 32));
}

Random& random() {
    static Random r;
    return r;
}

}  // namespace engine
