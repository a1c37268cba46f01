/*
 * Converts between screen pixels and world units through one ratio, unitsPerPixel(), measuring
 * from the screen centre, where the camera's position lies.
 */
#include "platform/core/Camera.h"

#include "platform/core/Engine.h"

namespace platform {

float Camera::unitsPerPixel() const {
    const int h = engine().screenHeight();
    // A half-height of 5 on a 1080 pixel high screen gives 10 / 1080, about 0.0093 units.
    return h > 0 ? 2.0f * orthographicSize / static_cast<float>(h) : 0.0f;
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    const Vec3 p = transform().position();
    const float upp = unitsPerPixel();
    return {p.x + (screen.x - engine().screenWidth() * 0.5f) * upp,
            p.y + (screen.y - engine().screenHeight() * 0.5f) * upp, p.z};
}

Vec2 Camera::worldToScreen(Vec2 world) const {
    const Vec3 p = transform().position();
    const float upp = unitsPerPixel();
    // A ratio of 0 (no screen height or no zoom) would divide by zero below.
    if (upp <= 0.0f) return {};
    return {(world.x - p.x - viewOffset.x) / upp + engine().screenWidth() * 0.5f,
            (world.y - p.y - viewOffset.y) / upp + engine().screenHeight() * 0.5f};
}

Rect Camera::visibleWorld() const {
    const Vec3 p = transform().position();
    const float halfH = orthographicSize;
    // The width follows the aspect ratio: 5 * 1920 / 1080 is about 8.9.
    const float halfW = engine().screenHeight() > 0
                            ? orthographicSize * engine().screenWidth() / static_cast<float>(engine().screenHeight())
                            : 0.0f;
    return {{p.x - halfW, p.y - halfH}, {p.x + halfW, p.y + halfH}};
}

}  // namespace platform
