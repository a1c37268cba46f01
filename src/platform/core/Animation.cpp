/*
 * Keeps time for two kinds of animation component. StateAnimator counts scaled seconds in its
 * current state and leaves posing to whoever reads them, while ClipAnimation calls the clip's
 * apply function with the time reached. Both register with the scene as tickers when attached and
 * unregister on destruction. Indices into their vectors mark what is current, with -1 for none,
 * and an unknown name passed to play() leaves playback untouched.
 */
#include "platform/core/Animation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Engine.h"

namespace platform {

namespace {
// Reports a wrong state or clip name once, then fails safe.
void reportUnknown(Engine& engine, std::vector<std::string>& reported, std::string_view what, std::string_view name,
                   const GameObject& object) {
    // Each component passes its own list, so the same wrong name on two objects warns twice.
    if (std::find(reported.begin(), reported.end(), name) != reported.end()) return;
    reported.emplace_back(name);
    engine.log().warning(std::string(what) + " \"" + std::string(name) + "\" does not exist on object \"" +
                         object.name() + "\"");
}
}  // namespace

// ---- StateAnimator ----

StateAnimator::~StateAnimator() { scene().removeTicker(this); }
void StateAnimator::onAttached() { scene().addTicker(this); }

void StateAnimator::addState(std::string name, float lengthSeconds, bool loop) {
    assert(lengthSeconds > 0.0f && "StateAnimator::addState: length must be > 0");
    // Where assert is compiled out, a length of zero or less becomes 0.001, which keeps
    // normalizedTime() from dividing by zero.
    states_.push_back({std::move(name), lengthSeconds > 0.0f ? lengthSeconds : 0.001f, loop});
    if (current_ < 0) current_ = 0;
}

bool StateAnimator::hasState(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const State& s) { return s.name == name; });
}

void StateAnimator::play(std::string_view name) {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) {
            current_ = static_cast<int>(i);
            stateTime_ = 0.0f;
            return;
        }
    reportUnknown(engine(), reportedUnknown_, "animation state", name, gameObject());
}

const std::string& StateAnimator::currentStateName() const {
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : none;
}

const StateAnimator::State* StateAnimator::currentState() const {
    return current_ >= 0 ? &states_[static_cast<std::size_t>(current_)] : nullptr;
}

float StateAnimator::normalizedTime() const {
    const State* s = currentState();
    // For example, 1.5 seconds into a 0.5 second state gives 3.
    return s ? stateTime_ / s->length : 0.0f;
}

void StateAnimator::tick(float deltaTime) {
    if (current_ >= 0) stateTime_ += deltaTime * speed_;
}

// ---- ClipAnimation ----

ClipAnimation::~ClipAnimation() { scene().removeTicker(this); }
void ClipAnimation::onAttached() { scene().addTicker(this); }

void ClipAnimation::addClip(Clip clip) {
    assert(clip.length > 0.0f && "ClipAnimation::addClip: length must be > 0");
    if (clip.length <= 0.0f) clip.length = 0.001f;
    clips_.push_back(std::move(clip));
}

void ClipAnimation::setDefaultClip(std::string_view name) {
    // An unknown name leaves the default as it was, without a warning.
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) default_ = static_cast<int>(i);
}

bool ClipAnimation::hasClip(std::string_view name) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.name == name; });
}

void ClipAnimation::play() {
    if (clips_.empty()) {
        reportUnknown(engine(), reportedUnknown_, "default clip", "(none)", gameObject());
        return;
    }
    playing_ = last_ = default_;
    time_ = 0.0f;
    // Applied at 0 at once, so the object takes the first pose without waiting for the next tick.
    if (clips_[static_cast<std::size_t>(playing_)].apply)
        clips_[static_cast<std::size_t>(playing_)].apply(gameObject(), 0.0f);
}

void ClipAnimation::play(std::string_view name) {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) {
            playing_ = last_ = static_cast<int>(i);
            time_ = 0.0f;
            if (clips_[i].apply) clips_[i].apply(gameObject(), 0.0f);
            return;
        }
    reportUnknown(engine(), reportedUnknown_, "clip", name, gameObject());
}

// The object keeps the pose last applied, and lastPlayed() still names the clip.
void ClipAnimation::stop() { playing_ = -1; }

const std::string& ClipAnimation::lastPlayed() const {
    static const std::string none;
    return last_ >= 0 ? clips_[static_cast<std::size_t>(last_)].name : none;
}

void ClipAnimation::tick(float deltaTime) {
    if (playing_ < 0) return;
    const Clip& clip = clips_[static_cast<std::size_t>(playing_)];
    // On a 2 second loop, 2.3 wraps to 0.3, while exactly 2.0 is still applied as the end.
    time_ += deltaTime;
    // A looping clip keeps its time within one round: a clock that grew for ever would lose precision.
    if (clip.loop && time_ > clip.length) time_ = std::fmod(time_, clip.length);
    float t = time_;
    // From 0.95, a 0.1 second step on a 1 second clip reaches 1.05; the clip is then applied one
    // last time, at 1.0.
    if (!clip.loop && t >= clip.length) {
        t = clip.length;
        // Cleared before apply runs, so a clip started from inside apply is not cancelled
        // afterwards.
        playing_ = -1;
    }
    if (clip.apply) clip.apply(gameObject(), t);
}

}  // namespace platform
