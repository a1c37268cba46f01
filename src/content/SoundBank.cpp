#include "content/SoundBank.h"

#include <future>
#include <mutex>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "content/Synth.h"

namespace content {

namespace {

using namespace synth;

constexpr float kRate = static_cast<float>(kSampleRate);
// The level that finish() and MusicBuilder both normalize to.
constexpr float kPeak = 0.8f;
// Filter sweeps move their cutoff every this many samples (0.36 ms), which the ear cannot tell from smooth.
constexpr int kControlSamples = 16;

// Calls `f(t)` for every sample of `seconds`, t in seconds from the start.
template <typename F>
Buffer render(float seconds, F&& f) {
    // Samples are computed one by one in ascending order, and the callables rely on it: they carry
    // oscillator phase, filter memory and tick counters from one call to the next. Skipping or
    // reordering calls would change the sound.
    Buffer out(samplesFor(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = f(static_cast<float>(i) / kRate);
    return out;
}

// Every one-shot goes through here: no DC, no click at either end, the same loudness.
platform::SoundClipRef finish(std::string name, Buffer samples, float fadeIn = 0.002f, float fadeOut = 0.012f) {
    // The order matters. Shifting out the DC after the fades would lift the silent ends off zero
    // again, and the peak has to be measured on what the fades leave.
    removeDc(samples);
    fadeEdges(samples, fadeIn, fadeOut);
    normalizePeak(samples, kPeak);
    auto clip = std::make_shared<platform::SoundClip>();
    clip->name = std::move(name);
    clip->samples = std::move(samples);
    clip->sampleRate = kSampleRate;
    return clip;
}

// --- Fighters ---------------------------------------------------------------------------------------

// A band of noise whose centre sweeps up and back down as the leg passes. Two band-passes in a row keep
// the band narrow enough to hear the sweep.
Buffer kickWhooshSamples(int variant) {
    // peakAt is the fraction of the duration at which the sweep tops out. The fixed seed makes a
    // variant's noise the same in each run.
    struct Shape {
        float seconds, lowHz, highHz, q, peakAt;
        std::uint32_t seed;
    };
    constexpr std::array<Shape, 4> shapes{{
        {0.24f, 300.0f, 2600.0f, 1.8f, 0.45f, 11u},
        {0.29f, 220.0f, 1900.0f, 2.6f, 0.55f, 23u},
        {0.20f, 450.0f, 3600.0f, 1.3f, 0.35f, 37u},
        {0.33f, 170.0f, 1500.0f, 3.2f, 0.62f, 41u},
    }};
    // The variant must be 0 to 3, which is what fillBank() passes; the same holds for the impact
    // and pain sounds.
    const Shape& s = shapes[static_cast<std::size_t>(variant)];
    Noise noise(s.seed);
    Svf band1, band2;
    int tick = 0;
    return render(s.seconds, [&](float t) {
        const float x = t / s.seconds;
        // Climbs from 0 to 1 at peakAt and falls back to 0 at the end. For variant 0, x = 0.225
        // and x = 0.725 both give 0.5.
        const float rise = x < s.peakAt ? x / s.peakAt : 1.0f - (x - s.peakAt) / (1.0f - s.peakAt);
        // The power of the frequency ratio makes the sweep even in pitch rather than in hertz:
        // halfway up, variant 0 is at about 883 Hz, not 1450. Past the peak the factor 1.25 raises
        // the whole way down, so it runs from 3250 to 375 Hz instead of retracing the climb.
        const float centre = s.lowHz * std::pow(s.highHz / s.lowHz, rise) * (x < s.peakAt ? 1.0f : 1.25f);
        // The counter starts at 0, so both filters are tuned before they process their first
        // sample.
        if (tick++ % kControlSamples == 0) {
            band1.set(centre, s.q);
            band2.set(centre, s.q);
        }
        // Rounding can take rise slightly below zero at the very end, and a negative base with the
        // exponent 1.6 would give NaN.
        const float amp = x < s.peakAt ? rise * rise : std::pow(std::max(rise, 0.0f), 1.6f);
        return amp * band2.process(band1.process(noise.white()).band).band;
    });
}

// A falling sine thump for the body, a bright click for the contact and a short noise slap.
Buffer impactSamples(int variant) {
    struct Shape {
        float seconds, fromHz, toHz, thumpTau, clickHz, bodyHz;
        std::uint32_t seed;
    };
    constexpr std::array<Shape, 4> shapes{{
        {0.22f, 160.0f, 55.0f, 0.070f, 3000.0f, 1800.0f, 101u},
        {0.25f, 130.0f, 45.0f, 0.090f, 2500.0f, 1200.0f, 202u},
        {0.18f, 190.0f, 70.0f, 0.050f, 4200.0f, 2600.0f, 303u},
        {0.28f, 110.0f, 40.0f, 0.110f, 2000.0f, 900.0f, 404u},
    }};
    const Shape& s = shapes[static_cast<std::size_t>(variant)];
    Noise noise(s.seed);
    Oscillator thump;
    Svf click;
    click.set(s.clickHz, 0.9f);
    Svf body;
    body.set(s.bodyHz, 0.7f);
    return render(s.seconds, [&](float t) {
        const float hz = glide(t, s.fromHz, s.toHz, 0.06f);
        const float low = thump.sine(hz) * attackDecay(t, 0.002f, s.thumpTau);
        // One noise value per sample feeds both filters, so the click and the slap are the high
        // and low parts of a single burst. They differ in how fast they die away, 0.004 against
        // 0.025.
        const float n = noise.white();
        const float snap = click.process(n).high * expDecay(t, 0.004f);
        const float slap = body.process(n).low * expDecay(t, 0.025f);
        return softClip(1.6f * (low + 0.7f * snap + 0.8f * slap));
    });
}

// A buzzing glottal source through three vowel formants, its pitch falling like a grunt.
Buffer painSamples(int variant) {
    struct Voice {
        float seconds, fromHz, toHz;
        std::array<float, 3> formants;
        float breath, growlHz;
        std::uint32_t seed;
    };
    constexpr std::array<Voice, 4> voices{{
        {0.38f, 150.0f, 95.0f, {640.0f, 1190.0f, 2390.0f}, 0.05f, 0.0f, 7u},    // deep "uh"
        {0.32f, 195.0f, 120.0f, {500.0f, 880.0f, 2400.0f}, 0.08f, 0.0f, 13u},   // "oh"
        {0.30f, 265.0f, 170.0f, {820.0f, 1250.0f, 2650.0f}, 0.10f, 0.0f, 17u},  // higher "ah"
        {0.42f, 120.0f, 80.0f, {560.0f, 1700.0f, 2500.0f}, 0.06f, 31.0f, 19u},  // rough "eh"
    }};
    const Voice& v = voices[static_cast<std::size_t>(variant)];
    Noise noise(v.seed);
    Oscillator glottis;
    Oscillator growl;
    std::array<Svf, 3> formant;
    constexpr std::array<float, 3> formantGain{1.0f, 0.55f, 0.28f};
    for (std::size_t i = 0; i < formant.size(); ++i) formant[i].set(v.formants[i], 9.0f);
    OnePole jitter;
    jitter.setCutoff(25.0f);
    return render(v.seconds, [&](float t) {
        const float wobble = 1.0f + 0.03f * jitter.lowpass(noise.white()) * 8.0f;
        const float hz = glide(t, v.fromHz, v.toHz, v.seconds * 0.8f) * wobble;
        float source = glottis.saw(hz) + v.breath * noise.white();
        if (v.growlHz > 0.0f) source *= 0.7f + 0.3f * growl.sine(v.growlHz);
        float voiced = 0.0f;
        for (std::size_t i = 0; i < formant.size(); ++i) voiced += formantGain[i] * formant[i].process(source).band;
        const float env = attackDecay(t, 0.025f, v.seconds * 0.4f) * std::min(1.0f, (v.seconds - t) / 0.06f);
        return softClip(0.2f * voiced * env);
    });
}

// --- Score and powers -------------------------------------------------------------------------------

// A bright bell partial set; the second, higher note cuts the first.
Buffer coinsSamples() {
    Oscillator a1, a2, a3, b1, b2, b3;
    const float lowHz = midiToHz(83.0f);   // B5
    const float highHz = midiToHz(88.0f);  // E6
    constexpr float second = 0.085f;
    return render(0.55f, [&](float t) {
        const float first =
            t < second ? attackDecay(t, 0.002f, 0.15f) : expDecay(t - second, 0.008f) * expDecay(second, 0.15f);
        const float bell1 = a1.sine(lowHz) + 0.4f * a2.sine(lowHz * 2.0f) + 0.22f * a3.sine(lowHz * 4.2f);
        float out = first * bell1;
        if (t >= second) {
            const float u = t - second;
            const float bell2 = b1.sine(highHz) + 0.4f * b2.sine(highHz * 2.0f) + 0.22f * b3.sine(highHz * 4.2f);
            out += attackDecay(u, 0.002f, 0.16f) * bell2;
        }
        return out;
    });
}

// Detuned saws gliding up two octaves through an opening filter, with tremolo and sparkles on top.
Buffer ultimateSamples() {
    constexpr float seconds = 1.15f;
    Oscillator o1, o2, o3, o4, tremolo;
    Svf filter;
    Noise sparkleNoise(977u);
    struct Sparkle {
        float start, hz;
    };
    std::vector<Sparkle> sparkles;
    constexpr std::array<float, 5> pentatonic{0.0f, 2.0f, 4.0f, 7.0f, 9.0f};
    for (float start = 0.3f; start < 1.0f; start += 0.045f) {
        const int degree = static_cast<int>(sparkleNoise.uniform() * 10.0f);
        const float note =
            84.0f + pentatonic[static_cast<std::size_t>(degree % 5)] + 12.0f * static_cast<float>(degree / 5);
        sparkles.push_back({start, midiToHz(note)});
    }
    int tick = 0;
    Buffer out = render(seconds, [&](float t) {
        const float hz = glide(t, 196.0f, 784.0f, 0.9f);
        if (tick++ % kControlSamples == 0) filter.set(glide(t, 700.0f, 7000.0f, 0.9f), 1.6f);
        const float saws = o1.saw(hz) + o2.saw(hz * 1.006f) + 0.7f * o3.saw(hz * 1.5f) + 0.5f * o4.saw(hz * 2.003f);
        const float shimmer = 0.72f + 0.28f * tremolo.sine(glide(t, 6.0f, 18.0f, 0.9f));
        const float env = std::min(1.0f, t / 0.05f) * std::min(1.0f, (seconds - t) / 0.3f);
        return 0.3f * filter.process(saws).low * shimmer * env;
    });
    for (const Sparkle& s : sparkles) {
        Oscillator bell;
        Decay ring(0.05f);
        const Buffer sparkle =
            render(0.25f, [&](float t) { return bell.sine(s.hz) * std::min(1.0f, t / 0.002f) * ring.next(); });
        mixInto(out, sparkle, samplesFor(s.start), 0.18f);
    }
    for (float& sample : out) sample = softClip(sample * 1.5f);
    return out;
}

// A rising air sweep that lands on a deep boom and crack.
Buffer superKickSamples() {
    constexpr float hitAt = 0.34f;
    Noise noise(4242u);
    Svf sweep;
    Svf crack;
    crack.set(3200.0f, 0.7f);
    OnePole rumble;
    rumble.setCutoff(380.0f);
    Oscillator boom;
    int tick = 0;
    return render(1.25f, [&](float t) {
        const float n = noise.white();
        float out = 0.0f;
        const float x = std::min(t / hitAt, 1.0f);
        // Takes the band from 250 Hz at the start to 250 * 18 = 4500 Hz at the hit. After that x
        // stays at 1 and the band stays there.
        if (tick++ % kControlSamples == 0) sweep.set(250.0f * std::pow(18.0f, x), 2.0f);
        // The squared ramp reaches 1 exactly at the hit, where the decay takes over.
        const float whooshEnv = t < hitAt ? x * x : expDecay(t - hitAt, 0.05f);
        out += 0.9f * whooshEnv * sweep.process(n).band;
        // The boom's oscillator and the crack and rumble filters get no input until the hit, so
        // they start from rest here. They use the same noise value as the sweep, which keeps the
        // generator at one draw per sample.
        if (t >= hitAt) {
            const float u = t - hitAt;
            out += 1.2f * boom.sine(glide(u, 140.0f, 32.0f, 0.25f)) * attackDecay(u, 0.003f, 0.33f);
            out += 0.8f * crack.process(n).low * expDecay(u, 0.03f);
            out += 1.5f * rumble.lowpass(n) * attackDecay(u, 0.01f, 0.28f);
        }
        return softClip(1.3f * out);
    });
}

// Everything drops: pitch, filter and a tremolo that slows to a crawl.
Buffer slowMotionSamples() {
    constexpr float seconds = 1.6f;
    Oscillator o1, o2, sub, tremolo;
    Svf filter;
    Svf air;
    Noise noise(555u);
    int tick = 0;
    return render(seconds, [&](float t) {
        const float hz = glide(t, 330.0f, 55.0f, 1.4f);
        if (tick++ % kControlSamples == 0) {
            filter.set(glide(t, 4000.0f, 250.0f, 1.4f), 2.2f);
            air.set(glide(t, 2200.0f, 150.0f, 1.4f), 1.5f);
        }
        // The sub tone, an octave below, is added after the filter, so the closing cutoff does not
        // thin it out.
        const float tone = filter.process(o1.saw(hz) + o2.saw(hz * 1.007f)).low + 0.6f * sub.sine(hz * 0.5f);
        const float whoom = air.process(noise.white()).band;
        // The tremolo's own rate glides from 12 to 2 swings a second, and this is what makes time
        // seem to slow down.
        const float slowing = 0.7f + 0.3f * tremolo.sine(glide(t, 12.0f, 2.0f, 1.4f));
        // The glides end at 1.4 s but the sound lasts 1.6; the fade covers the last 0.35 s and so
        // hides the point where they level off.
        const float env = std::min(1.0f, t / 0.04f) * std::min(1.0f, (seconds - t) / 0.35f);
        return softClip((0.5f * tone + 0.6f * whoom) * slowing * env);
    });
}

// Low-passed noise and a wobbling sub tone.
Buffer cameraShakeSamples() {
    Noise noise(8080u);
    OnePole low1, low2, wobble;
    low1.setCutoff(140.0f);
    low2.setCutoff(70.0f);
    wobble.setCutoff(9.0f);
    Oscillator sub;
    return render(0.9f, [&](float t) {
        const float n = noise.white();
        // Two low-passes in a row remove most of the noise's strength; the factor 6 makes up for
        // it.
        const float rumble = 6.0f * low2.lowpass(low1.lowpass(n));
        // Slow noise, amplified and clamped, gives a value from 0 to 1 that steers both the sub
        // tone's pitch, 42 to 48 Hz, and its loudness. At 0 the tone drops out altogether.
        const float wob = 0.5f + 0.5f * std::clamp(wobble.lowpass(n) * 25.0f, -1.0f, 1.0f);
        const float tone = sub.sine(42.0f + 6.0f * wob) * wob;
        return softClip(1.5f * (rumble + 0.7f * tone) * attackDecay(t, 0.02f, 0.3f));
    });
}

// Inharmonic metal partials ringing after a hard strike.
Buffer weaponBackSamples() {
    constexpr float baseHz = 620.0f;
    constexpr std::array<float, 6> ratios{1.0f, 1.004f, 2.32f, 4.25f, 6.63f, 9.38f};
    constexpr std::array<float, 6> gains{0.8f, 0.5f, 0.7f, 0.5f, 0.35f, 0.2f};
    constexpr std::array<float, 6> taus{0.45f, 0.40f, 0.28f, 0.16f, 0.09f, 0.05f};
    std::array<Oscillator, 6> partials;
    std::array<Decay, 6> rings{Decay(taus[0]), Decay(taus[1]), Decay(taus[2]),
                               Decay(taus[3]), Decay(taus[4]), Decay(taus[5])};
    Noise noise(9090u);
    Svf strike;
    strike.set(5000.0f, 0.8f);
    Decay strikeDecay(0.005f);
    return render(0.75f, [&](float) {
        float out = 0.0f;
        for (std::size_t i = 0; i < partials.size(); ++i)
            out += gains[i] * partials[i].sine(baseHz * ratios[i]) * rings[i].next();
        out += 0.8f * strike.process(noise.white()).high * strikeDecay.next();
        return out;
    });
}

// --- Menus ------------------------------------------------------------------------------------------

Buffer clickSamples() {
    Oscillator tone;
    Noise noise(31u);
    Svf tick;
    tick.set(6000.0f, 0.8f);
    return render(0.035f, [&](float t) {
        return tone.sine(1800.0f) * expDecay(t, 0.006f) + 0.4f * tick.process(noise.white()).high * expDecay(t, 0.002f);
    });
}

Buffer errorSamples() {
    Oscillator a, b;
    Svf filter;
    filter.set(1300.0f, 0.8f);
    constexpr float buzz = 0.13f;
    constexpr float gap = 0.06f;
    // Two buzzes, the gap and a silent 0.02 s at the end: 0.34 s in all.
    return render(2.0f * buzz + gap + 0.02f, [&](float t) {
        // Restarts the clock for the second buzz. At t = 0.15, u is 0.15 and past the first buzz,
        // so the sound is off; at t = 0.19, u is back at 0.
        const float u = t < buzz + gap ? t : t - buzz - gap;
        const bool on = u >= 0.0f && u < buzz;
        const float env = on ? std::min({1.0f, u / 0.006f, (buzz - u) / 0.02f}) : 0.0f;
        // The oscillators and the filter keep running through the gap; only the envelope silences
        // them. The saw is 1% sharp, which roughens the buzz.
        const float raw = a.square(98.0f, 0.3f) + 0.6f * b.saw(98.0f * 1.01f);
        return filter.process(raw).low * env;
    });
}

// A brass-like note: a saw whose filter opens on the attack, with a square an octave below.
struct Note {
    // Start and length are in seconds, midi is a note number and gain a linear factor.
    float start, length, midi, gain;
};

// vibratoFrom counts seconds from a note's own start, and sag is the fraction of its pitch lost
// per second from then on. Both leave notes shorter than vibratoFrom untouched.
Buffer brassPhrase(const std::vector<Note>& notes, float seconds, float vibratoFrom, float sag) {
    Buffer out(samplesFor(seconds), 0.0f);
    for (const Note& note : notes) {
        Oscillator saw, square, vibrato;
        Svf filter;
        Decay bloom(0.12f);
        const float hz = midiToHz(note.midi);
        const std::size_t first = samplesFor(note.start);
        const std::size_t count = samplesFor(note.length);
        // Notes are added on top of one another, so they may overlap, and one that runs past the
        // end of the buffer is cut off there.
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const float u = static_cast<float>(i) / kRate;
            const float attack = std::min(1.0f, u / 0.015f);
            const float release = std::min(1.0f, (note.length - u) / 0.08f);
            const float env = attack * (0.6f + 0.4f * bloom.next()) * release;
            const float late = u > vibratoFrom ? std::min(1.0f, (u - vibratoFrom) / 0.2f) : 0.0f;
            // The vibrato fades in over 0.2 s, but the sag grows with time. With vibratoFrom 0.35
            // and sag 0.02, a note is 1% flat at u = 0.85, give or take 0.6% of vibrato.
            const float bend = 1.0f + late * (0.006f * vibrato.sine(5.5f) - sag * (u - vibratoFrom));
            // The cutoff follows the envelope, so louder means brighter: 500 Hz at silence, 4000
            // Hz at full level.
            if (i % kControlSamples == 0) filter.set(500.0f + 3500.0f * env, 1.2f);
            const float raw = saw.saw(hz * bend) + 0.35f * square.square(hz * 0.5f * bend);
            out[first + i] += note.gain * filter.process(raw).low * env;
        }
    }
    return out;
}

Buffer winSamples() {
    // C major climbing to the octave; the earlier notes keep ringing under the last one as a chord.
    const std::vector<Note> notes{
        {0.00f, 1.20f, 72.0f, 0.35f},  // C5
        {0.11f, 1.09f, 76.0f, 0.35f},  // E5
        {0.22f, 0.98f, 79.0f, 0.35f},  // G5
        {0.33f, 0.87f, 84.0f, 0.60f},  // C6
    };
    // No note lasts 10 s, so none gets vibrato. All four end together at 1.2 s, just inside the
    // buffer.
    return brassPhrase(notes, 1.25f, 10.0f, 0.0f);
}

Buffer loseSamples() {
    // C minor stepping down; the last note sags and wavers.
    const std::vector<Note> notes{
        {0.00f, 0.26f, 67.0f, 0.5f},  // G4
        {0.28f, 0.26f, 63.0f, 0.5f},  // Eb4
        {0.56f, 0.26f, 62.0f, 0.5f},  // D4
        {0.84f, 1.00f, 60.0f, 0.6f},  // C4
    };
    // The first three notes last 0.26 s and never reach the 0.35 s mark, so the bend is left to
    // the final one. It ends about 1.3% flat.
    return brassPhrase(notes, 1.9f, 0.35f, 0.02f);
}

// --- Music ------------------------------------------------------------------------------------------

// A loop of whole bars of 16 steps (sixteenth notes). Every sound is mixed circularly, so tails that run
// past the end continue at the start and the loop has no seam. `swing` delays every second step by that
// share of a step (0: straight).
class LoopMix {
public:
    static constexpr int kStepsPerBar = 16;

    LoopMix(int bars, double bpm, double swing = 0.0)
        : bars_(bars), bpm_(bpm), swing_(swing), mix_(samplesFor(static_cast<float>(bars * 4 * 60.0 / bpm)), 0.0f) {}

    std::size_t stepAt(int bar, double step) const {
        const bool offbeat = static_cast<long>(std::floor(step)) % 2 == 1;
        const double steps = static_cast<double>(bars_ * kStepsPerBar);
        const double at =
            (bar * kStepsPerBar + step + (offbeat ? swing_ : 0.0)) * static_cast<double>(mix_.size()) / steps;
        return static_cast<std::size_t>(std::lround(at));
    }
    float stepSeconds() const { return static_cast<float>(60.0 / bpm_ / 4.0); }
    void add(const Buffer& sound, int bar, double step, float gain) {
        mixInto(mix_, sound, stepAt(bar, step), gain, true);
    }
    /// Saturates gently by `drive`, removes DC and brings the peak to the bank's level.
    Buffer finish(float drive) {
        for (float& s : mix_) s = softClip(drive * s);
        removeDc(mix_);
        normalizePeak(mix_, kPeak);
        return std::move(mix_);
    }

private:
    int bars_;
    double bpm_;
    double swing_;
    Buffer mix_;
};

// Notes repeat a lot in a loop: each distinct (pitch, length) is rendered once.
class NoteCache {
public:
    template <class Make>
    const Buffer& get(float midi, float seconds, Make&& make) {
        for (const auto& [key, buffer] : notes_) {
            if (key.first == midi && key.second == seconds) return buffer;
        }
        notes_.push_back({{midi, seconds}, make(midi, seconds)});
        return notes_.back().second;
    }

private:
    std::vector<std::pair<std::pair<float, float>, Buffer>> notes_;
};

// Drum voices shared by the tracks. Each fades its last 20 ms so its cut-off end never clicks.
float drumTail(float t, float seconds) { return std::clamp((seconds - t) / 0.02f, 0.0f, 1.0f); }

Buffer drumKick(float seconds = 0.34f, float fromHz = 160.0f, float toHz = 48.0f, float tau = 0.12f) {
    Oscillator body;
    Noise noise(61u);
    return render(seconds, [&](float t) {
        const float low = body.sine(glide(t, fromHz, toHz, 0.08f)) * attackDecay(t, 0.001f, tau);
        const float beater = 0.3f * noise.white() * attackDecay(t, 0.0005f, 0.003f);
        return softClip(1.4f * (low + beater)) * drumTail(t, seconds);
    });
}

Buffer drumHat(float seconds, float tau, std::uint32_t seed) {
    Noise noise(seed);
    Svf high;
    high.set(7500.0f, 0.9f);
    return render(seconds, [&](float t) {
        return high.process(noise.white()).high * attackDecay(t, 0.0005f, tau) * drumTail(t, seconds);
    });
}

// The fight track: 8 bars at 128 bpm over a minor pentatonic on A.
class MusicBuilder {
public:
    static constexpr int kBars = 8;
    static constexpr int kStepsPerBar = LoopMix::kStepsPerBar;

    Buffer build() {
        drums();
        bass();
        pads();
        lead();
        return loop_.finish(1.1f);
    }

private:
    float stepSeconds() const { return loop_.stepSeconds(); }
    void add(const Buffer& sound, int bar, double step, float gain) { loop_.add(sound, bar, step, gain); }
    static float tail(float t, float seconds) { return drumTail(t, seconds); }
    static Buffer kick() { return drumKick(); }
    static Buffer hat(float seconds, float tau, std::uint32_t seed) { return drumHat(seconds, tau, seed); }

    LoopMix loop_{kBars, 128.0};

    static Buffer snare() {
        Noise noise(62u);
        Svf band;
        band.set(1900.0f, 0.8f);
        Oscillator t1, t2;
        return render(0.22f, [&](float t) {
            const float rattle = band.process(noise.white()).band * 1.6f * attackDecay(t, 0.001f, 0.07f);
            const float tone = (t1.sine(190.0f) * 0.6f + t2.sine(330.0f) * 0.3f) * attackDecay(t, 0.001f, 0.035f);
            return (rattle + tone) * tail(t, 0.22f);
        });
    }
    static Buffer taiko() {
        Oscillator body;
        Noise noise(63u);
        OnePole skin;
        skin.setCutoff(600.0f);
        return render(0.45f, [&](float t) {
            const float low = body.sine(glide(t, 115.0f, 72.0f, 0.12f)) * attackDecay(t, 0.002f, 0.16f);
            return softClip(1.5f * (low + 0.8f * skin.lowpass(noise.white()) * attackDecay(t, 0.001f, 0.03f))) *
                   tail(t, 0.45f);
        });
    }
    static Buffer crash() {
        Noise noise(64u);
        Svf high;
        high.set(5000.0f, 0.7f);
        return render(1.3f, [&](float t) {
            return high.process(noise.white()).high * attackDecay(t, 0.002f, 0.45f) * tail(t, 1.3f);
        });
    }

    void drums() {
        // Each drum is rendered once here and then mixed in at all of its hits.
        const Buffer k = kick(), s = snare(), closed = hat(0.06f, 0.012f, 65u), open = hat(0.3f, 0.05f, 66u);
        const Buffer drum = taiko(), cymbal = crash();
        add(cymbal, 0, 0, 0.35f);
        add(cymbal, 4, 0, 0.25f);
        for (int bar = 0; bar < kBars; ++bar) {
            const bool fill = bar == kBars - 1;
            for (int step = 0; step < kStepsPerBar; ++step) {
                if (step % 2 == 1) add(closed, bar, step, 0.12f);
                if (step % 4 == 2) add(open, bar, step, 0.16f);
                // The second half of the last bar belongs to the fill, so the regular kick and
                // snare stop there. The hats are added above this line and play on.
                if (fill && step >= 8) continue;
                if (step % 4 == 0) add(k, bar, step, 0.9f);
                if (step == 4 || step == 12) add(s, bar, step, 0.6f);
            }
            // A softer extra kick leads into the next bar. With bars counted from 0, it falls in
            // bars 1, 3 and 5; bar 7 has the fill instead.
            if (bar % 2 == 1 && !fill) add(k, bar, 14, 0.55f);
            // The last drum of the fill starts at step 12 and lasts 0.45 s, while the four steps
            // left take about 0.469 s.
            if (fill) {
                // The fill ends in time for its tails to die out before the loop starts again.
                for (const double step : {8.0, 10.0, 11.0, 12.0}) add(drum, bar, step, step == 8.0 ? 0.9f : 0.7f);
                add(s, bar, 12, 0.35f);
            }
        }
    }

    // Root per bar: A A F G A A F E, in the second octave.
    static constexpr std::array<float, kBars> kRoots{33.0f, 33.0f, 29.0f, 31.0f, 33.0f, 33.0f, 29.0f, 28.0f};

    // Notes repeat a lot, so each distinct (pitch, length) is rendered once.
    const Buffer& bassNote(float midi, float seconds) { return bassNotes_.get(midi, seconds, renderBass); }
    static Buffer renderBass(float midi, float seconds) {
        Oscillator saw, sub;
        Svf filter;
        const float hz = midiToHz(midi);
        int tick = 0;
        return render(seconds, [&](float t) {
            if (tick++ % kControlSamples == 0) filter.set(180.0f + 1400.0f * expDecay(t, 0.06f), 1.4f);
            const float env = std::min(1.0f, t / 0.003f) * (0.5f + 0.5f * expDecay(t, 0.15f)) *
                              std::min(1.0f, (seconds - t) / 0.012f);
            return (filter.process(saw.saw(hz)).low + 0.5f * sub.sine(hz)) * env;
        });
    }

    void bass() {
        // (step, interval above the root, length in steps)
        constexpr std::array<std::array<int, 3>, 7> pattern{
            {{0, 0, 2}, {3, 0, 2}, {6, 12, 2}, {8, 0, 2}, {10, 0, 1}, {11, 12, 2}, {14, 7, 2}}};
        for (int bar = 0; bar < kBars; ++bar) {
            for (const auto& [step, interval, length] : pattern) {
                const bool last = bar == kBars - 1 && step == 14;
                const float seconds = stepSeconds() * static_cast<float>(length) * (last ? 0.8f : 0.95f);
                add(bassNote(kRoots[static_cast<std::size_t>(bar)] + static_cast<float>(interval), seconds), bar, step,
                    0.5f);
            }
        }
    }

    // Soft open fifths under each bar.
    void pads() {
        const float barSeconds = stepSeconds() * kStepsPerBar;
        std::vector<std::pair<std::pair<float, float>, Buffer>> rendered;
        for (int bar = 0; bar < kBars; ++bar) {
            const float root = kRoots[static_cast<std::size_t>(bar)] + 24.0f;
            const float seconds = bar == kBars - 1 ? barSeconds - 0.05f : barSeconds + 0.25f;
            const auto same = std::find_if(rendered.begin(), rendered.end(), [&](const auto& entry) {
                return entry.first.first == root && entry.first.second == seconds;
            });
            if (same != rendered.end()) {
                add(same->second, bar, 0, 0.07f);
                continue;
            }
            std::array<Oscillator, 4> osc{Oscillator(0.0f), Oscillator(0.3f), Oscillator(0.6f), Oscillator(0.1f)};
            Svf filter;
            filter.set(900.0f, 0.7f);
            const std::array<float, 4> hz{midiToHz(root), midiToHz(root) * 1.005f, midiToHz(root + 7.0f),
                                          midiToHz(root + 12.0f) * 0.997f};
            const Buffer pad = render(seconds, [&](float t) {
                float raw = 0.0f;
                for (std::size_t i = 0; i < osc.size(); ++i) raw += osc[i].saw(hz[i]);
                const float env = std::min({1.0f, t / 0.15f, (seconds - t) / 0.3f});
                return filter.process(raw).low * env;
            });
            add(pad, bar, 0, 0.07f);
            rendered.push_back({{root, seconds}, pad});
        }
    }

    // Plucked-string riff (koto-like), two-bar phrases over the roots.
    void lead() {
        struct LeadNote {
            int bar;
            double step;
            float midi;
            int length;
        };
        constexpr float A4 = 69, C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81;
        const std::vector<LeadNote> phrase{
            {0, 0, E5, 2},  {0, 2, G5, 2}, {0, 4, A5, 3}, {0, 7, G5, 1}, {0, 8, E5, 2}, {0, 10, D5, 2}, {0, 12, E5, 4},
            {1, 0, D5, 2},  {1, 2, C5, 2}, {1, 4, A4, 3}, {1, 7, C5, 1}, {1, 8, D5, 2}, {1, 10, E5, 2}, {1, 12, A4, 4},
            {2, 0, C5, 2},  {2, 2, D5, 2}, {2, 4, E5, 3}, {2, 7, D5, 1}, {2, 8, C5, 2}, {2, 10, A4, 2}, {2, 12, C5, 4},
            {3, 0, D5, 2},  {3, 2, E5, 2}, {3, 4, G5, 3}, {3, 7, A5, 1}, {3, 8, G5, 2}, {3, 10, E5, 2}, {3, 12, D5, 2},
            {3, 14, E5, 2}, {4, 0, E5, 2}, {4, 2, G5, 2}, {4, 4, A5, 3}, {4, 7, G5, 1}, {4, 8, E5, 2},  {4, 10, G5, 2},
            {4, 12, A5, 4}, {5, 0, G5, 2}, {5, 2, E5, 2}, {5, 4, D5, 3}, {5, 7, E5, 1}, {5, 8, D5, 2},  {5, 10, C5, 2},
            {5, 12, A4, 4}, {6, 0, C5, 2}, {6, 2, D5, 2}, {6, 4, E5, 3}, {6, 7, G5, 1}, {6, 8, E5, 2},  {6, 10, D5, 2},
            {6, 12, C5, 4}, {7, 0, E5, 2}, {7, 2, D5, 2}, {7, 4, C5, 2}, {7, 6, D5, 2}, {7, 8, E5, 4},
        };
        std::uint32_t seed = 1000u;
        std::vector<std::pair<std::pair<float, int>, Buffer>> rendered;
        for (const LeadNote& n : phrase) {
            const auto same = std::find_if(rendered.begin(), rendered.end(), [&](const auto& entry) {
                return entry.first.first == n.midi && entry.first.second == n.length;
            });
            if (same != rendered.end()) {
                add(same->second, n.bar, n.step, 0.5f);
                continue;
            }
            const float seconds = stepSeconds() * static_cast<float>(n.length) + 0.12f;
            Pluck string(midiToHz(n.midi), ++seed, 0.75f, 0.996f);
            Oscillator flute;
            const float hz = midiToHz(n.midi);
            const Buffer note = render(seconds, [&](float t) {
                const float env = std::min({1.0f, t / 0.002f, (seconds - t) / 0.1f});
                const float breath = std::min(1.0f, t / 0.04f) * 0.18f * flute.triangle(hz * 2.0f);
                return (string.next() + breath) * env;
            });
            add(note, n.bar, n.step, 0.5f);
            rendered.push_back({{n.midi, n.length}, note});
        }
    }

    NoteCache bassNotes_;
};

// The main menu's theme: a slow, swung street beat in D minor, 8 bars at 90 bpm. Electric-piano chords
// over a deep sub bass, a heavy kick and a snare with a clap on two and four, and a brass call at the end of
// each four bars. Darker and half as busy as the fight track, so the two are never taken for each other.
class MenuThemeBuilder {
public:
    static constexpr int kBars = 8;

    Buffer build() {
        drums();
        bass();
        chords();
        horns();
        return loop_.finish(1.2f);
    }

private:
    // Root of each bar (MIDI, second octave): D D Bb A, D D G A.
    static constexpr std::array<float, kBars> kRoots{38.0f, 38.0f, 34.0f, 33.0f, 38.0f, 38.0f, 31.0f, 33.0f};
    // The chord over each root, as intervals: minor nine, major seven, minor nine, seven with a flat nine.
    static constexpr std::array<float, 4> kMinorNine{0.0f, 3.0f, 7.0f, 10.0f};
    static constexpr std::array<float, 4> kMajorSeven{0.0f, 4.0f, 7.0f, 11.0f};
    static constexpr std::array<float, 4> kDominantFlatNine{0.0f, 4.0f, 10.0f, 13.0f};

    static Buffer snare() {
        Noise noise(71u);
        Svf band;
        band.set(1500.0f, 0.7f);
        Oscillator body;
        return render(0.32f, [&](float t) {
            const float rattle = band.process(noise.white()).band * 1.5f * attackDecay(t, 0.001f, 0.11f);
            const float tone = body.sine(glide(t, 230.0f, 170.0f, 0.04f)) * 0.7f * attackDecay(t, 0.001f, 0.05f);
            return (rattle + tone) * drumTail(t, 0.32f);
        });
    }
    // Three quick slaps and a short room: hands clapping.
    static Buffer clap() {
        Noise noise(72u);
        Svf band;
        band.set(1200.0f, 1.1f);
        return render(0.25f, [&](float t) {
            float env = 0.0f;
            for (const float at : {0.0f, 0.011f, 0.022f}) env = std::max(env, attackDecay(t - at, 0.0008f, 0.006f));
            env = std::max(env, 0.6f * attackDecay(t - 0.03f, 0.002f, 0.06f));
            return band.process(noise.white()).band * 2.0f * env * drumTail(t, 0.25f);
        });
    }

    void drums() {
        const Buffer kick = drumKick(0.5f, 120.0f, 42.0f, 0.2f);
        const Buffer snareHit = snare(), clapHit = clap();
        const Buffer closed = drumHat(0.05f, 0.01f, 73u), open = drumHat(0.25f, 0.06f, 74u);
        for (int bar = 0; bar < kBars; ++bar) {
            const bool turn = bar % 4 == 3;  // the bar with the brass call: the beat steps back
            for (int step = 0; step < LoopMix::kStepsPerBar; step += 2)
                loop_.add(closed, bar, step, step % 4 == 0 ? 0.11f : 0.08f);
            for (int step = 1; step < LoopMix::kStepsPerBar; step += 4)
                loop_.add(closed, bar, step + 2, 0.04f);  // ghosts
            if (!turn) loop_.add(open, bar, 14, 0.09f);
            loop_.add(kick, bar, 0, 1.0f);
            loop_.add(kick, bar, turn ? 8 : 7, 0.7f);
            if (!turn) loop_.add(kick, bar, 10, 0.85f);
            for (const int back : {4, 12}) {
                loop_.add(snareHit, bar, back, 0.55f);
                loop_.add(clapHit, bar, back, 0.3f);
            }
        }
    }

    // A sub bass: a sine with a little of its octave, rounded by a soft clip.
    static Buffer bassNote(float midi, float seconds) {
        Oscillator sub, octave;
        const float hz = midiToHz(midi);
        return render(seconds, [&](float t) {
            const float env = std::min({1.0f, t / 0.004f, (seconds - t) / 0.03f}) * (0.65f + 0.35f * expDecay(t, 0.2f));
            return softClip(1.4f * (sub.sine(hz) + 0.25f * octave.sine(hz * 2.0f))) * env;
        });
    }

    void bass() {
        const float step = loop_.stepSeconds();
        for (int bar = 0; bar < kBars; ++bar) {
            const float root = kRoots[static_cast<std::size_t>(bar)];
            const bool last = bar == kBars - 1;
            loop_.add(bassNotes_.get(root, step * 6.5f, bassNote), bar, 0, 0.6f);
            loop_.add(bassNotes_.get(root + 12.0f, step * 1.6f, bassNote), bar, 7, 0.35f);
            loop_.add(bassNotes_.get(root, step * 3.5f, bassNote), bar, 10, 0.55f);
            // A walk up to the next bar: the fifth, or the octave leading back to the top of the loop.
            loop_.add(bassNotes_.get(root + (last ? 12.0f : 7.0f), step * 1.6f, bassNote), bar, 14, 0.4f);
        }
    }

    // An electric piano: a sine carrier frequency-modulated by its own pitch, the modulation fading, which
    // gives the bell-like bark at the attack and the round tone after it.
    static Buffer pianoNote(float midi, float seconds) {
        Oscillator carrier, modulator, tine;
        const float hz = midiToHz(midi);
        return render(seconds, [&](float t) {
            const float index = 0.25f + 1.6f * expDecay(t, 0.18f);
            const float m = modulator.sine(hz);
            // The modulator shifts the carrier's pitch; the phase stays continuous, so the tone is clean.
            const float tone = carrier.sine(hz * (1.0f + 0.5f * index * m));
            const float bell = 0.12f * tine.sine(hz * 7.0f) * expDecay(t, 0.05f);
            const float env = std::min({1.0f, t / 0.003f, (seconds - t) / 0.06f}) * expDecay(t, 1.1f);
            return (tone + bell) * env;
        });
    }

    void chords() {
        const float step = loop_.stepSeconds();
        for (int bar = 0; bar < kBars; ++bar) {
            const float root = kRoots[static_cast<std::size_t>(bar)] + 24.0f;
            const std::array<float, 4>& shape = bar == 2                 ? kMajorSeven
                                                : (bar == 3 || bar == 7) ? kDominantFlatNine
                                                                         : kMinorNine;
            for (std::size_t i = 0; i < shape.size(); ++i) {
                const float note = root + shape[i] + (i == 0 ? -12.0f : 0.0f);  // the root an octave down, open voicing
                // A long chord on the one, and a short stab pushed ahead of the three.
                loop_.add(pianoNotes_.get(note, step * 7.0f, pianoNote), bar, 0, 0.11f);
                loop_.add(pianoNotes_.get(note, step * 2.0f, pianoNote), bar, 7, 0.08f);
            }
        }
    }

    // The brass call, "da-da-daaa", low and rough, closing each four bars.
    void horns() {
        const float step = loop_.stepSeconds();
        const std::vector<Note> call{
            {0.0f, step * 1.6f, 57.0f, 0.5f},          // A3
            {step * 2.0f, step * 1.6f, 60.0f, 0.5f},   // C4
            {step * 4.0f, step * 5.0f, 62.0f, 0.6f},   // D4
            {step * 4.0f, step * 5.0f, 50.0f, 0.35f},  // D3 under it
        };
        const Buffer phrase = brassPhrase(call, step * 9.5f, step * 5.0f, 0.0f);
        // It dies out before the bar does: at the top of the loop, the first play starts from silence.
        loop_.add(phrase, 3, 6, 0.4f);
        loop_.add(phrase, 7, 6, 0.45f);
    }

    LoopMix loop_{kBars, 90.0, 0.2};
    NoteCache bassNotes_, pianoNotes_;
};

}  // namespace

std::vector<platform::SoundClipRef> SoundBank::allClips() const {
    std::vector<platform::SoundClipRef> clips;
    for (const auto& c : kickWhoosh) clips.push_back(c);
    for (const auto& c : impact) clips.push_back(c);
    for (const auto& c : pain) clips.push_back(c);
    for (const auto& c :
         {coins, ultimate, superKick, slowMotion, cameraShake, weaponBack, click, error, win, lose, music, menuMusic}) {
        clips.push_back(c);
    }
    return clips;
}

namespace {

// Fills a bank: `clip(name, synthesize, fadeIn, fadeOut)` makes each clip from its name and a function
// that synthesizes its samples (a silent bank never calls it).
template <class MakeClip>
SoundBank fillBank(MakeClip&& clip) {
    SoundBank bank;
    for (int i = 0; i < 4; ++i) {
        const std::string number = std::to_string(i + 1);
        bank.kickWhoosh[i] = clip(
            "kick" + number, [i] { return kickWhooshSamples(i); }, 0.004f, 0.02f);
        bank.impact[i] = clip(
            "impact" + number, [i] { return impactSamples(i); }, 0.002f, 0.012f);
        bank.pain[i] = clip(
            "pain" + number, [i] { return painSamples(i); }, 0.004f, 0.02f);
    }
    bank.coins = clip("coins", coinsSamples, 0.002f, 0.012f);
    bank.ultimate = clip("ultimate", ultimateSamples, 0.002f, 0.012f);
    bank.superKick = clip("superKick", superKickSamples, 0.003f, 0.05f);
    bank.slowMotion = clip("slowMotion", slowMotionSamples, 0.002f, 0.012f);
    bank.cameraShake = clip("cameraShake", cameraShakeSamples, 0.003f, 0.05f);
    bank.weaponBack = clip("weaponBack", weaponBackSamples, 0.002f, 0.03f);
    bank.click = clip("click", clickSamples, 0.002f, 0.012f);
    bank.error = clip("error", errorSamples, 0.002f, 0.012f);
    bank.win = clip("win", winSamples, 0.002f, 0.012f);
    bank.lose = clip("lose", loseSamples, 0.002f, 0.012f);
    bank.music = clip(
        "music", [] { return MusicBuilder().build(); }, 0.0f, 0.0f);
    bank.menuMusic = clip(
        "menuMusic", [] { return MenuThemeBuilder().build(); }, 0.0f, 0.0f);
    return bank;
}

}  // namespace

namespace {

// The music tracks: loops made whole, the longest to make.
bool isLoop(const std::string& name) { return name == "music" || name == "menuMusic"; }

// Synthesizes the clips `wanted` names (the others are left null) on `helpers` threads besides the calling
// one. Each clip is made on its own, the longest (the music) first. Every clip is finished before the bank
// is handed out, so nobody sees one half made.
template <class Wanted>
SoundBank synthesize(Wanted&& wanted, unsigned helpers) {
    struct Job {
        std::shared_ptr<platform::SoundClip> clip;
        std::function<Buffer()> synthesize;
        float fadeIn, fadeOut;
    };
    std::vector<Job> jobs;
    SoundBank bank = fillBank([&](std::string name, auto&& synthesize, float fadeIn, float fadeOut) {
        if (!wanted(name)) return platform::SoundClipRef();
        auto clip = std::make_shared<platform::SoundClip>();
        clip->name = std::move(name);
        clip->sampleRate = kSampleRate;
        jobs.push_back({clip, std::function<Buffer()>(synthesize), fadeIn, fadeOut});
        return platform::SoundClipRef(clip);
    });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            Job& job = jobs[i];
            if (isLoop(job.clip->name)) {  // a loop: no fades, its own level
                job.clip->samples = job.synthesize();
                continue;
            }
            job.clip->samples = finish(job.clip->name, job.synthesize(), job.fadeIn, job.fadeOut)->samples;
        }
    };
    std::stable_partition(jobs.begin(), jobs.end(), [](const Job& j) { return isLoop(j.clip->name); });
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    return bank;
}

bool isMusic(const std::string& name) { return name == "music"; }

// Threads that synthesize besides the caller: a few, fewer on a machine with few cores.
unsigned synthesisHelpers() { return std::min(3u, std::max(1u, std::thread::hardware_concurrency()) - 1u); }

}  // namespace

// Blocks until all clips are finished, the music included.
SoundBank buildSoundBank() {
    return synthesize([](const std::string&) { return true; }, synthesisHelpers());
}

// The clips have their names and sample rate but no samples, and the synthesis functions are
// dropped without being called.
SoundBank silentSoundBank() {
    return fillBank([](std::string name, auto&&, float, float) {
        auto clip = std::make_shared<platform::SoundClip>();
        clip->name = std::move(name);
        clip->sampleRate = kSampleRate;
        return platform::SoundClipRef(clip);
    });
}

namespace {
// The process-wide bank, and the same without the music (which may be null there): made once, either on
// first use or by start-up workers that began earlier.
struct ProcessBank {
    // Shared futures, because get() is called again and again and has to return a reference to the
    // same stored bank each time.
    std::shared_future<SoundBank> all;
    std::shared_future<SoundBank> effects;
};
ProcessBank& processBank() {
    // The static lives until the process ends and its futures are set once, so the references
    // handed out by soundBank() and soundEffects() stay valid throughout.
    static ProcessBank bank;
    return bank;
}
// Shared by all the starting functions: the first to get here sets both futures and the rest do
// nothing. useSilentSoundBank() therefore has to be called before anything else asks for sounds.
std::once_flag bankStarted;

void startBank(std::launch launch, SoundBank (*make)()) {
    ProcessBank& bank = processBank();
    bank.all = std::async(launch, make).share();
    // Both futures share one result, so a bank started this way makes the music even when only the
    // effects are asked for.
    bank.effects = bank.all;
}
void startDefaultBank() {
    // Deferred: the work runs in the first thread that calls get(), and others asking meanwhile
    // wait for it.
    std::call_once(bankStarted, [] { startBank(std::launch::deferred, buildSoundBank); });
}
}  // namespace

void useSilentSoundBank() {
    std::call_once(bankStarted, [] { startBank(std::launch::deferred, silentSoundBank); });
}

void prepareSoundBankInBackground() {
    std::call_once(bankStarted, [] {
        // The music takes longest: it has a worker to itself, and the effects (all the main menu needs) are
        // ready sooner on the others.
        ProcessBank& bank = processBank();
        // No helpers are needed, as the music is a single job and this worker does it.
        std::shared_future<SoundBank> music =
            std::async(std::launch::async, [] { return synthesize(isMusic, 0); }).share();
        // One helper fewer, since the music worker already takes up a thread. The max keeps the
        // unsigned subtraction from wrapping round when there are no helpers. With eight cores,
        // synthesisHelpers() gives 3, so two helpers join the effects worker.
        const unsigned helpers = std::max(1u, synthesisHelpers()) - 1u;
        bank.effects = std::async(std::launch::async, [helpers] {
                           return synthesize([](const std::string& name) { return !isMusic(name); }, helpers);
                       }).share();
        // Joining the halves only waits and copies references, so it is left to the first caller
        // of soundBank(). The effects in this bank are the very same clips that soundEffects()
        // returns.
        bank.all = std::async(std::launch::deferred, [effects = bank.effects, music] {
                       SoundBank all = effects.get();
                       all.music = music.get().music;
                       return all;
                   }).share();
    });
}

// Starts no threads. The effects are made on the thread that first asks for them, and the music
// waits until someone calls soundBank().
void prepareSoundBankOnDemand() {
    std::call_once(bankStarted, [] {
        ProcessBank& bank = processBank();
        bank.effects = std::async(std::launch::deferred, [] {
                           return synthesize([](const std::string& name) { return !isMusic(name); }, 0);
                       }).share();
        bank.all = std::async(std::launch::deferred, [effects = bank.effects] {
                       SoundBank all = effects.get();
                       all.music = synthesize(isMusic, 0).music;
                       return all;
                   }).share();
    });
}

const SoundBank& soundBank() {
    // Makes sure the future has been set, since calling get() on an empty one is undefined.
    startDefaultBank();
    return processBank().all.get();
}

const SoundBank& soundEffects() {
    startDefaultBank();
    // Does not wait for the music if one of the prepare functions started the bank, but its music
    // is then null. After the default start this is the complete bank.
    return processBank().effects.get();
}

}  // namespace content
