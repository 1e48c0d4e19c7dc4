#include "art/sound/mastering.hpp"

#include "art/sound/levels.hpp"
#include "art/sound/loudness.hpp"

#include <algorithm>
#include <cmath>

namespace art::sound {
namespace {

constexpr int kTrims = 4;
constexpr double kCloseEnoughDb = 0.05;
constexpr double kPeakMarginDb = 0.2;  // decoders round differently: the game's may read a little higher

}  // namespace

Bytes masterSound(const SoundEntry& e) {
    Samples pcm = renderSound(e);
    Bytes mp3 = encodeMp3(pcm, e.kbps, e.loops);
    for (int k = 0; k < kTrims && !mp3.empty(); ++k) {
        const std::optional<Decoded> heard = decodeMp3(mp3);
        if (!heard) return {};
        // Up to the target, but never past the ceiling; down whenever a peak is over.
        const double toTarget = targetLoudness(e) - loudnessOf(e, heard->samples);
        const double toCeiling = kPeakCeilingDb - kPeakMarginDb - samplePeakDb(heard->samples);
        const double trim = std::min(toTarget, toCeiling);
        if (!std::isfinite(trim) || (std::abs(trim) < kCloseEnoughDb && toCeiling >= 0)) break;
        scale(pcm, fromDb(trim));
        mp3 = encodeMp3(pcm, e.kbps, e.loops);
    }
    return mp3;
}

}  // namespace art::sound
