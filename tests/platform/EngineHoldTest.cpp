// Holding the scene still: the engine's pause (also used for an advertisement card and for a window in the
// background).

#include <gtest/gtest.h>

#include <memory>

#include "EngineTestSupport.h"
#include "platform/core/Physics.h"
#include "platform/core/Routine.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Widgets.h"
#include "platform/sound/Audio.h"

namespace {

using enginetest::Hooks;
using enginetest::TestEngine;
using platform::GameObject;

// Records what the engine asks of the sound device.
struct RecordingAudio final : platform::AudioBackend {
    using AudioBackend::play;
    // The counters show how often the engine really called the device. Since play returns its own
    // count, each voice gets a different, non-zero id.
    int pauses = 0, resumes = 0, plays = 0;
    float music = 1.0f, effects = 1.0f;
    platform::VoiceId play(const platform::SoundClipRef&, const platform::VoiceOptions&) override { return ++plays; }
    void stop(platform::VoiceId) override {}
    void setPitch(platform::VoiceId, float) override {}
    bool isPlaying(platform::VoiceId) const override { return true; }
    void setChannelVolume(platform::SoundChannel c, float v) override {
        (c == platform::SoundChannel::Music ? music : effects) = v;
    }
    void pauseAll() override { ++pauses; }
    void resumeAll() override { ++resumes; }
};

// Its endless routine adds one for every quarter second of game time, so a count that stands still
// shows that routines are held.
struct Ticking : Hooks {
    int waits = 0;
    platform::Routine Count() {
        for (;;) {
            co_await platform::WaitSeconds{0.25f};
            ++waits;
        }
    }
};

class EngineHold : public ::testing::Test {
protected:
    void SetUp() override {
        auto recording = std::make_unique<RecordingAudio>();
        // Taken before the move, because the engine owns the recorder from the next line on and
        // this pointer only observes it.
        audio = recording.get();
        tx.engine().setAudio(std::move(recording));
        tx.load([this](platform::Scene& scene) {
            scene.physics().setGravity({0.0f, -10.0f});
            GameObject& body = scene.createObject("body");
            body.add<platform::RigidBody>(platform::BodyKind::Dynamic);
            body.add<platform::Collider>(platform::ColliderShape::circle(0.5f), 0);
            ticking = &body.add<Ticking>();
            ticking->firstFrame = [this] { ticking->startRoutine(ticking->Count()); };
            ticking->frame = [this] { ++worldFrames; };
            GameObject& menu = scene.createObject("menu");
            menuHooks = &menu.add<Hooks>();
            // This flag is what sets the menu apart from the body: both count their frames, but
            // only the menu goes on counting during a hold.
            menuHooks->create = [this] { menuHooks->runsWhileHeld = true; };
            menuHooks->frame = [this] { ++menuFrames; };
        });
    }
    float bodyY() { return tx.scene().find("body")->transform().position().y; }

    TestEngine tx;
    RecordingAudio* audio = nullptr;
    Ticking* ticking = nullptr;
    Hooks* menuHooks = nullptr;
    int worldFrames = 0;
    int menuFrames = 0;
};

TEST_F(EngineHold, StopsClockRoutinesPhysicsAndSoundWhereTheyStandAndLeavesTheTimeSettingsAlone) {
    // Unusual settings, so that a hold made by overwriting the time scale would show up in the
    // checks below. At 0.45 speed, 40 frames make 0.3 s of game time, just enough for one wait of
    // 0.25 s.
    tx.time().setTimeScale(0.45f);
    tx.time().setFixedDeltaTime(0.009f);
    tx.frames(40);
    const double clock = tx.time().time();
    const float y = bodyY();
    const int waits = ticking->waits;
    const int world = worldFrames;
    const int menu = menuFrames;
    ASSERT_GT(waits, 0);

    tx.engine().holdScene();
    tx.engine().holdScene();  // holds nest
    EXPECT_TRUE(tx.engine().sceneHeld());
    // The second hold deepens the first without pausing the device again; likewise only the last
    // release resumes it.
    EXPECT_EQ(audio->pauses, 1);
    // Ten seconds of real time. The comparisons after it are exact because a held clock and body
    // must not move at all, not even by a rounding error.
    tx.frames(600);
    EXPECT_EQ(tx.time().time(), clock);
    EXPECT_EQ(bodyY(), y);
    EXPECT_EQ(ticking->waits, waits);
    EXPECT_EQ(worldFrames, world);
    EXPECT_EQ(menuFrames, menu + 600) << "a pause menu keeps its per-frame work";
    EXPECT_FLOAT_EQ(tx.time().timeScale(), 0.45f);
    EXPECT_FLOAT_EQ(tx.time().fixedDeltaTime(), 0.009f);

    tx.engine().releaseScene();
    EXPECT_TRUE(tx.engine().sceneHeld());
    // One hold is still open, so even a full frame must leave the body where it was.
    tx.frames(1);
    EXPECT_EQ(bodyY(), y);
    tx.engine().releaseScene();
    EXPECT_FALSE(tx.engine().sceneHeld());
    EXPECT_EQ(audio->resumes, 1);
    tx.frames(40);
    EXPECT_LT(bodyY(), y);
    EXPECT_GT(ticking->waits, waits);
    // Only the 40 frames after the release count, about 0.3 s; the ten seconds spent held are not
    // made up.
    EXPECT_NEAR(tx.time().time() - clock, 40 * TestEngine::kFrame * 0.45, 1e-6);
}

// Losing the window counts as a hold of its own, so releasing the explicit one is not enough.
// Because the two overlap, the device still sees a single pause and a single resume.
TEST_F(EngineHold, TheWindowAwayHoldsTheSceneOnTopOfOtherHolds) {
    tx.frames(2);
    tx.engine().holdScene();
    tx.engine().setFocused(false);
    tx.engine().setFocused(false);  // told twice, held once
    tx.engine().releaseScene();
    EXPECT_TRUE(tx.engine().sceneHeld()) << "still away from the window";
    tx.engine().setFocused(true);
    EXPECT_FALSE(tx.engine().sceneHeld());
    EXPECT_EQ(audio->pauses, 1);
    EXPECT_EQ(audio->resumes, 1);
}

TEST_F(EngineHold, AHoldTakenByAClickStartsWithTheNextFrame) {
    tx.frames(2);
    GameObject& button = tx.scene().createObject("button");
    button.add<platform::UiRect>(platform::Vec2{200, 200});
    button.add<platform::Control>([this] { tx.engine().holdScene(); });
    tx.frames(1);
    const double before = tx.time().time();
    // A tap in the middle of the screen: down in one frame, up in the next; the click comes with the lift.
    tx.engine().input().setTouches({{0, {960, 540}, platform::TouchPhase::Began}});
    tx.frames(1);
    tx.engine().input().setTouches({{0, {960, 540}, platform::TouchPhase::Ended}});
    tx.frames(1);
    EXPECT_TRUE(tx.engine().sceneHeld());
    // The hold is taken during the second of these frames, yet that frame's whole time is counted;
    // cutting it short would leave part of the scene updated and part not.
    EXPECT_NEAR(tx.time().time() - before, 2 * TestEngine::kFrame, 1e-6) << "the clicking frame ran in full";
    tx.engine().input().setTouches({});
    // Five more frames add nothing, which shows that the hold did begin right after the click.
    tx.frames(5);
    EXPECT_NEAR(tx.time().time() - before, 2 * TestEngine::kFrame, 1e-6);
}

TEST_F(EngineHold, ChannelVolumesReachTheSoundDevice) {
    tx.engine().setChannelVolume(platform::SoundChannel::Music, 0.3f);
    tx.engine().setChannelVolume(platform::SoundChannel::Effects, 7.0f);
    EXPECT_FLOAT_EQ(audio->music, 0.3f);
    EXPECT_FLOAT_EQ(audio->effects, 1.0f) << "clamped to 0..1";
}

}  // namespace
