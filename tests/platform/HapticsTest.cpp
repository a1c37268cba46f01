// Vibration: the engine hands every vibration to the backend a front end set (clamped to what a device can
// do), traces it, and falls back to doing nothing when the backend goes away.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/services/Haptics.h"

namespace {

struct RecordingHaptics final : platform::Haptics {
    std::vector<std::pair<float, float>>* calls;
    explicit RecordingHaptics(std::vector<std::pair<float, float>>* calls) : calls(calls) {}
    void vibrate(float strength, float seconds) override { calls->emplace_back(strength, seconds); }
};

struct Trace final : platform::TraceSink {
    std::vector<std::string> lines;
    void traceEvent(std::uint64_t, std::string_view kind, std::string_view detail) override {
        lines.push_back(std::string(kind) + " " + std::string(detail));
    }
};

TEST(HapticsTest, VibrationsReachTheBackendClampedAndTracedAndStopWithIt) {
    enginetest::TestEngine test;
    platform::Engine& engine = test.engine();
    Trace trace;
    engine.setTraceSink(&trace);
    engine.vibrate(0.5f, 0.2f);  // the null backend: nothing happens, nothing breaks

    std::vector<std::pair<float, float>> calls;
    engine.setHaptics(std::make_unique<RecordingHaptics>(&calls));
    engine.vibrate(0.6f, 0.18f);
    engine.vibrate(3.0f, -1.0f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(0.6f, 0.18f));
    EXPECT_EQ(calls[1], std::make_pair(1.0f, 0.0f)) << "strength 0..1, no negative time";

    engine.setHaptics(nullptr);  // the front end's device goes
    engine.vibrate(1.0f, 0.3f);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{"vibrate 0.5 0.2", "vibrate 0.6 0.18", "vibrate 1 0", "vibrate 1 0.3"}));
    engine.setTraceSink(nullptr);
}

}  // namespace
