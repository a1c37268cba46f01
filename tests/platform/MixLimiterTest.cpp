#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sound/MixLimiter.h"

namespace {

using platform::MixLimiter;

constexpr int kRate = 44100;

// Stereo frames of a sine at `hz` whose amplitude follows `level(seconds)`.
template <class Level>
std::vector<float> stereoTone(float seconds, float hz, Level level) {
    std::vector<float> out;
    const int n = static_cast<int>(seconds * kRate);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float v = level(t) * std::sin(2.0f * 3.14159265f * hz * t);
        out.push_back(v);
        out.push_back(-0.7f * v);
    }
    return out;
}

float peakOf(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

// Loud moments of every kind: a sudden burst far over full scale, a single-sample spike, a long loud stretch,
// and all of them cut into blocks of odd sizes as the sound device asks for them.
TEST(MixLimiter, NothingLeavesAboveTheCeilingAndTheGainNeverJumps) {
    struct Case {
        const char* name;
        std::vector<float> input;
    };
    std::vector<float> spike(2 * kRate / 4, 0.0f);
    spike[2 * 5000] = 6.0f;
    spike[2 * 5000 + 1] = -3.0f;
    const std::vector<Case> cases{
        {"burst", stereoTone(0.5f, 220.0f, [](float t) { return t > 0.2f && t < 0.3f ? 4.0f : 0.3f; })},
        {"spike", spike},
        {"long loud", stereoTone(1.0f, 90.0f, [](float) { return 2.5f; })},
        {"cheap click", stereoTone(0.3f, 5000.0f, [](float t) { return t > 0.1f ? 1.4f : 0.0f; })},
    };
    for (const Case& c : cases) {
        for (const std::size_t block : {std::size_t{1}, std::size_t{441}, std::size_t{1000}}) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
            MixLimiter limiter(2, kRate, 0.89f);
            std::vector<float> out = c.input;
            std::vector<float> gains;
            for (std::size_t at = 0; at < out.size() / 2; at += block) {
                limiter.process(out.data() + 2 * at, std::min(block, out.size() / 2 - at));
                gains.push_back(limiter.gain());
            }
            EXPECT_LE(peakOf(out), 0.89f + 1e-5f);
            EXPECT_GT(peakOf(out), 0.5f) << "held far lower than needed";
            if (block != 1) continue;  // the gain of every frame is seen in blocks of one
            float biggestStep = 0.0f;
            for (std::size_t i = 1; i < gains.size(); ++i)
                biggestStep = std::max(biggestStep, std::fabs(gains[i] - gains[i - 1]));
            EXPECT_LT(biggestStep, 1.5f / static_cast<float>(limiter.lookAheadFrames())) << "the gain jumps";
        }
    }
}

TEST(MixLimiter, QuietMusicPassesUnchangedAndTheGainComesBackAfterAPeak) {
    MixLimiter limiter(2, kRate, 0.89f, 0.004f, 0.15f);
    const std::size_t delay = limiter.lookAheadFrames();
    std::vector<float> quiet = stereoTone(0.2f, 440.0f, [](float) { return 0.6f; });
    std::vector<float> out = quiet;
    limiter.process(out.data(), out.size() / 2);
    for (std::size_t i = 2 * delay; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], quiet[i - 2 * delay]) << i;

    // A hit at twice full scale, then quiet again: held down at the hit, back to 1 within a second.
    std::vector<float> hit = stereoTone(0.05f, 440.0f, [](float) { return 2.0f; });
    limiter.process(hit.data(), hit.size() / 2);
    EXPECT_LT(limiter.gain(), 0.5f);
    std::vector<float> after = stereoTone(1.0f, 440.0f, [](float) { return 0.3f; });
    limiter.process(after.data(), after.size() / 2);
    EXPECT_GT(limiter.gain(), 0.99f);
    // Silence and damaged samples come out as silence.
    std::vector<float> bad{NAN, INFINITY, -INFINITY, 0.0f};
    MixLimiter fresh(2, kRate);
    fresh.process(bad.data(), 2);
    for (float v : bad) EXPECT_EQ(v, 0.0f);
}

}  // namespace
