#include "platform/sound/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

// How it holds the ceiling: each frame needs a gain of ceiling / peak (1 for quiet ones). `held_` is the
// smallest need over the last lookAhead_ + 1 frames taken in, allowed to rise only slowly (the release). The
// gain applied to the frame going out (taken in lookAhead_ frames ago) is the mean of the last lookAhead_
// values of `held_`; each of them had that frame in its window, so each is at most its need and so is their
// mean. The mean moves by at most 1/lookAhead_ of a step per frame: the gain falls in a smooth ramp.
MixLimiter::MixLimiter(int channels, int sampleRate, float ceiling, float lookAheadSeconds, float releaseSeconds)
    : channels_(static_cast<std::size_t>(std::max(channels, 1))),
      lookAhead_(std::max<std::size_t>(
          1, static_cast<std::size_t>(
                 std::lround(std::max(lookAheadSeconds, 0.0f) * static_cast<float>(std::max(sampleRate, 1)))))),
      ceiling_(std::clamp(ceiling, 0.01f, 1.0f)),
      releaseFactor_(
          std::exp(-1.0f / (std::max(releaseSeconds, 0.001f) * static_cast<float>(std::max(sampleRate, 1))))),
      delay_(lookAhead_ * channels_, 0.0f),
      need_(lookAhead_ + 1, 1.0f),
      minQueue_(lookAhead_ + 2, 0),
      heldRing_(lookAhead_, 1.0f) {
    average_ = static_cast<double>(lookAhead_);
}

void MixLimiter::process(float* samples, std::size_t frames) {
    const std::size_t n = lookAhead_;
    const std::size_t window = need_.size();  // n + 1: the frame going out and the n frames after it
    const std::size_t capacity = minQueue_.size();
    auto back = [&] { return minQueue_[(queueHead_ + queueSize_ - 1) % capacity]; };
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels_;
        float peak = 0.0f;
        for (std::size_t c = 0; c < channels_; ++c) {
            const float v = std::isfinite(frame[c]) ? frame[c] : 0.0f;
            frame[c] = v;
            peak = std::max(peak, std::fabs(v));
        }
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;

        // The smallest need among the last `window` frames taken in, this one included.
        while (queueSize_ > 0 && need_[back() % window] >= need) --queueSize_;
        need_[position_ % window] = need;
        minQueue_[(queueHead_ + queueSize_) % capacity] = position_;
        ++queueSize_;
        while (minQueue_[queueHead_] + window <= position_) {
            queueHead_ = (queueHead_ + 1) % capacity;
            --queueSize_;
        }
        const float smallest = need_[minQueue_[queueHead_] % window];

        held_ = std::min(smallest, 1.0f - (1.0f - held_) * releaseFactor_);
        const std::size_t slot = position_ % n;
        average_ += static_cast<double>(held_) - heldRing_[slot];
        heldRing_[slot] = held_;
        if (slot == 0) {  // a fresh sum now and then, so rounding never builds up over a long session
            average_ = 0.0;
            for (const float h : heldRing_) average_ += h;
        }
        const float gain = std::min(1.0f, static_cast<float>(average_ / static_cast<double>(n)));

        // Out goes the frame taken in n frames ago; in its place the new one waits.
        float* delayed = delay_.data() + slot * channels_;
        for (std::size_t c = 0; c < channels_; ++c) {
            const float out = delayed[c] * gain;
            delayed[c] = frame[c];
            frame[c] = out;
        }
        lastGain_ = gain;
        ++position_;
    }
}

}  // namespace platform
