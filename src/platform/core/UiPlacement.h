#pragma once
// Where UI objects meet the world: the world point under a UI object, and putting an effect made in the
// world onto the UI, at a marker.

#include "platform/core/GameObject.h"
#include "platform/drawing/Math.h"

namespace platform {

/// The world point (z 0) under the centre of `uiObject` on screen, as its scene's main camera sees it; the
/// object's own position when it has no UiRect or the scene no main camera.
Vec3 worldPointUnder(const GameObject& uiObject);

/// Makes `object` (which has a UiRect) a child of the UI object `root`, drawn over root's other children,
/// centred where `marker` (a UI object) shows, raised by `raise` world units. Does nothing when `object` or
/// `marker` has no UiRect.
void placeOnUi(GameObject& object, GameObject& root, const GameObject& marker, float raise = 0.0f);

}  // namespace platform
