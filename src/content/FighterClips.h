#pragma once
// The fighters' animations. The player's states are named after the fighter object (N + suffix); the
// enemies share fixed names.

#include <string>
#include <vector>

#include "content/RigClip.h"

namespace content {

struct ClipSet {
    std::vector<RigClip> clips;  // the first is the state playing at creation
    const RigClip* find(const std::string& name) const;
};

/// The player fighter's clips, named by state suffix: "_Idle1" (first), "_Kick_1" .. "_Kick_4", "_Damage",
/// "_Kick_Super".
const ClipSet& playerClips();
/// Clips named "Enemy_Run1", "Enemy_Idle", "Enemy_Kick2", "Enemy_Kick3", "Enemy_Throw", "Enemy_Damage1",
/// "Enemy_Damage2"; the run first.
const ClipSet& enemyClips();

/// When the thrown weapon leaves the hand, in seconds into "Enemy_Throw" (the scene gives it to the enemy,
/// which creates the weapon then).
constexpr float kThrowReleaseTime = 0.48f;

}  // namespace content
