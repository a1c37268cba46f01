#pragma once
// Templates of the one-shot particle effects: the blood burst of a hit and the star sparks of the menus'
// completion and gift effects.

#include "platform/core/Scene.h"
#include "platform/drawing/Math.h"

namespace content {

/// Seconds the effects last (game time) before their objects destroy themselves.
constexpr float kBloodBurstSeconds = 0.8f;
constexpr float kSparkBurstSeconds = 1.1f;

/// 15 to 20 droplets thrown out of the hit point that fall and fade; hit sparks instead when the player has
/// turned the gore option off (read at each hit).
platform::Template bloodBurstTemplate();
/// 14 to 18 spinning stars in `color` and white. Drawn in world units, or in UI reference units when the
/// object is given a UiRect (add one to the built object and parent it under the UI).
platform::Template sparkBurstTemplate(platform::Color color);

}  // namespace content
