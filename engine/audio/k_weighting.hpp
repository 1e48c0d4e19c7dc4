// The K-weighting of loudness after ITU-R BS.1770: a shelf that lifts the presence region
// as the head does, then a high-pass that ignores rumble. Designed from the analogue
// prototypes for any rate (the published 48 kHz coefficients are these at 48000). Shared
// by the sound generator's level checks and the mixer's effects leveler.
#pragma once

#include <cmath>

namespace engine {

// A direct-form biquad, normalised so a0 = 1.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double step(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

class KWeighting {
public:
    explicit KWeighting(int rate) : shelf_(presenceShelf(rate)), cut_(rumbleCut(rate)) {}
    double step(double x) { return cut_.step(shelf_.step(x)); }

    static Biquad presenceShelf(int rate) {
        constexpr double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(kPi * f0 / rate);
        const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + k / q + k * k;
        return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    }
    static Biquad rumbleCut(int rate) {
        constexpr double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(kPi * f0 / rate);
        const double a0 = 1 + k / q + k * k;
        return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    }

private:
    static constexpr double kPi = 3.14159265358979323846;
    Biquad shelf_, cut_;
};

// Loudness units of a K-weighted mean square (a full-scale 1 kHz sine reads -3.01).
[[nodiscard]] inline double lufsOfMeanSquare(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -HUGE_VAL;
}

}  // namespace engine
