// The texel mixers of the software renderer's band paths: every kernel this processor builds
// gives the bytes of the rule, whole blocks and tails alike, four texels as two rows, and the
// renderer uses the processor's own vector unit, never a slower stand-in.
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

template <class Kernel>
void expectFourTexelRule(const char* kernel) {
    std::mt19937 random(11);
    // Opaque white and clear corners first: the largest sums, then random texels.
    std::vector<std::uint32_t> texels = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                         0x00000000, 0xFFFFFFFF, 0xFF000000, 0x00FF00FF};
    for (int i = 0; i < 4 * 64; ++i) texels.push_back(std::uint32_t(random()));
    for (std::size_t q = 0; q + 4 <= texels.size(); q += 4)
        for (int wx : {0, 1, 64, 127})
            for (int wy : {0, 1, 64, 127}) {
                const std::uint32_t* top = &texels[q];
                ASSERT_EQ(mixFour<Kernel>(top, top + 2, wx, wy), mixFourByRule(top, top + 2, wx, wy))
                    << kernel << ": texels " << q / 4 << ", weights " << wx << ' ' << wy;
            }
}

TEST(RowMix, EveryKernelMixesFourTexelsByTheRule) {
    expectFourTexelRule<RowKernel>(RowKernel::kName);
    expectFourTexelRule<PortableKernel>(PortableKernel::kName);
    // The rule itself, on one channel: a quarter of each of 0, 128, 0, 255.
    const std::uint32_t top[] = {0, 128}, bottom[] = {0, 255};
    EXPECT_EQ(mixFourByRule(top, bottom, 64, 64), std::uint32_t((128 * 64 * 64 + 255 * 64 * 64) >> 14));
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
