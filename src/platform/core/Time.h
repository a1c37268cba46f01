#pragma once
// Game time. Everything the world does runs on the frame time (real frame time × global time scale);
// physics runs in fixed steps of `fixedDeltaTime` of game time.

#include <cstdint>

namespace platform {

class Time {
public:
    /// Seconds of game time this frame took (real frame time × time scale).
    float deltaTime() const { return deltaTime_; }
    /// Seconds of real time this frame took, after the stall limit.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Seconds of scaled game time since the application started (the game clock).
    double time() const { return clock_; }
    /// Seconds of real time since the application started.
    double realTime() const { return realClock_; }
    /// Seconds of real time this frame took while the window had the player's attention; 0 in a frame begun
    /// while it was away (focus lost, minimised, hidden).
    float awakeDeltaTime() const { return awakeDeltaTime_; }
    /// Seconds of real time that passed while the window had the player's attention: the clock of what goes
    /// on while the scene is held but must not while nobody looks (an advertisement card's countdown).
    double awakeTime() const { return awakeClock_; }
    /// Frames begun since the application started; the first frame is 1.
    std::uint64_t frameCount() const { return frame_; }

    /// The global time scale; 1 is normal speed. Negative values are treated as 0.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    /// The physics step length, in seconds of game time. Values below 0.0001 s are raised to it.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds < 0.0001f ? 0.0001f : seconds; }

    /// A real frame is never counted as longer than this (a long stall counts as 0.1 s).
    static constexpr float kMaxFrameSeconds = 0.1f;

    /// Starts a frame of `realSeconds` (the engine calls this). In a held frame (the engine holds the scene
    /// still) no game time passes: the game clock stays where it is and the frame time is 0, while real
    /// time and the frame count go on. The time scale and the physics step length are never touched. In a
    /// frame begun `away` the awake clock stands too.
    void beginFrame(float realSeconds, bool held = false, bool away = false) {
        if (realSeconds < 0.0f) realSeconds = 0.0f;
        if (realSeconds > kMaxFrameSeconds) realSeconds = kMaxFrameSeconds;
        ++frame_;
        unscaledDeltaTime_ = realSeconds;
        deltaTime_ = held ? 0.0f : realSeconds * timeScale_;
        clock_ += deltaTime_;
        realClock_ += realSeconds;
        awakeDeltaTime_ = away ? 0.0f : realSeconds;
        awakeClock_ += awakeDeltaTime_;
    }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double clock_ = 0.0;
    double realClock_ = 0.0;
    float awakeDeltaTime_ = 0.0f;
    double awakeClock_ = 0.0;
    std::uint64_t frame_ = 0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
};

}  // namespace platform
