/*
 * Turns a visual's local bounds into an upright world box by carrying the four corners through the
 * object's transform.
 */
#include "platform/core/Visual.h"

#include <algorithm>

namespace platform {

Rect Visual::worldBounds() const {
    const Rect local = localBounds();
    const Transform& t = gameObject().transform();
    const Vec2 corners[4] = {t.localToWorld(local.min), t.localToWorld({local.max.x, local.min.y}),
                             t.localToWorld(local.max), t.localToWorld({local.min.x, local.max.y})};
    // Starting from a corner, not from zeros, keeps the world origin out: corners spanning x 3 to
    // 4 must not give 0 to 4.
    Rect world{corners[0], corners[0]};
    for (const Vec2& c : corners) {
        world.min.x = std::min(world.min.x, c.x);
        world.min.y = std::min(world.min.y, c.y);
        world.max.x = std::max(world.max.x, c.x);
        world.max.y = std::max(world.max.y, c.y);
    }
    return world;
}

}  // namespace platform
