#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/DebugLog.h"
#include "platform/sound/Audio.h"

namespace {

namespace fs = std::filesystem;
using platform::AudioBackend;
using platform::SoundClip;
using platform::SoundClipRef;
using platform::VoiceId;

// Matches the frequency written to the driver's configuration, so a frame count in the output file
// divides by it to give seconds. tone() leaves the clip's sampleRate at its default, so the
// measured pitch holds only while that default is this rate too.
constexpr int kRate = 44100;

SoundClipRef tone(float seconds, float hz, const char* name = "tone") {
    auto clip = std::make_shared<SoundClip>();
    clip->name = name;
    const int n = static_cast<int>(seconds * kRate);
    for (int i = 0; i < n; ++i)
        clip->samples.push_back(0.8f * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / kRate));
    return clip;
}

// Channel 0 of a WAV file written by OpenAL Soft's wave driver (16-bit PCM or 32-bit float).
std::vector<float> readWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                 << 8);
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::vector<float> out;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return out;
    unsigned channels = 0, bits = 0, format = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.data() + at, 4);
        std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            format = u16(body);
            channels = u16(body + 2);
            bits = u16(body + 14);
            if (format == 0xFFFE && body + 26 <= bytes.size()) format = u16(body + 24);  // extensible: sub-format
        } else if (id == "data") {
            // The size is patched in when the device closes; trust the file's length over a stale one.
            if (size == 0 || body + size > bytes.size()) size = bytes.size() - body;
            const std::size_t frame = channels * bits / 8;
            if (frame == 0) return out;
            for (std::size_t f = body; f + frame <= body + size; f += frame) {
                if (format == 1 && bits == 16) {
                    out.push_back(static_cast<float>(static_cast<std::int16_t>(u16(f))) / 32768.0f);
                } else if (format == 3 && bits == 32) {
                    float v;
                    std::memcpy(&v, bytes.data() + f, 4);
                    out.push_back(v);
                }
            }
            return out;
        }
        at = body + size + (size & 1);
    }
    return out;
}

// OpenAL Soft reads its configuration once per process, when the first device opens, so the suite points it
// at the wave-file driver before any backend exists. Each backend rewrites the one output file.
class OpenAlBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("sidekick-openal-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const fs::path conf = dir_ / "alsoft.conf";
        std::ofstream(conf)
            << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = float32\nfrequency = 44100\n"
            << "[wave]\nfile = " << output().string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    static fs::path output() { return dir_ / "out.wav"; }

    void SetUp() override {
        log_.setListener([this](std::string_view line) { lines_.emplace_back(line); });
        backend_ = platform::createOpenAlBackend(log_);
        if (!backend_) {
            GTEST_SKIP() << "no OpenAL device with the wave driver here: "
                         << (lines_.empty() ? "no warning" : lines_.front());
        }
        opened_ = true;
    }
    void TearDown() override {
        backend_.reset();
        if (opened_) {
            EXPECT_TRUE(lines_.empty()) << "unexpected log line: " << lines_.front();
        }
    }

    // Polls (with update(), as the frame loop does) until the voice has finished; false on time-out.
    bool waitUntilFinished(VoiceId voice, double seconds) {
        // The steady clock is not moved by changes to the system time. A voice that ends during
        // the last sleep is reported as timed out, so callers add a margin to the expected length.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            backend_->update();
            if (!backend_->isPlaying(voice)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    static fs::path dir_;
    platform::DebugLog log_;
    std::vector<std::string> lines_;
    std::unique_ptr<AudioBackend> backend_;
    bool opened_ = false;
};

fs::path OpenAlBackendTest::dir_;

TEST_F(OpenAlBackendTest, PlaysAClipAtItsPitchIntoTheDevice) {
    struct Case {
        float seconds, pitch;
    };
    if (!fs::exists(output())) {
        GTEST_SKIP() << "OpenAL in this process is not on the wave driver (a device was opened before this suite "
                        "set it up), so there is no output to measure";
    }
    // Pitch changes speed and frequency together; 0.1 is the hit-freeze pitch of the music.
    for (const Case c : {Case{0.30f, 1.0f}, Case{0.30f, 2.0f}, Case{0.05f, 0.1f}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        // The first case uses the backend from SetUp; the later ones need a new one because the
        // previous case closed its own.
        if (!backend_) backend_ = platform::createOpenAlBackend(log_);
        ASSERT_TRUE(backend_);
        const VoiceId voice = backend_->play(tone(c.seconds, 440.0f), c.pitch, 1.0f, false);
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(backend_->isPlaying(voice));
        // Pitch divides the length: 0.30 s at pitch 2 lasts 0.15 s, and 0.05 s at pitch 0.1 lasts
        // 0.5 s.
        const float expected = c.seconds / c.pitch;
        ASSERT_TRUE(waitUntilFinished(voice, expected + 2.0));
        EXPECT_FALSE(backend_->isPlaying(voice));
        backend_.reset();  // closes the wave file

        const std::vector<float> out = readWav(output());
        // Starting with first at the end and last at 0 makes the check below fail for silence and
        // for an empty file. The 0.05 threshold leaves out the quiet stretches before and after
        // the tone.
        std::size_t first = out.size(), last = 0, crossings = 0;
        float peak = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            peak = std::max(peak, std::fabs(out[i]));
            if (std::fabs(out[i]) > 0.05f) {
                first = std::min(first, i);
                last = i;
            }
        }
        ASSERT_LT(first, last) << "no sound in " << output() << " (" << out.size() << " frames)";
        // A sine crosses zero twice a cycle. At pitch 2 the 880 Hz tone makes about 264 crossings
        // in 0.15 s, and 264 / (2 * 0.15) gives 880 again.
        for (std::size_t i = first + 1; i <= last; ++i) crossings += (out[i - 1] < 0.0f) != (out[i] < 0.0f);
        const float span = static_cast<float>(last - first) / kRate;
        EXPECT_NEAR(span, expected, 0.02f);
        EXPECT_NEAR(static_cast<float>(crossings) / (2.0f * span), 440.0f * c.pitch, 440.0f * c.pitch * 0.05f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
    }
}

// A busy moment: many loud sounds starting together, in phase (the worst case for the sum). The mix is held
// under full scale, so nothing clips whatever the volumes, and it stays loud.
TEST_F(OpenAlBackendTest, ABusyMomentNeverReachesFullScale) {
    if (!fs::exists(output())) GTEST_SKIP() << "OpenAL in this process is not on the wave driver";
    for (const int voices : {1, 3, 12}) {
        SCOPED_TRACE(std::to_string(voices) + " voices");
        if (!backend_) backend_ = platform::createOpenAlBackend(log_);
        ASSERT_TRUE(backend_);
        const SoundClipRef hit = tone(0.4f, 110.0f, "hit");
        std::vector<VoiceId> playing;
        for (int i = 0; i < voices; ++i) playing.push_back(backend_->play(hit, 1.0f, 1.0f, false));
        for (const VoiceId v : playing) ASSERT_TRUE(waitUntilFinished(v, 3.0));
        backend_.reset();

        const std::vector<float> out = readWav(output());
        float peak = 0.0f;
        for (const float v : out) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 0.999f) << "the mix clips";
        EXPECT_GT(peak, 0.3f) << "the mix is held far too low";
    }
}

// A busy machine (here a few threads of busy work besides the game, on top of whatever else runs) must not
// starve the stream to the device: a tone held for a few seconds comes out whole, with no gap of silence,
// and the backend never found its queue run dry.
TEST_F(OpenAlBackendTest, KeepsSoundingWithoutAGapOnABusyMachine) {
    if (!fs::exists(output())) GTEST_SKIP() << "OpenAL in this process is not on the wave driver";
    std::atomic<bool> busy{true};
    std::vector<std::thread> load;
    for (int i = 0; i < 4; ++i) {
        load.emplace_back([&busy] {
            volatile double x = 1.0;
            while (busy.load(std::memory_order_relaxed)) x = x * 1.0000001 + 1e-9;
        });
    }
    const VoiceId voice = backend_->play(tone(1.0f, 440.0f, "held"), 1.0f, 1.0f, true);  // 440 whole waves: no seam
    for (int frame = 0; frame < 600; ++frame) {                                          // 3 s of a frame loop
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        backend_->update();
    }
    const platform::AudioOutputStats stats = backend_->outputStats();
    backend_->stop(voice);
    busy = false;
    for (std::thread& t : load) t.join();
    backend_.reset();

    const std::vector<float> out = readWav(output());
    std::size_t first = out.size(), last = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (std::fabs(out[i]) > 0.05f) {
            first = std::min(first, i);
            last = i;
        }
    }
    ASSERT_LT(first, last) << "no sound";
    EXPECT_GT(static_cast<float>(last - first) / kRate, 2.9f);
    // The sine passes near zero for a sample or two at each crossing; a gap is a longer run of silence.
    // The stop's fade-out at the end is no gap: only the 2.8 s held are looked at.
    std::size_t quiet = 0, longest = 0, gaps = 0;
    for (std::size_t i = first; i <= std::min(last, first + 28 * kRate / 10); ++i) {
        quiet = std::fabs(out[i]) < 0.02f ? quiet + 1 : 0;
        gaps += quiet == 4 ? 1 : 0;
        longest = std::max(longest, quiet);
    }
    EXPECT_EQ(gaps, 0u) << "the longest lasted " << 1000.0 * static_cast<double>(longest) / kRate << " ms";
    if (stats.rate > 0) {  // the game streams its own limited mix here
        EXPECT_EQ(stats.underruns, 0u);
        EXPECT_GT(stats.queueFrames, 0);
    }
}

// Music cut off at a scene change, or every sound held by the pause panel, in the middle of a loud wave: the
// output winds down and back up instead of jumping, which would click. The largest step between two output
// samples stays that of the wave itself.
TEST_F(OpenAlBackendTest, StoppingOrPausingInMidSoundDoesNotClick) {
    if (!fs::exists(output())) GTEST_SKIP() << "OpenAL in this process is not on the wave driver";
    constexpr float kHz = 200.0f;
    const SoundClipRef loop = tone(1.0f, kHz, "loop");
    const auto frames = [&](int ms) {
        for (int i = 0; i < ms / 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            backend_->update();
        }
    };
    for (const char* what : {"stop", "pause and resume"}) {
        SCOPED_TRACE(what);
        if (!backend_) backend_ = platform::createOpenAlBackend(log_);
        ASSERT_TRUE(backend_);
        const VoiceId voice = backend_->play(loop, 1.0f, 1.0f, true);
        frames(213);  // somewhere in mid-wave
        if (std::string(what) == "stop") {
            backend_->stop(voice);
            EXPECT_FALSE(backend_->isPlaying(voice)) << "stopped for the caller at once";
        } else {
            backend_->pauseAll();
            frames(150);
            backend_->resumeAll();
        }
        frames(150);
        backend_.reset();

        const std::vector<float> out = readWav(output());
        float peak = 0.0f, step = 0.0f;
        for (std::size_t i = 1; i < out.size(); ++i) {
            peak = std::max(peak, std::fabs(out[i]));
            step = std::max(step, std::fabs(out[i] - out[i - 1]));
        }
        const float waveStep = peak * 2.0f * 3.14159265f * kHz / kRate;  // the sine's own steepest step
        ASSERT_GT(peak, 0.2f);
        EXPECT_LT(step, 1.5f * waveStep) << "a click";
    }
}

TEST_F(OpenAlBackendTest, LoopingVoiceRunsUntilStopped) {
    const VoiceId voice = backend_->play(tone(0.05f, 300.0f), 1.0f, 0.5f, true);
    ASSERT_NE(voice, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // four times the clip
    backend_->update();
    EXPECT_TRUE(backend_->isPlaying(voice));
    for (const float pitch : {0.45f, 0.1f, 1.0f}) {
        // Changing the pitch in mid-play must not end the voice.
        backend_->setPitch(voice, pitch);
        EXPECT_TRUE(backend_->isPlaying(voice)) << pitch;
    }
    backend_->stop(voice);
    EXPECT_FALSE(backend_->isPlaying(voice));
    // A stopped, unknown or "none" voice is ignored.
    for (const VoiceId ignored : {voice, VoiceId{0}, VoiceId{987654}}) {
        backend_->stop(ignored);
        backend_->setPitch(ignored, 0.5f);
        EXPECT_FALSE(backend_->isPlaying(ignored));
    }
}

TEST_F(OpenAlBackendTest, PausedVoicesKeepTheirPlaceAndResumeWhileNewOnesPlay) {
    const VoiceId held = backend_->play(tone(0.15f, 300.0f), 1.0f, 0.5f, false);
    ASSERT_NE(held, 0u);
    backend_->pauseAll();
    // Started while the others are paused (an advertisement's own sound): it plays through.
    const VoiceId fresh = backend_->play(tone(0.05f, 600.0f), 1.0f, 0.5f, false);
    ASSERT_NE(fresh, 0u);
    EXPECT_TRUE(waitUntilFinished(fresh, 2.0));
    for (int frame = 0; frame < 25; ++frame) {  // longer than the paused clip, updated as the frame loop does
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        backend_->update();
    }
    EXPECT_TRUE(backend_->isPlaying(held));
    backend_->resumeAll();
    EXPECT_TRUE(backend_->isPlaying(held));
    EXPECT_TRUE(waitUntilFinished(held, 2.0));
}

TEST_F(OpenAlBackendTest, RefusesClipsItCannotPlayAndTamesBadSettings) {
    auto empty = std::make_shared<SoundClip>();
    // A copy of a good clip, so that the zero rate is the one reason left to refuse it.
    auto noRate = std::make_shared<SoundClip>(*tone(0.1f, 440.0f));
    noRate->sampleRate = 0;
    EXPECT_EQ(backend_->play(nullptr, 1.0f, 1.0f, false), 0u);
    EXPECT_EQ(backend_->play(empty, 1.0f, 1.0f, false), 0u);
    EXPECT_EQ(backend_->play(noRate, 1.0f, 1.0f, false), 0u);

    // Out-of-range pitch and gain are clamped, never handed to OpenAL as errors.
    const SoundClipRef clip = tone(0.1f, 440.0f);
    for (const float bad : {0.0f, -1.0f, 1000.0f, NAN}) {
        // Looping keeps the voice alive whatever pitch the value ends up as. NAN is a case of its
        // own because it compares false with any bound.
        const VoiceId voice = backend_->play(clip, bad, bad, true);
        EXPECT_NE(voice, 0u) << bad;
        backend_->setPitch(voice, bad);
        EXPECT_TRUE(backend_->isPlaying(voice)) << bad;
        backend_->stop(voice);
    }
}

TEST_F(OpenAlBackendTest, ThirtyTwoVoicesAreReusedOnceFinished) {
    const SoundClipRef loop = tone(0.1f, 220.0f, "loop");
    std::set<VoiceId> voices;
    // The low gain keeps the sum within full scale even with the tones in step: 32 * 0.02 * 0.8 =
    // 0.512. A refused play would put 0 in the set.
    for (int i = 0; i < 32; ++i) voices.insert(backend_->play(loop, 1.0f, 0.02f, true));
    EXPECT_EQ(voices.size(), 32u);
    EXPECT_EQ(voices.count(0), 0u);
    EXPECT_EQ(backend_->play(loop, 1.0f, 0.02f, true), 0u) << "every voice is busy";

    backend_->stop(*voices.begin());
    const VoiceId again = backend_->play(loop, 1.0f, 0.02f, true);
    EXPECT_NE(again, 0u);
    EXPECT_EQ(voices.count(again), 0u) << "a reused voice gets a new id";
    voices.insert(again);
    // The set still holds the id stopped above; stopping it again must not disturb the voice that
    // took its place.
    for (const VoiceId v : voices) backend_->stop(v);

    // Short one-shots fill the pool, finish, and their voices come back.
    const SoundClipRef blip = tone(0.02f, 880.0f, "blip");
    std::vector<VoiceId> shots;
    for (int i = 0; i < 32; ++i) shots.push_back(backend_->play(blip, 1.0f, 0.02f, false));
    // The shots play side by side, so this takes about as long as one of them.
    for (const VoiceId v : shots) ASSERT_TRUE(waitUntilFinished(v, 2.0));
    for (int i = 0; i < 32; ++i) EXPECT_NE(backend_->play(loop, 1.0f, 0.02f, true), 0u) << i;
}

// Without any usable driver the backend is not made, with exactly one warning. Runs in a fresh process
// because OpenAL keeps its first configuration for the life of a process.
TEST(OpenAlBackendDeathTest, NoDeviceGivesNullAfterOneWarning) {
    // This style runs the test binary again for the child instead of just forking, which gives
    // OpenAL a process where it has not yet read a configuration.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's variables are lost to the parent, so the result travels as the exit code: 0 when
    // the backend was null and exactly one warning came. The pattern is matched against the
    // child's standard error.
    EXPECT_EXIT(
        {
            ::setenv("ALSOFT_DRIVERS", "sidekick-no-such-driver", 1);
            ::setenv("ALSOFT_CONF", "/dev/null", 1);
            platform::DebugLog log;
            int warnings = 0;
            log.setListener([&](std::string_view line) { warnings += line.starts_with("warning:") ? 1 : 0; });
            const bool none = platform::createOpenAlBackend(log) == nullptr;
            std::_Exit(none && warnings == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "sidekick: warning: ");
}

}  // namespace
