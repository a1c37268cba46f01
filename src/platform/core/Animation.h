#pragma once
// State animators (named states with lengths, played by name) and clip animations (named clips that act
// on their object's transforms and widgets). Both advance on game time after the frame's routines.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {

/// A state machine of named states on one layer (the base layer). Drawing code reads the current state
/// and its time to pose the art.
class StateAnimator final : public Component, public Ticker {
public:
    struct State {
        std::string name;
        float length = 1.0f;  ///< seconds at speed 1; must be > 0
        bool loop = false;
    };

    ~StateAnimator() override;

    /// Adds a state; the first state added is the one playing at creation.
    void addState(std::string name, float lengthSeconds, bool loop);
    bool hasState(std::string_view name) const;
    /// Switches to `name` and starts it from its beginning, even when it is already playing. An unknown
    /// name logs one warning (once per name) and leaves the animator as it was.
    void play(std::string_view name);

    /// Full name of the current state ("" when there is none).
    const std::string& currentStateName() const;
    /// Seconds played in the current state × 1/length: 1 = played through once. Keeps growing past 1
    /// (for looping states too).
    float normalizedTime() const;
    /// Seconds played in the current state (at the animator's speed).
    float stateTime() const { return stateTime_; }
    const State* currentState() const;

    /// Playback speed; 1 is normal, 0 holds the pose.
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    void tick(float deltaTime) override;

protected:
    void onAttached() override;

private:
    std::vector<State> states_;
    std::vector<std::string> reportedUnknown_;
    int current_ = -1;
    float stateTime_ = 0.0f;
    float speed_ = 1.0f;
};

/// A clip: a function of time that sets properties of the animated object (or its children).
struct Clip {
    std::string name;
    float length = 1.0f;  ///< seconds
    bool loop = false;
    /// Applies the clip at `seconds` (0..length) to `target`.
    std::function<void(GameObject& target, float seconds)> apply;
};

/// Plays one clip at a time on its object: the default clip or a named one. Playing a clip stops the one
/// playing; a finished clip is applied once at its end time.
class ClipAnimation final : public Component, public Ticker {
public:
    ~ClipAnimation() override;

    /// Adds a clip; the first one added is the default unless setDefaultClip says otherwise.
    void addClip(Clip clip);
    void setDefaultClip(std::string_view name);
    bool hasClip(std::string_view name) const;
    /// Plays the default clip from its start.
    void play();
    /// Plays the named clip from its start; an unknown name logs one warning and does nothing.
    void play(std::string_view name);
    void stop();
    bool isPlaying() const { return playing_ >= 0; }
    /// Name of the clip playing, or of the last one played ("" if none).
    const std::string& lastPlayed() const;

    void tick(float deltaTime) override;

protected:
    void onAttached() override;

private:
    std::vector<Clip> clips_;
    std::vector<std::string> reportedUnknown_;
    int default_ = 0;
    int playing_ = -1;
    int last_ = -1;
    float time_ = 0.0f;
};

}  // namespace platform
