#include "engine/audio/soft_limiter.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

SoftLimiter::SoftLimiter(const Settings& s)
    : settings_(s),
      span_(std::max<std::size_t>(1, std::size_t(std::lround(s.lookAheadSeconds * float(s.rate))))),
      rise_(1 - std::exp(-1.0 / (std::max(1e-4, double(s.releaseSeconds)) * std::max(1, s.rate)))),
      delayed_(span_ * std::size_t(std::max(1, s.channels)), 0.0f),
      needed_(span_, 1.0f),
      minima_(span_, 1.0f),
      minimaSum_(double(span_)) {
    settings_.channels = std::max(1, s.channels);
}

float SoftLimiter::shaped(float peak) const {
    const float knee = settings_.knee, room = settings_.ceiling - settings_.knee;
    if (peak <= knee) return peak;
    return knee + room * std::tanh((peak - knee) / room);
}

float SoftLimiter::neededGain(const float* frame) const {
    float peak = 0;
    for (int c = 0; c < settings_.channels; ++c) peak = std::max(peak, std::abs(frame[c]));
    return peak <= settings_.knee ? 1.0f : shaped(peak) / peak;
}

// The least gain needed over the coming span, averaged over the last span: every average
// includes the frame going out now, so that frame is never louder than its own need allows,
// and the gain glides down over one span instead of jumping.
float SoftLimiter::smoothedGain(float needed) {
    while (!window_.empty() && window_.back().second >= needed) window_.pop_back();
    window_.emplace_back(t_, needed);
    if (window_.front().first + span_ <= t_) window_.pop_front();
    const float least = window_.front().second;
    float& slot = minima_[t_ % span_];
    minimaBelowOne_ += (least < 1) - (slot < 1);
    minimaSum_ += double(least) - double(slot);
    slot = least;
    const double average = minimaBelowOne_ == 0 ? 1.0 : minimaSum_ / double(span_);
    // Release: back up slowly, and exactly to 1 once close.
    gain_ = std::min(average, gain_ + (1 - gain_) * rise_);
    if (gain_ > 1 - 1e-6) gain_ = 1;
    return float(gain_);
}

void SoftLimiter::process(float* samples, std::size_t frames) {
    const auto channels = std::size_t(settings_.channels);
    for (std::size_t f = 0; f < frames; ++f, ++t_) {
        float* frame = samples + f * channels;
        const std::size_t in = t_ % span_, out = (t_ + 1) % span_;  // the same slot when span_ is 1
        needed_[in] = neededGain(frame);
        std::copy(frame, frame + channels, delayed_.begin() + long(in * channels));
        const float gain = std::min(smoothedGain(needed_[in]), needed_[out]);
        for (std::size_t c = 0; c < channels; ++c) frame[c] = delayed_[out * channels + c] * gain;
    }
}

}  // namespace engine
