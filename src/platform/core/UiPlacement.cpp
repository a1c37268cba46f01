/*
 * Carries positions between UI reference units and the world: one way through screen pixels and
 * the main camera, the other by rewriting a UI object's parent, anchor and local position.
 */
#include "platform/core/UiPlacement.h"

#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"

namespace platform {

Vec3 worldPointUnder(const GameObject& uiObject) {
    // A UI object sits in UI reference units; its place in the world is the point under it on screen.
    const auto* rect = uiObject.get<UiRect>();
    const Camera* camera = uiObject.scene().mainCamera();
    if (!rect || !camera) return uiObject.transform().position();
    const Vec2 pixels = rect->referenceRect().center() * UiRect::pixelsPerUnit(uiObject.scene().engine());
    const Vec3 world = camera->screenToWorld({pixels.x, pixels.y, 0.0f});
    return {world.x, world.y, 0.0f};
}

void placeOnUi(GameObject& object, GameObject& root, const GameObject& marker, float raise) {
    const auto* markerRect = marker.get<UiRect>();
    auto* rect = object.get<UiRect>();
    if (!markerRect || !rect) return;
    const auto* rootRect = root.get<UiRect>();
    const Vec2 origin = rootRect ? rootRect->referenceRect().min : Vec2{};
    object.setParent(&root);
    // With the anchor on the parent's bottom-left corner, the local position set below counts from
    // `origin`.
    rect->anchor = {0.0f, 0.0f};
    const Camera* camera = root.scene().mainCamera();
    // The view is twice orthographicSize tall: at size 5 a world unit is 1080 / 10 = 108 units, so
    // a raise of 0.5 adds 54. Without a camera the raise is dropped.
    const float unitsPerWorldUnit =
        camera && camera->orthographicSize > 0.0f ? kUiReferenceHeight / (2.0f * camera->orthographicSize) : 0.0f;
    object.transform().setLocalPosition(
        Vec3{markerRect->referenceRect().center() - origin + Vec2{0.0f, raise * unitsPerWorldUnit}});
}

}  // namespace platform
