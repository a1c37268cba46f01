#pragma once
// Draws a posed fighter in its look: flat-shaded cartoon shapes with a dark outline around every part,
// the far limbs a shade darker than the near ones.

#include <optional>

#include "content/FighterLook.h"
#include "content/RigPose.h"
#include "content/WeaponArt.h"
#include "platform/drawing/Canvas.h"

namespace content {

struct PaintOptions {
    std::optional<WeaponKind> weapon;  // held in the near hand
};

/// Draws the fighter in the canvas's current space (the object's local space).
void paintFighter(platform::Canvas& canvas, const FighterLook& look, const rig::Skeleton& skeleton,
                  const PaintOptions& options = {});

/// A soft ground shadow under a fighter whose feet are `heightAboveGround` units up in the air.
void paintGroundShadow(platform::Canvas& canvas, float groundLocalY, float heightAboveGround, float bulk);

}  // namespace content
