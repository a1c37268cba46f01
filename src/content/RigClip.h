#pragma once
// One animation of the fighter rig: keyframed poses with eased in-betweens. The clip's length is the sum
// of its keys' durations, so a state animator playing a state of that length shows exactly this clip.

#include <string>
#include <vector>

#include "content/RigPose.h"

namespace content {

enum class Ease { InOut, Out, In, Linear };

/// Which limb leaves a motion trail while the clip plays (kicks).
enum class TrailLimb { None, NearFoot, FarFoot, NearHand };

class RigClip {
public:
    struct Key {
        rig::Pose pose;
        float duration = 0.1f;    ///< seconds from this key to the next (for the last key of a clip that does
                                  ///< not loop: how long it is held)
        Ease ease = Ease::InOut;  ///< easing of the move from this key to the next
    };

    RigClip() = default;
    RigClip(std::string name, bool loop) : name_(std::move(name)), loop_(loop) {}

    /// Appends a key; returns its index.
    int add(const rig::Pose& pose, float duration, Ease ease = Ease::InOut);
    /// Marks key `index` as the moment the strike lands (kick points and tests read it).
    void setImpactKey(int index) { impactKey_ = index; }
    void setTrail(TrailLimb limb) { trail_ = limb; }

    const std::string& name() const { return name_; }
    bool loop() const { return loop_; }
    TrailLimb trail() const { return trail_; }
    const std::vector<Key>& keys() const { return keys_; }
    /// Sum of the key durations, in seconds.
    float length() const;
    /// Start time of the impact key (0 if none was marked).
    float impactTime() const;
    bool hasImpact() const { return impactKey_ >= 0; }

    /// The pose at `seconds` into the clip: wrapped for a looping clip, held at the last key otherwise.
    /// Negative times give the first key.
    rig::Pose sample(float seconds) const;

private:
    std::string name_;
    bool loop_ = false;
    std::vector<Key> keys_;
    int impactKey_ = -1;
    TrailLimb trail_ = TrailLimb::None;
};

}  // namespace content
