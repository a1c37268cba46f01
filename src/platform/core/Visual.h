#pragma once
// Something an object draws. World objects draw in their local space through the main camera; objects
// with a UiRect draw in UI reference units, centred on their rectangle.

#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/drawing/Canvas.h"

namespace platform {

class Visual : public Component {
public:
    /// Higher orders draw later (on top). Ties keep creation order.
    int sortingOrder = 0;
    bool visible = true;

    /// Draws the object in its local space; the canvas transform already holds the object's world (or UI)
    /// transform, including its facing.
    virtual void draw(Canvas& canvas) const = 0;
    /// A still look: what draw() shows depends on nothing but the object's transform and stillRevision(),
    /// apart from what drawMoving() adds. When such visuals are the bottom-most of the world, a target that
    /// keeps a layer gets them drawn once with drawStill() into it and reused while they and the view's
    /// scale stay as they were (the layer then sits on whole pixels: up to half a pixel off the camera);
    /// drawMoving() is added every frame, after the whole layer. draw() must show both.
    bool stillLook = false;
    virtual void drawStill(Canvas& canvas) const { draw(canvas); }
    virtual void drawMoving(Canvas&) const {}
    /// Changes whenever a still look changes other than through the transform.
    virtual std::uint64_t stillRevision() const { return 0; }

    /// Bounds in local units (for culling and for background tiles' widths).
    virtual Rect localBounds() const { return {{-0.5f, -0.5f}, {0.5f, 0.5f}}; }
    /// Axis-aligned world bounds of localBounds() through the object's transform.
    Rect worldBounds() const;
};

}  // namespace platform
