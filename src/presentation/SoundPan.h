#pragma once
// Where a sound of the fight comes from, as a stereo pan: a hit at the left edge of the view plays from the
// left, one where the fighter stands (mid-screen) from the middle.

#include "platform/core/Scene.h"

namespace presentation {

/// The pan (-1 left to 1 right, see VoiceOptions) for a sound at world x, by the main camera's view: at most
/// kMaxSoundPan at the view's edges and beyond, so a sound is never heard from one ear alone; 0 without a
/// camera.
float soundPanAt(const platform::Scene& scene, float worldX);

inline constexpr float kMaxSoundPan = 0.7f;

}  // namespace presentation
