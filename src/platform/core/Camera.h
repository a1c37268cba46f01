#pragma once
// The camera: an orthographic view of the world around its object's position.

#include "platform/core/GameObject.h"
#include "platform/drawing/Math.h"

namespace platform {

class Camera final : public Component {
public:
    /// Orthographic half-height in world units (the zoom): a larger value shows more of the world.
    float orthographicSize = 5.0f;
    /// Moves the drawn view without moving the camera (screen shake). World units.
    Vec2 viewOffset;
    Color background{20, 20, 28, 255};
    /// The main camera draws the world and converts screen points.
    bool isMain = true;

    float zoom() const { return orthographicSize; }
    void setZoom(float halfHeight) { orthographicSize = halfHeight; }

    /// Converts a screen point (pixels, origin bottom-left) to world units; z of the result is the
    /// camera's own z. Uses the camera position, not the shake offset.
    Vec3 screenToWorld(Vec3 screenPixels) const;
    /// World point to screen pixels (origin bottom-left), including the shake offset.
    Vec2 worldToScreen(Vec2 world) const;
    /// World units per screen pixel.
    float unitsPerPixel() const;
    /// The visible world rectangle (without the shake offset).
    Rect visibleWorld() const;
};

}  // namespace platform
