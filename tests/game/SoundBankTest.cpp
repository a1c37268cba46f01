#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/SoundBank.h"

namespace {

using content::SoundBank;
using platform::SoundClip;
using platform::SoundClipRef;

// Largest absolute sample in the range, which is cut off at the clip's end; a range that starts
// past the end gives 0.
float peakOf(const std::vector<float>& s, std::size_t from, std::size_t count) {
    float peak = 0.0f;
    for (std::size_t i = from; i < from + count && i < s.size(); ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

// Mean absolute difference over the common length: how unlike two clips sound sample by sample.
float difference(const SoundClip& a, const SoundClip& b) {
    const std::size_t n = std::min(a.samples.size(), b.samples.size());
    // Summed in double so that many small differences do not get lost in a growing float total.
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += std::fabs(a.samples[i] - b.samples[i]);
    // An empty clip counts as no difference, so it fails a check that wants two clips unlike.
    return n > 0 ? static_cast<float>(sum / static_cast<double>(n)) : 0.0f;
}

TEST(SoundBank, HoldsEveryClipUnderItsOwnName) {
    const SoundBank& bank = content::soundBank();
    std::vector<std::string> names;
    for (const SoundClipRef& clip : bank.allClips()) {
        ASSERT_TRUE(clip);
        names.push_back(clip->name);
    }
    const std::vector<std::string> expected{
        "kick1",       "kick2",      "kick3", "kick4", "impact1", "impact2",  "impact3",   "impact4",
        "pain1",       "pain2",      "pain3", "pain4", "coins",   "ultimate", "superKick", "slowMotion",
        "cameraShake", "weaponBack", "click", "error", "win",     "lose",     "music",     "menuMusic"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(bank.kickWhoosh[1]->name, "kick2");
    EXPECT_EQ(bank.pain[3]->name, "pain4");
    EXPECT_EQ(bank.music->name, "music");
    EXPECT_EQ(bank.menuMusic->name, "menuMusic");
    EXPECT_EQ(&content::soundBank(), &bank) << "the bank is built once per process";
}

TEST(SoundBank, EveryClipIsCleanAudio) {
    for (const SoundClipRef& clip : content::soundBank().allClips()) {
        SCOPED_TRACE(clip->name);
        const std::vector<float>& s = clip->samples;
        EXPECT_EQ(clip->sampleRate, 44100);
        ASSERT_GT(clip->duration(), 0.02f);
        const bool loop = clip->name == "music" || clip->name == "menuMusic";
        EXPECT_LT(clip->duration(), loop ? 30.0f : 2.5f);

        double sum = 0.0;
        float peak = 0.0f;
        bool finite = true;
        for (float v : s) {
            finite = finite && std::isfinite(v);
            sum += v;
            peak = std::max(peak, std::fabs(v));
        }
        ASSERT_TRUE(finite);
        EXPECT_LE(peak, 1.0f);
        EXPECT_NEAR(peak, 0.8f, 0.02f) << "clips are normalised to the same peak";
        EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 0.005) << "DC offset";

        if (loop) continue;  // the loop seams are checked below
        // A one-shot starts and ends in silence and ramps, so it never clicks.
        EXPECT_LE(std::fabs(s.front()), 1e-3f);
        EXPECT_LE(std::fabs(s.back()), 1e-3f);
        EXPECT_LE(peakOf(s, 0, 8), 0.1f) << "abrupt start";
        EXPECT_LE(peakOf(s, s.size() - 8, 8), 0.1f) << "abrupt end";
    }
}

TEST(SoundBank, MusicLoopsWithoutASeam) {
    struct Loop {
        const char* name;
        SoundClipRef clip;
        float bpm;
    };
    const SoundBank& bank = content::soundBank();
    for (const Loop& loop : {Loop{"fight", bank.music, 128.0f}, Loop{"menu", bank.menuMusic, 90.0f}}) {
        SCOPED_TRACE(loop.name);
        const std::vector<float>& s = loop.clip->samples;
        // Eight bars.
        EXPECT_NEAR(loop.clip->duration(), 8 * 4 * 60.0f / loop.bpm, 0.01f);

        // Across the seam the wave moves no more than between the samples just before it (the start itself is
        // drum onsets, so the end is the calm reference).
        float endStep = 0.0f;
        for (std::size_t i = 1; i < 32; ++i)
            endStep = std::max(endStep, std::fabs(s[s.size() - i] - s[s.size() - 1 - i]));
        EXPECT_LE(std::fabs(s.front() - s.back()), 2.0f * endStep + 1e-3f);
        // The first play starts from silence without a click.
        EXPECT_LE(std::fabs(s.front()), 0.05f);

        // It is music, not silence, all the way through: every bar carries sound.
        const std::size_t bar = s.size() / 8;
        for (std::size_t b = 0; b < 8; ++b) EXPECT_GT(peakOf(s, b * bar, bar), 0.3f) << "bar " << b + 1;
    }
}

// The menu's theme is a track of its own, not the fight's played again or slowed down: another length, and
// sample by sample as unlike the fight's as two unrelated sounds.
TEST(SoundBank, TheMenuThemeIsNotTheFightTrack) {
    const SoundBank& bank = content::soundBank();
    EXPECT_GT(std::fabs(bank.menuMusic->duration() - bank.music->duration()), 2.0f);
    EXPECT_GT(difference(*bank.menuMusic, *bank.music), 0.1f);
}

TEST(SoundBank, VariantsOfEachArrayDiffer) {
    const SoundBank& bank = content::soundBank();
    const std::vector<std::pair<const char*, const SoundClipRef*>> arrays{
        {"kickWhoosh", bank.kickWhoosh}, {"impact", bank.impact}, {"pain", bank.pain}};
    for (const auto& [name, clips] : arrays) {
        for (int a = 0; a < 4; ++a) {
            // Starting at a + 1 takes each pair once and never sets a clip against itself: six
            // pairs for four clips.
            for (int b = a + 1; b < 4; ++b) {
                EXPECT_GT(difference(*clips[a], *clips[b]), 0.02f) << name << " " << a + 1 << " vs " << b + 1;
            }
        }
    }
}

TEST(SoundBank, BuildingIsDeterministic) {
    const SoundBank fresh = content::buildSoundBank();
    const std::vector<SoundClipRef> again = fresh.allClips();
    const std::vector<SoundClipRef> cached = content::soundBank().allClips();
    ASSERT_EQ(again.size(), cached.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i]->samples, cached[i]->samples) << again[i]->name;
        // Different addresses show that the equality above did not compare a clip with itself.
        EXPECT_NE(again[i].get(), cached[i].get()) << "a fresh bank holds its own clips";
    }
}

}  // namespace
