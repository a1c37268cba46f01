#pragma once
// Draws a fighter object: reads the object's state animator (state name and time), poses the rig with
// the matching clip and paints it in the fighter's look. A state change blends from the last pose shown
// over a few hundredths of a second, and kicks leave a short motion trail behind the striking limb.

#include <optional>
#include <string>
#include <string_view>

#include "content/FighterClips.h"
#include "content/FighterLook.h"
#include "content/FighterPainter.h"
#include "content/WeaponArt.h"
#include "platform/core/Visual.h"

namespace platform {
class StateAnimator;
}

namespace content {

/// The name of an armed enemy's child that holds its weapon until the throw (addWeaponInHand makes it).
inline constexpr std::string_view kWeaponInHand = "weaponInHand";

class FighterVisual : public platform::Visual {
public:
    /// `clips` must outlive the visual (the shared sets of FighterClips.h do). A state named
    /// `statePrefix` + a clip's name plays that clip; unknown states show the first clip.
    /// `weapon`: drawn in the near hand while the object has a living, active child kWeaponInHand.
    FighterVisual(FighterLook look, const ClipSet& clips, std::string statePrefix,
                  std::optional<WeaponKind> weapon = std::nullopt);

    FighterLook look;
    /// A soft shadow on the street under the fighter (world objects only).
    bool groundShadow = true;

    void draw(platform::Canvas& canvas) const override;
    platform::Rect localBounds() const override;

    /// The clip for a full state name, or nullptr.
    const RigClip* clipFor(const std::string& stateName) const;
    /// The pose the clip of `stateName` has `seconds` into the state (no blending).
    rig::Pose poseAt(const std::string& stateName, float seconds) const;

private:
    bool holdsWeapon() const;

    const ClipSet* clips_;
    std::string prefix_;
    std::optional<WeaponKind> weapon_;

    // What was drawn last, for blending into a new state.
    mutable std::string shownState_;
    mutable float shownTime_ = -1.0f;
    mutable rig::Pose shownPose_;
    mutable rig::Pose blendFrom_;
    mutable bool blending_ = false;
};

/// Draws one frame of a fighter: the motion trail of `clip` at `seconds` (if the clip has one) and the
/// fighter in `pose`. Used by FighterVisual and by anything that shows a fighter outside a scene.
void drawFighterFrame(platform::Canvas& canvas, const FighterLook& look, const RigClip* clip, float seconds,
                      const rig::Pose& pose, const PaintOptions& options = {});

/// The ground line (where feet stand) in world units.
constexpr float kGroundLineY = -3.2f;

}  // namespace content
