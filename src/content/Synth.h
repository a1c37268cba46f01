#pragma once
// Small synthesis toolkit for the game's procedural sounds: oscillators, noise, filters, envelopes and
// buffer helpers. Everything is deterministic (seeded noise) and works at kSampleRate.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace content::synth {

constexpr int kSampleRate = 44100;
constexpr float kSamplePeriod = 1.0f / static_cast<float>(kSampleRate);
using Buffer = std::vector<float>;

/// Number of samples in `seconds` at kSampleRate (rounded, never negative).
std::size_t samplesFor(float seconds);
/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz); fractional notes bend smoothly.
float midiToHz(float note);

// The per-sample building blocks below are defined inline: they run millions of times while the bank is
// built, and a call per sample would cost more than the arithmetic.

/// Seeded white noise (xorshift32); the same seed gives the same sequence on every platform.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
    /// Uniform in 0..1.
    float uniform() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
    }
    /// Uniform in -1..1.
    float white() { return uniform() * 2.0f - 1.0f; }

private:
    std::uint32_t state_;
};

/// Phase-accumulating oscillator. Each call advances one sample at the given frequency, so the
/// frequency may glide from call to call without clicks. Saw and square are band-limited (polyBLEP).
class Oscillator {
public:
    explicit Oscillator(float startPhase = 0.0f) : phase_(startPhase) {}
    float sine(float hz) {
        const float v = sineOfCycle(phase_);
        advance(hz);
        return v;
    }
    float saw(float hz) {
        const float dt = step(hz);
        const float v = 2.0f * phase_ - 1.0f - polyBlep(phase_, dt);
        advance(hz);
        return v;
    }
    /// `width` is the high part of the cycle, 0.05..0.95.
    float square(float hz, float width = 0.5f) {
        width = std::clamp(width, 0.05f, 0.95f);
        const float dt = step(hz);
        float v = phase_ < width ? 1.0f : -1.0f;
        v += polyBlep(phase_, dt);
        float shifted = phase_ + (1.0f - width);
        if (shifted >= 1.0f) shifted -= 1.0f;
        v -= polyBlep(shifted, dt);
        advance(hz);
        return v;
    }
    float triangle(float hz) {
        const float v = phase_ < 0.5f ? 4.0f * phase_ - 1.0f : 3.0f - 4.0f * phase_;
        advance(hz);
        return v;
    }

    /// sin(2 pi `cycle`) for `cycle` in 0..1, by polynomial (error below 1e-4, far under hearing).
    static float sineOfCycle(float cycle) {
        // Fold to x in -0.25..0.25 cycles, where the odd polynomial is accurate.
        float x = cycle < 0.5f ? cycle : cycle - 1.0f;  // -0.5..0.5
        if (x > 0.25f) x = 0.5f - x;
        else if (x < -0.25f) x = -0.5f - x;
        const float a = x * 6.28318530717958647692f;
        const float a2 = a * a;
        return a *
               (1.0f + a2 * (-1.0f / 6.0f + a2 * (1.0f / 120.0f + a2 * (-1.0f / 5040.0f + a2 * (1.0f / 362880.0f)))));
    }

private:
    static float step(float hz) { return std::clamp(hz * kSamplePeriod, 1e-6f, 0.5f); }
    void advance(float hz) {
        phase_ += std::clamp(hz * kSamplePeriod, 0.0f, 0.5f);
        if (phase_ >= 1.0f) phase_ -= 1.0f;
    }
    // Polynomial correction around a saw's jump; `t` is the phase, `dt` the phase step.
    static float polyBlep(float t, float dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }
    float phase_;
};

/// One-pole low-pass; highpass() is the input minus the low-passed signal.
class OnePole {
public:
    void setCutoff(float hz);
    float lowpass(float x) {
        state_ += coeff_ * (x - state_);
        return state_;
    }
    float highpass(float x) { return x - lowpass(x); }

private:
    float coeff_ = 1.0f;
    float state_ = 0.0f;
};

/// Trapezoidal state-variable filter: low, band and high outputs from one update. Stable for any
/// cutoff below Nyquist, and the cutoff may change every sample.
class Svf {
public:
    struct Out {
        float low;
        float band;
        float high;
    };
    /// `q` is the resonance (0.5 = gentle, 10 = sharp peak).
    void set(float hz, float q);
    Out process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

private:
    float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f, k_ = 2.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

/// Karplus-Strong plucked string: a burst of seeded noise in a damped delay line.
class Pluck {
public:
    /// `brightness` 0..1 shapes the excitation; `decay` 0.9..0.9999 is the loss per round trip.
    Pluck(float hz, std::uint32_t seed, float brightness = 0.7f, float decay = 0.996f);
    float next() {
        const float read = line_[pos_];
        const float averaged = 0.5f * (read + previousRead_);
        previousRead_ = read;
        const float tuned = allpassCoeff_ * averaged + allpassIn_ - allpassCoeff_ * allpassOut_;
        allpassIn_ = averaged;
        allpassOut_ = tuned;
        const float out = tuned * decay_;
        line_[pos_] = out;
        if (++pos_ == line_.size()) pos_ = 0;
        return out;
    }

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float allpassCoeff_ = 0.0f;
    float decay_;
    float previousRead_ = 0.0f;
    float allpassIn_ = 0.0f;
    float allpassOut_ = 0.0f;
};

/// Exponential decay by one multiply per sample: 1 on the first call, falling by e every `tau` seconds.
class Decay {
public:
    explicit Decay(float tau) : factor_(tau > 0.0f ? std::exp(-kSamplePeriod / tau) : 0.0f) {}
    float next() {
        const float v = value_;
        value_ *= factor_;
        return v;
    }

private:
    float value_ = 1.0f;
    float factor_;
};

/// exp(-t / tau): 1 at t = 0.
inline float expDecay(float t, float tau) { return tau > 0.0f ? std::exp(-std::max(t, 0.0f) / tau) : 0.0f; }
/// Linear attack to 1 over `attack` seconds, then exponential decay with `tau`.
inline float attackDecay(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return expDecay(t - attack, tau);
}
/// Exponential glide from `from` to `to` over `time` seconds (held at `to` afterwards).
float glide(float t, float from, float to, float time);
/// Memoryless soft saturation (tanh-like), keeps |x| <= 1.
inline float softClip(float x) {
    // Pade approximation of tanh: exact enough for shaping and much cheaper.
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

/// Subtracts the mean so the clip carries no DC offset.
void removeDc(Buffer& buffer);
/// Linear fade from silence over `inSeconds` and to silence over `outSeconds`; the first and last samples
/// end up exactly 0.
void fadeEdges(Buffer& buffer, float inSeconds, float outSeconds);
/// Scales so the largest |sample| is `peak`; a silent buffer is left alone.
void normalizePeak(Buffer& buffer, float peak);
/// Adds `source` × `gain` into `target` from sample `at` on; with `wrap` the tail past the end continues
/// at the start (for loops), otherwise it is cut off.
void mixInto(Buffer& target, const Buffer& source, std::size_t at, float gain, bool wrap = false);

}  // namespace content::synth
