// The row mixer of the software renderer's band path: every kernel this processor builds
// gives the bytes of the rule, whole blocks and tails alike, and the renderer uses the
// processor's own vector unit, never a slower stand-in.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/row_mix.hpp"

namespace {

using namespace engine::rowmix;

template <class Kernel>
void expectRule(const char* kernel) {
    std::mt19937 random(7);
    for (int bytes : {0, 1, 15, 16, 17, 63, 64, 65, 100, 4 * 768}) {
        // The extremes first, so a lane that overflows or saturates shows at once.
        std::vector<std::uint8_t> a(bytes), b(bytes), ahead(bytes + 64);
        for (int i = 0; i < bytes; ++i) {
            a[i] = i < 8 ? (i % 2 ? 255 : 0) : std::uint8_t(random());
            b[i] = i < 8 ? (i / 2 % 2 ? 255 : 0) : std::uint8_t(random());
        }
        for (int w : {0, 1, 63, 64, 100, 127}) {
            std::vector<std::uint8_t> out(bytes + 1, 0xA5);  // one past the row must stay
            mixRow<Kernel>(a.data(), b.data(), w, out.data(), bytes, ahead.data());
            for (int i = 0; i < bytes; ++i)
                ASSERT_EQ(out[i], (a[i] * (128 - w) + b[i] * w) >> 7)
                    << kernel << ": byte " << i << " of " << bytes << ", weight " << w;
            EXPECT_EQ(out[bytes], 0xA5) << kernel << " wrote past a row of " << bytes;
        }
    }
}

TEST(RowMix, EveryKernelGivesTheBytesOfTheRule) {
    expectRule<RowKernel>(RowKernel::kName);
    expectRule<PortableKernel>(PortableKernel::kName);
}

TEST(RowMix, TheRendererMixesInTheProcessorsVectorUnit) {
#if defined(__x86_64__)
    EXPECT_EQ(std::string(RowKernel::kName), "SSE2");
#elif defined(__aarch64__)
    EXPECT_EQ(std::string(RowKernel::kName), "NEON");
#else
    GTEST_SKIP() << "no vector unit named for this processor; mixing with " << RowKernel::kName;
#endif
}

}  // namespace
