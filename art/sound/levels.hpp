// Brings a rendered sound to its loudness with its peaks under a ceiling. Sounds whose
// peaks stand far above their body (clicks, ticks) would hit the ceiling before reaching
// the loudness: a look-ahead limiter lowers just those peaks, smoothly, and the loop of
// gain and limiting runs until both hold.
#pragma once

#include "art/sound/synth.hpp"

namespace art::sound {

enum class Measure { MaxMomentary, Integrated };

[[nodiscard]] double loudnessOf(const Samples& s, Measure m);

// Lowers the gain around every sample that would pass `ceilingDb`, with a short look-ahead
// so the gain is already down when the peak arrives, and a gentle release after it. A loop
// is limited round its seam, so its end still flows into its start.
void limitPeaks(Samples& s, double ceilingDb, bool loop);

// Scales (and, where needed, limits) `s` so that it measures `lufs` with no sample above
// `ceilingDb`.
void bringToLoudness(Samples& s, Measure m, double lufs, double ceilingDb, bool loop);

void scale(Samples& s, double gain);

}  // namespace art::sound
