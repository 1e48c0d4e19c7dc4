#include "engine/audio/effects_leveler.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

EffectsLeveler::EffectsLeveler(const Settings& s)
    : settings_(s),
      weighting_(std::max(1, s.rate)),
      heard_(std::max<std::size_t>(1, std::size_t(s.windowSeconds * std::max(1, s.rate))), 0.0),
      budget_(std::pow(10.0, (s.ceilingLufs + 0.691) / 10) * double(heard_.size())),
      release_(1 - std::exp(-1.0 / (std::max(1e-4, s.releaseSeconds) * std::max(1, s.rate)))) {
    settings_.channels = std::max(1, s.channels);
}

void EffectsLeveler::measure(const float* mix, std::size_t frames) {
    if (frames == 0) return;
    const auto channels = std::size_t(settings_.channels);
    double unleveled = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        double mono = 0;
        for (std::size_t c = 0; c < channels; ++c) mono += mix[f * channels + c];
        const double y = weighting_.step(mono / double(channels));
        const double gain = from_ + (to_ - from_) * double(f) / double(frames);
        heardSum_ += gain * gain * y * y - heard_[next_];
        heard_[next_] = gain * gain * y * y;
        next_ = (next_ + 1) % heard_.size();
        unleveled += y * y;
    }
    heardSum_ = std::max(0.0, heardSum_);
    // What the window keeps of the past when the next buffer, as loud as this one, is in.
    double leaving = 0;
    for (std::size_t k = 0; k < std::min(frames, heard_.size()); ++k) leaving += heard_[(next_ + k) % heard_.size()];
    const double room = budget_ - std::max(0.0, heardSum_ - leaving);
    const double allowed = unleveled <= 0 ? 1.0 : std::sqrt(std::max(0.0, room) / unleveled);
    const double risen = to_ + (1 - to_) * (1 - std::pow(1 - release_, double(frames)));
    from_ = to_;
    to_ = std::min({1.0, allowed, risen});
    if (to_ > 1 - 1e-6) to_ = 1;
}

}  // namespace engine
