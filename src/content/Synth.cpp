/*
 * Provides the building blocks for synthesized sound: time and pitch conversion, filter
 * coefficients, a plucked-string loop and whole-buffer finishing steps. The buffer functions work
 * in place and accept empty buffers. Call removeDc before fadeEdges, because subtracting the mean
 * would shift the faded ends off zero again.
 */
#include "content/Synth.h"

#include <algorithm>
#include <cmath>

namespace content::synth {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kRate = static_cast<float>(kSampleRate);

}  // namespace

std::size_t samplesFor(float seconds) {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0.0f)) return 0;
    return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * kSampleRate));
}

float midiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

void OnePole::setCutoff(float hz) {
    // Staying below half the sample rate keeps the coefficient between 0 and 1.
    hz = std::clamp(hz, 1.0f, kRate * 0.49f);
    coeff_ = 1.0f - std::exp(-2.0f * kPi * hz / kRate);
}

void Svf::set(float hz, float q) {
    hz = std::clamp(hz, 10.0f, kRate * 0.45f);
    // tan() runs to infinity at half the sample rate, hence the 0.45 limit above.
    const float g = std::tan(kPi * hz / kRate);
    k_ = 1.0f / std::max(q, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

Pluck::Pluck(float hz, std::uint32_t seed, float brightness, float decay) : decay_(decay) {
    // The loop delay is the line, half a sample of the averaging filter and a fractional all-pass,
    // which keeps high notes in tune.
    const float period = kRate / std::clamp(hz, 20.0f, 8000.0f);
    // Leaves a remainder of 0.1 to 1.1 samples for the all-pass. A period of 100 gives length 99,
    // fraction 0.5 and coefficient 0.333.
    const std::size_t length = std::max<std::size_t>(2, static_cast<std::size_t>(period - 0.6f));
    const float fraction = std::clamp(period - 0.5f - static_cast<float>(length), 0.1f, 1.1f);
    allpassCoeff_ = (1.0f - fraction) / (1.0f + fraction);
    line_.resize(length);
    Noise noise(seed);
    OnePole tone;
    tone.setCutoff(500.0f + 9000.0f * std::clamp(brightness, 0.0f, 1.0f));
    float mean = 0.0f;
    for (float& s : line_) {
        s = tone.lowpass(noise.white());
        mean += s;
    }
    mean /= static_cast<float>(length);
    // Averaging neighbours does not damp a constant offset, so it is taken out before the loop
    // starts.
    for (float& s : line_) s -= mean;
}

float glide(float t, float from, float to, float time) {
    if (time <= 0.0f || t >= time) return to;
    if (t <= 0.0f) return from;
    // Equal times give equal ratios: 200 to 50 passes 100 halfway. Both ends must be nonzero and
    // share a sign.
    return from * std::pow(to / from, t / time);
}

void removeDc(Buffer& buffer) {
    if (buffer.empty()) return;
    double sum = 0.0;
    for (float s : buffer) sum += s;
    const float mean = static_cast<float>(sum / static_cast<double>(buffer.size()));
    for (float& s : buffer) s -= mean;
}

void fadeEdges(Buffer& buffer, float inSeconds, float outSeconds) {
    const std::size_t n = buffer.size();
    if (n == 0) return;
    // At least one sample, so the first is always zeroed and the division is valid.
    const std::size_t fadeIn = std::min(n, std::max<std::size_t>(1, samplesFor(inSeconds)));
    const std::size_t fadeOut = std::min(n, std::max<std::size_t>(1, samplesFor(outSeconds)));
    for (std::size_t i = 0; i < fadeIn; ++i) buffer[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i) {
        buffer[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
}

void normalizePeak(Buffer& buffer, float peak) {
    float largest = 0.0f;
    for (float s : buffer) largest = std::max(largest, std::fabs(s));
    // Silence stays as it is, avoiding a division by zero.
    if (largest <= 0.0f) return;
    const float scale = peak / largest;
    for (float& s : buffer) s *= scale;
}

void mixInto(Buffer& target, const Buffer& source, std::size_t at, float gain, bool wrap) {
    const std::size_t n = target.size();
    if (n == 0) return;
    std::size_t from = 0;
    std::size_t index = wrap ? at % n : at;
    // With wrap, 5 samples at 8 in a target of 10 fill 8-9, then 0-2. Without it, the excess is
    // dropped.
    while (from < source.size() && index < n) {
        // One contiguous run up to the end of the target, then (when wrapping) on from its start.
        const std::size_t run = std::min(source.size() - from, n - index);
        for (std::size_t i = 0; i < run; ++i) target[index + i] += source[from + i] * gain;
        from += run;
        index = 0;
        if (!wrap) break;
    }
}

}  // namespace content::synth
