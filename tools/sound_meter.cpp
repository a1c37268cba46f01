// Measures a recorded WAV file (16-bit PCM or 32-bit float, any channel count): sample peak, how many samples
// reach full scale, RMS, loudness (K-weighted and gated, as broadcast meters measure it, in LUFS), the
// loudest 3-second stretch, DC offset, the largest step between two samples (a click shows as a step far
// above what the music's own waves make) and the gaps: stretches of at least 32 frames (0.7 ms) of exact
// digital silence between the first and the last sound, which is what a sound device plays when the game's
// stream to it runs dry (music never holds exact zero that long). Built on its own:
//   g++ -std=c++20 -O2 tools/sound_meter.cpp -o /tmp/sound_meter
//   /tmp/sound_meter FILE.wav [FROM_SECONDS [TO_SECONDS]]
// Prints one line of `name=value` pairs, for tools/record-sound.sh to put in a table.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Wave {
    int rate = 0;
    int channels = 0;
    std::vector<float> frames;  // interleaved
    bool integer = true;        // 16-bit: full scale is the largest code; float: anything at or over 1
};

bool readWav(const char* path, Wave& wave) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                 << 8);
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    unsigned format = 0, bits = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.data() + at, 4);
        std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            format = u16(body);
            wave.channels = static_cast<int>(u16(body + 2));
            wave.rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE && body + 26 <= bytes.size()) format = u16(body + 24);
        } else if (id == "data") {
            // A recording cut short keeps a stale size; the file's length is the truth.
            if (size == 0 || body + size > bytes.size()) size = bytes.size() - body;
            const std::size_t sampleBytes = bits / 8;
            if (sampleBytes == 0 || wave.channels <= 0) return false;
            wave.integer = format == 1;
            for (std::size_t f = body; f + sampleBytes <= body + size; f += sampleBytes) {
                if (format == 1 && bits == 16) {
                    wave.frames.push_back(static_cast<float>(static_cast<std::int16_t>(u16(f))) / 32768.0f);
                } else if (format == 3 && bits == 32) {
                    float v;
                    std::memcpy(&v, bytes.data() + f, 4);
                    wave.frames.push_back(v);
                } else {
                    return false;
                }
            }
            return wave.rate > 0;
        }
        at = body + size + (size & 1);
    }
    return false;
}

// A biquad in direct form I.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting curve (a high shelf for the head, a high-pass below 38 Hz), derived for
// any sample rate from their analogue prototypes.
Biquad shelf(double rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(M_PI * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}
Biquad highPass(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(M_PI * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double toDb(double power) { return power > 0.0 ? 10.0 * std::log10(power) : -200.0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.wav [FROM_SECONDS [TO_SECONDS]]\n", argv[0]);
        return 2;
    }
    Wave wave;
    if (!readWav(argv[1], wave)) {
        std::fprintf(stderr, "%s: not a 16-bit or float WAV file\n", argv[1]);
        return 1;
    }
    const auto channels = static_cast<std::size_t>(wave.channels);
    const std::size_t total = wave.frames.size() / channels;
    const double from = argc > 2 ? std::atof(argv[2]) : 0.0;
    const double to = argc > 3 ? std::atof(argv[3]) : static_cast<double>(total) / wave.rate;
    const std::size_t first = std::min(total, static_cast<std::size_t>(std::max(0.0, from) * wave.rate));
    const std::size_t last = std::clamp(static_cast<std::size_t>(to * wave.rate), first, total);
    const std::size_t n = last - first;
    if (n == 0) {
        std::fprintf(stderr, "%s: nothing between %.1f s and %.1f s\n", argv[1], from, to);
        return 1;
    }

    const float fullScale = wave.integer ? 32767.0f / 32768.0f : 1.0f;
    double peak = 0.0, sumSquares = 0.0, biggestStep = 0.0;
    std::size_t atFullScale = 0;
    std::vector<double> dc(channels, 0.0);
    // Mean square of the K-weighted signal (summed over channels) in 100 ms steps.
    const std::size_t step = static_cast<std::size_t>(wave.rate) / 10;
    std::vector<double> stepPower;
    std::vector<Biquad> stage1(channels, shelf(wave.rate)), stage2(channels, highPass(wave.rate));
    double stepSum = 0.0;
    for (std::size_t f = first; f < last; ++f) {
        for (std::size_t c = 0; c < channels; ++c) {
            const float v = wave.frames[f * channels + c];
            peak = std::max(peak, static_cast<double>(std::fabs(v)));
            atFullScale += std::fabs(v) >= fullScale ? 1 : 0;
            sumSquares += static_cast<double>(v) * v;
            dc[c] += v;
            if (f > first)
                biggestStep =
                    std::max(biggestStep, static_cast<double>(std::fabs(v - wave.frames[(f - 1) * channels + c])));
            const double k = stage2[c](stage1[c](v));
            stepSum += k * k;
        }
        if ((f - first + 1) % step == 0) {
            stepPower.push_back(stepSum / static_cast<double>(step));
            stepSum = 0.0;
        }
    }

    // Gated loudness over 400 ms blocks (four steps, each block 75% over the last): blocks under -70 are
    // silence; of the rest, those 10 below their mean loudness are left out too.
    auto loudness = [](double power) { return -0.691 + toDb(power); };
    std::vector<double> blocks;
    for (std::size_t i = 0; i + 4 <= stepPower.size(); ++i)
        blocks.push_back((stepPower[i] + stepPower[i + 1] + stepPower[i + 2] + stepPower[i + 3]) / 4.0);
    auto meanOver = [&](double gate) {
        double sum = 0.0;
        std::size_t count = 0;
        for (double b : blocks) {
            if (loudness(b) > gate) {
                sum += b;
                ++count;
            }
        }
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    };
    const double absolute = meanOver(-70.0);
    const double integrated = absolute > 0.0 ? loudness(meanOver(loudness(absolute) - 10.0)) : -200.0;
    double shortTermMax = -200.0;
    for (std::size_t i = 0; i + 30 <= stepPower.size(); ++i) {
        double sum = 0.0;
        for (std::size_t j = i; j < i + 30; ++j) sum += stepPower[j];
        shortTermMax = std::max(shortTermMax, loudness(sum / 30.0));
    }
    std::size_t gaps = 0, gapFrames = 0;
    {
        const auto silent = [&](std::size_t f) {
            for (std::size_t c = 0; c < channels; ++c)
                if (wave.frames[f * channels + c] != 0.0f) return false;
            return true;
        };
        std::size_t begin = first, end = last;
        while (begin < end && silent(begin)) ++begin;
        while (end > begin && silent(end - 1)) --end;
        std::size_t run = 0;
        for (std::size_t f = begin; f <= end; ++f) {
            if (f < end && silent(f)) {
                ++run;
                continue;
            }
            if (run >= 32) {
                ++gaps;
                gapFrames += run;
            }
            run = 0;
        }
    }
    double dcWorst = 0.0;
    for (double d : dc) dcWorst = std::max(dcWorst, std::fabs(d / static_cast<double>(n)));

    std::printf(
        "seconds=%.1f peak=%.4f peak_dbfs=%.2f full_scale_samples=%zu rms_dbfs=%.1f lufs=%.1f "
        "short_term_max_lufs=%.1f dc=%.5f max_step=%.3f gaps=%zu gap_ms=%.1f\n",
        static_cast<double>(n) / wave.rate, peak, 20.0 * std::log10(std::max(peak, 1e-10)), atFullScale,
        toDb(sumSquares / static_cast<double>(n * channels)), integrated, shortTermMax, dcWorst, biggestStep, gaps,
        1000.0 * static_cast<double>(gapFrames) / wave.rate);
    return 0;
}
