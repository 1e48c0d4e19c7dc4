#include "art/sound/synth.hpp"

#include <algorithm>
#include <cmath>

namespace art::sound {

std::size_t frames(double seconds) { return std::size_t(std::lround(seconds * kSampleRate)); }

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(double(state_) / 2147483647.5 - 1.0);
}

double Noise::uniform(double lo, double hi) { return lo + (hi - lo) * (next() * 0.5 + 0.5); }

Svf::Out Svf::step(float in, double hz) {
    hz = std::clamp(hz, 10.0, kSampleRate * 0.45);
    const double g = std::tan(kPi * hz / kSampleRate);
    const double a1 = 1 / (1 + g * (g + k_));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {float(v2), float(v1), float(in - k_ * v1 - v2)};
}

double Curve::at(double t) const {
    if (points_.empty()) return 0;
    if (t <= points_.front().first) return points_.front().second;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const auto& [t1, v1] = points_[i];
        if (t <= t1) {
            const auto& [t0, v0] = points_[i - 1];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    }
    return points_.back().second;
}

double attackDecay(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

double bump(double t, double length) {
    if (t < 0 || t > length) return 0;
    return 0.5 - 0.5 * std::cos(kTwoPi * t / length);
}

void addInto(Samples& dst, const Samples& src, std::size_t at, float gain) {
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += gain * src[i];
}

void addWrapped(Samples& dst, const Samples& src, std::size_t at, float gain) {
    if (dst.empty()) return;
    for (std::size_t i = 0; i < src.size(); ++i) dst[(at + i) % dst.size()] += gain * src[i];
}

void fadeEnds(Samples& s, double fadeIn, double fadeOut) {
    const std::size_t in = std::min(frames(fadeIn), s.size());
    const std::size_t out = std::min(frames(fadeOut), s.size());
    for (std::size_t i = 0; i < in; ++i) s[i] *= float(i) / float(in);
    for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(i) / float(out);
}

void removeDc(Samples& s) {
    if (s.empty()) return;
    double sum = 0;
    for (float v : s) sum += v;
    const float mean = float(sum / double(s.size()));
    for (float& v : s) v -= mean;
}

}  // namespace art::sound
