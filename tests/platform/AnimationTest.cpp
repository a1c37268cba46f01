/*
 * Checks two ways to animate a GameObject: StateAnimator runs named states and reports progress as
 * a fraction of the state's length, while ClipAnimation hands a clip's time to a function that
 * changes the object. The tests step a TestEngine by whole frames and read the values back; the
 * expected numbers rest on 60 frames to a second, so 30 frames are half a second. Warnings reach
 * warnings_ through the engine's log listener.
 */
#include "platform/core/Animation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

using enginetest::Hooks;
using enginetest::TestEngine;
using platform::Clip;
using platform::ClipAnimation;
using platform::GameObject;
using platform::NextFrame;
using platform::Routine;
using platform::Scene;
using platform::StateAnimator;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // fighter_ is a plain pointer into the loaded scene, so it is usable only while that scene
        // lives.
        tx_.load([this](Scene& s) { fighter_ = &s.createObject("Fighter"); });
        tx_.engine().log().setListener([this](std::string_view line) { warnings_.emplace_back(line); });
    }
    // Declared before tx_ and so destroyed after it: the listener may still add lines while the
    // engine is torn down.
    std::vector<std::string> warnings_;
    TestEngine tx_;
    GameObject* fighter_ = nullptr;
};

// Plays `state` and tests at once and then once per frame whether it has played through.
Routine playThrough(StateAnimator* animator, std::string state, std::uint64_t* doneInFrame, TestEngine* tx) {
    // The routine goes on over many frames, so it takes the state name by value and keeps its own
    // copy; the objects behind the pointers must outlive it. The loop tests the name as well as
    // the time, since another state could also have passed 1.
    animator->play(state);
    while (!(animator->currentStateName() == state && animator->normalizedTime() >= 1.0f)) co_await NextFrame{};
    *doneInFrame = tx->frameCount();
}

}  // namespace

TEST_F(AnimationTest, StateTimeFollowsGameTimeTimesSpeedAndPlayRestarts) {
    StateAnimator& animator = fighter_->add<StateAnimator>();
    animator.addState("Fighter_Idle1", 1.0f, true);
    animator.addState("Fighter_Kick_1", 0.5f, false);
    EXPECT_EQ(animator.currentStateName(), "Fighter_Idle1") << "the first state plays from the start";
    EXPECT_EQ(animator.normalizedTime(), 0.0f);

    tx_.frames(30);
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-4f);

    animator.play("Fighter_Kick_1");
    EXPECT_EQ(animator.currentStateName(), "Fighter_Kick_1");
    EXPECT_EQ(animator.normalizedTime(), 0.0f);
    tx_.frames(15);
    // 15 frames are 0.25 s, half of this state's 0.5 s.
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-4f);

    animator.setSpeed(2.0f);
    tx_.frames(15);
    // At speed 2 the 15 frames count as 0.5 s, one full length on top of the 0.5 reached before.
    EXPECT_NEAR(animator.normalizedTime(), 1.5f, 1e-4f) << "keeps growing past 1";

    tx_.time().setTimeScale(0.5f);
    tx_.frames(30);  // 0.25 s of game time at speed 2
    EXPECT_NEAR(animator.normalizedTime(), 2.5f, 1e-4f);

    animator.play("Fighter_Kick_1");
    EXPECT_EQ(animator.normalizedTime(), 0.0f) << "playing the current state starts it again";
    animator.setSpeed(0.0f);
    tx_.frames(10);
    EXPECT_EQ(animator.normalizedTime(), 0.0f) << "speed 0 holds the pose";
}

TEST_F(AnimationTest, RoutineSeesAStatePlayThroughAfterItsLength) {
    StateAnimator& animator = fighter_->add<StateAnimator>();
    animator.addState("Enemy_Run1", 1.0f, true);
    animator.addState("Enemy_Kick2", 0.5f, false);
    auto& owner = fighter_->add<Hooks>();
    std::uint64_t done = 0;
    owner.startRoutine(playThrough(&animator, "Enemy_Kick2", &done, &tx_));
    // The state lasts 0.5 s, or 30 frames, so after 29 it can't have played through.
    tx_.frames(29);
    EXPECT_EQ(done, 0u);
    tx_.frames(3);
    EXPECT_GE(done, 30u);
    // One frame of leeway covers rounding in the summed time and the order in which animator and
    // routine run within a frame.
    EXPECT_LE(done, 31u);
}

TEST_F(AnimationTest, UnknownStateWarnsOnceAndKeepsTheState) {
    StateAnimator& animator = fighter_->add<StateAnimator>();
    animator.addState("Enemy_Idle", 1.0f, true);
    // Moves the state off 0, so that a restart by the unknown name would show in the last check.
    tx_.frames(30);
    testing::internal::CaptureStderr();
    animator.play("Enemy_Dance");
    animator.play("Enemy_Dance");
    animator.play("Enemy_Kick9");
    testing::internal::GetCapturedStderr();
    // Three calls with two different names give two warnings: the limit is one for each name, not
    // one for each animator.
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_NE(warnings_[0].find("\"Enemy_Dance\""), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find("\"Fighter\""), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[1].find("\"Enemy_Kick9\""), std::string::npos) << warnings_[1];
    EXPECT_EQ(animator.currentStateName(), "Enemy_Idle");
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-4f) << "not restarted either";
}

TEST_F(AnimationTest, ClipsPlayByDefaultOrByNameAndEndOnTheirLastValue) {
    ClipAnimation& clips = fighter_->add<ClipAnimation>();
    // t is the clip's time in seconds, not a fraction: Grow lasts 0.5 s and so ends at scale 1.5,
    // not 2.
    clips.addClip(Clip{"Grow", 0.5f, false, [](GameObject& o, float t) {
                           o.transform().setLocalScale({1.0f + t, 1.0f + t, 1.0f});
                       }});
    clips.addClip(Clip{"Spin", 1.0f, true, [](GameObject& o, float t) { o.transform().setLocalRotation(360.0f * t); }});
    auto scale = [this] { return fighter_->transform().localScale().x; };
    auto rotation = [this] { return fighter_->transform().localRotation(); };

    // A scale the clip never produces, so reading 1 right after play() proves that the start was
    // applied without waiting for a frame.
    fighter_->transform().setLocalScale({3.0f, 3.0f, 1.0f});
    clips.play();  // the first clip added
    EXPECT_EQ(clips.lastPlayed(), "Grow");
    EXPECT_TRUE(clips.isPlaying());
    EXPECT_EQ(scale(), 1.0f) << "applied at its start at once";
    tx_.frames(15);
    EXPECT_NEAR(scale(), 1.25f, 1e-4f);
    // 35 frames in all overshoot the 30-frame clip; the time must be held at 0.5 s for the exact
    // 1.5 below.
    tx_.frames(20);
    EXPECT_FALSE(clips.isPlaying());
    EXPECT_EQ(scale(), 1.5f) << "a finished clip ends on its last value";
    EXPECT_EQ(clips.lastPlayed(), "Grow");

    clips.setDefaultClip("Spin");
    clips.play();
    tx_.frames(90);  // 1.5 times round a looping clip
    EXPECT_TRUE(clips.isPlaying());
    // 1.5 s wraps to 0.5 s in the one-second clip, and 360 * 0.5 gives 180 degrees.
    EXPECT_NEAR(rotation(), 180.0f, 0.05f);

    clips.play("Grow");  // replaces the playing clip
    tx_.frames(15);
    EXPECT_NEAR(scale(), 1.25f, 1e-4f);
    EXPECT_NEAR(rotation(), 180.0f, 0.05f) << "the replaced clip no longer acts";

    testing::internal::CaptureStderr();
    clips.play("Shrink");
    clips.play("Shrink");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(clips.lastPlayed(), "Grow") << "an unknown clip changes nothing";
    EXPECT_TRUE(clips.isPlaying());

    clips.stop();
    // These frames would finish Grow if it still ran, taking the scale to 1.5.
    tx_.frames(15);
    EXPECT_FALSE(clips.isPlaying());
    EXPECT_NEAR(scale(), 1.25f, 1e-4f) << "a stopped clip stays where it was";
}

TEST_F(AnimationTest, LoopingClipKeepsItsPlaceAfterALongTime) {
    ClipAnimation& clips = fighter_->add<ClipAnimation>();
    // Writes the clip's time straight into the rotation, so the test can read it back.
    clips.addClip(Clip{"Pulse", 0.5f, true, [](GameObject& o, float t) { o.transform().setLocalRotation(t); }});
    clips.play();
    // 36000 frames are 600 s, exactly 1200 rounds of 0.5 s, so the 15 frames that follow should
    // land at 0.25 s. Rounding errors that piled up over the rounds would show as an offset.
    tx_.frames(60 * 60 * 10);  // ten minutes
    tx_.frames(15);
    EXPECT_NEAR(fighter_->transform().localRotation(), 0.25f, 0.01f);
}
