#pragma once
// A look-ahead peak limiter for the final mix: the output is the input delayed by the look-ahead, times a gain
// that has already come down smoothly when a peak arrives, so no sample leaves above the ceiling and the gain
// never jumps (no click, no distortion from clipping). Quiet passages pass through unchanged.

#include <cstddef>
#include <vector>

namespace platform {

class MixLimiter {
public:
    /// `channels` interleaved channels at `sampleRate`. `ceiling` is the largest |sample| let out (0..1);
    /// the gain falls over `lookAheadSeconds` before a peak and recovers over about `releaseSeconds` after.
    MixLimiter(int channels, int sampleRate, float ceiling = 0.89f, float lookAheadSeconds = 0.004f,
               float releaseSeconds = 0.15f);

    /// Limits `frames` interleaved frames in place (the output lags the input by lookAheadFrames()).
    void process(float* samples, std::size_t frames);
    std::size_t lookAheadFrames() const { return lookAhead_; }
    float ceiling() const { return ceiling_; }
    /// The gain applied to the frame that came out last (1 when nothing is held down).
    float gain() const { return lastGain_; }

private:
    std::size_t channels_;
    std::size_t lookAhead_;
    float ceiling_;
    float releaseFactor_;
    // The delayed frames, a ring of lookAhead_ frames.
    std::vector<float> delay_;
    // The gain each of the last lookAhead_ + 1 frames needs, and a queue of candidates for their minimum (the
    // positions, oldest first, of ever smaller needs).
    std::vector<float> need_;
    std::vector<std::size_t> minQueue_;
    std::size_t queueHead_ = 0, queueSize_ = 0;
    std::size_t position_ = 0;  // frames taken in so far
    float held_ = 1.0f;         // the smallest need ahead, released slowly upwards
    double average_ = 0.0;      // running sum of the last lookAhead_ held gains
    std::vector<float> heldRing_;
    float lastGain_ = 1.0f;
};

}  // namespace platform
