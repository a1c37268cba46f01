#pragma once
// Something an object draws. World objects draw in their local space through the main camera; objects
// with a UiRect draw in UI reference units, centred on their rectangle.

#include "platform/Canvas.h"
#include "platform/GameObject.h"

namespace platform {

class Visual : public Component {
public:
    /// Higher orders draw later (on top). Ties keep creation order.
    int sortingOrder = 0;
    bool visible = true;

    /// Draws the object in its local space; the canvas transform already holds the object's world (or UI)
    /// transform, including its facing.
    virtual void draw(Canvas& canvas) const = 0;
    /// Bounds in local units (for culling and for background tiles' widths).
    virtual Rect localBounds() const { return {{-0.5f, -0.5f}, {0.5f, 0.5f}}; }
    /// Axis-aligned world bounds of localBounds() through the object's transform.
    Rect worldBounds() const;
};

}  // namespace platform
