// The loudness meter against the points the standard defines, and the generator's limiter:
// nothing over the ceiling, nothing touched far from a peak, and loops still seamless.
#include "art/sound/levels.hpp"
#include "art/sound/loudness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace art::sound;

namespace {

Samples tone(double hz, double dbfs, double seconds, int rate = kSampleRate) {
    Samples s(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = float(fromDb(dbfs) * std::sin(kTwoPi * hz * double(i) / rate));
    return s;
}

// A soft hum with a sharp spike every second: a clock's tick over its ring.
Samples spikes(std::size_t n) {
    Samples s = tone(300, -30, double(n) / kSampleRate);
    for (std::size_t at = 0; at < n; at += kSampleRate) s[at] = 0.95f;
    return s;
}

}  // namespace

TEST(LoudnessMeter, ReadsTheStandardsOwnPointsAtAnyRate) {
    // A 1 kHz sine at -20 dBFS reads -23.0 LUFS; the K-weighting lifts the treble by about
    // 4 dB and lets the deep bass count for less.
    struct Case {
        double hz;
        double lo, hi;
    };
    for (int rate : {22050, 44100, 48000}) {
        for (const Case& c : {Case{1000, -23.1, -22.9}, Case{10000, -19.7, -18.8}, Case{25, -40, -26}}) {
            const Samples s = tone(c.hz, -20, 3, rate);
            SCOPED_TRACE(std::to_string(rate) + " Hz rate, " + std::to_string(int(c.hz)) + " Hz tone");
            EXPECT_GE(integratedLufs(s, rate), c.lo);
            EXPECT_LE(integratedLufs(s, rate), c.hi);
            EXPECT_NEAR(maxMomentaryLufs(s, rate), integratedLufs(s, rate), 0.1);
        }
    }
}

TEST(LoudnessMeter, SilenceIsGatedOutAndShortSoundsCountTheirWindow) {
    // Two seconds of tone, eight of silence: averaged plainly that would read 7 dB down. Gated,
    // only the blocks that overlap the tone count: 17 whole ones and three at 3/4, 1/2, 1/4.
    Samples withPause = tone(1000, -20, 2);
    withPause.resize(withPause.size() * 5, 0.0f);
    EXPECT_NEAR(integratedLufs(withPause), -23.01 + 10 * std::log10(18.5 / 20), 0.02);
    // A tenth of a second fills a quarter of the 400 ms window: 6 dB under the steady tone.
    EXPECT_NEAR(maxMomentaryLufs(tone(1000, -20, 0.1)), -29.0, 0.15);
    EXPECT_FALSE(std::isfinite(maxMomentaryLufs(Samples(1000, 0.0f))));
}

TEST(GeneratorLimiter, KeepsEveryPeakUnderAndLeavesTheRestAlone) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "one-shot");
        const Samples before = spikes(kSampleRate * 2);
        Samples after = before;
        limitPeaks(after, -6, loop);
        EXPECT_LE(samplePeakDb(after), -6.0);
        // Most of a second after a spike (and on a crest of the hum) the gain is back to one.
        for (std::size_t calm : {kSampleRate * 3 / 4 + 37, kSampleRate * 7 / 4 + 37})
            EXPECT_NEAR(after[calm] / before[calm], 1.0, 1e-4) << calm;
        EXPECT_LT(after[kSampleRate / 100] / before[kSampleRate / 100], 0.9) << "just after a spike the gain is down";
    }
}

TEST(GeneratorLimiter, LimitsALoopRoundItsSeam) {
    // The spike sits on the first sample: the look-ahead must lower the end of the loop too,
    // or the loop jumps in level each time it comes round.
    const Samples before = spikes(kSampleRate);
    Samples after = before;
    limitPeaks(after, -6, true);
    const std::size_t last = after.size() - 1;
    EXPECT_LT(after[last] / before[last], 0.99f) << "the gain must already be down before the seam";
    Samples once = before;
    limitPeaks(once, -6, false);
    EXPECT_FLOAT_EQ(once[last], before[last]) << "a one-shot has no seam to look across";
}

TEST(GeneratorLimiter, BringsAPeakySoundToItsLoudnessUnderTheCeiling) {
    Samples s = spikes(kSampleRate * 2);
    bringToLoudness(s, Measure::MaxMomentary, -30, -1.5, false);
    EXPECT_NEAR(maxMomentaryLufs(s), -30, 0.05);
    EXPECT_LE(samplePeakDb(s), -1.5);
    Samples quiet = tone(1000, -40, 1);
    bringToLoudness(quiet, Measure::Integrated, -23, -1, false);
    EXPECT_NEAR(integratedLufs(quiet), -23, 0.05);
    EXPECT_NEAR(samplePeakDb(quiet), -20, 0.05) << "a gentle sound is only scaled";
}
