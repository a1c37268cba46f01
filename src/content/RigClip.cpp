/*
 * Turns a list of timed poses into one pose for any moment. Keys are appended in play order, and
 * sampling walks their durations to find the current key, then blends it towards the next along
 * that key's easing curve.
 */
#include "content/RigClip.h"

#include <cmath>

namespace content {

namespace {

float eased(Ease ease, float t) {
    switch (ease) {
        case Ease::InOut:
            return t * t * (3.0f - 2.0f * t);
        case Ease::Out:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::In:
            return t * t;
        case Ease::Linear:
            return t;
    }
    return t;
}

}  // namespace

int RigClip::add(const rig::Pose& pose, float duration, Ease ease) {
    // A zero or negative duration becomes 1 ms, so sample() never divides by zero or wraps by a
    // zero length.
    keys_.push_back({pose, duration > 0.0f ? duration : 0.001f, ease});
    return static_cast<int>(keys_.size()) - 1;
}

float RigClip::length() const {
    float total = 0.0f;
    for (const Key& key : keys_) total += key.duration;
    return total;
}

float RigClip::impactTime() const {
    float t = 0.0f;
    // Unmarked (-1) skips the loop and gives 0; an index past the end gives the full length.
    for (int i = 0; i < impactKey_ && i < static_cast<int>(keys_.size()); ++i) t += keys_[i].duration;
    return t;
}

rig::Pose RigClip::sample(float seconds) const {
    if (keys_.empty()) return {};
    const float total = length();
    if (seconds <= 0.0f) return keys_.front().pose;
    if (loop_) {
        seconds = std::fmod(seconds, total);
    } else if (seconds >= total) {
        return keys_.back().pose;
    }
    float start = 0.0f;
    const int count = static_cast<int>(keys_.size());
    for (int i = 0; i < count; ++i) {
        const Key& key = keys_[i];
        if (seconds < start + key.duration || i == count - 1) {
            // The last key of a loop blends back into key 0; otherwise it blends with itself,
            // which holds the pose.
            const int next = i + 1 < count ? i + 1 : (loop_ ? 0 : i);
            // With keys of 0.1 s and 0.2 s, 0.2 s falls in the second: (0.2 - 0.1) / 0.2 = 0.5,
            // which Ease::Out turns into 0.75.
            const float t = std::fmin(1.0f, (seconds - start) / key.duration);
            return rig::lerp(key.pose, keys_[next].pose, eased(key.ease, t));
        }
        start += key.duration;
    }
    return keys_.back().pose;
}

}  // namespace content
