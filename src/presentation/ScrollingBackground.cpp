#include "presentation/ScrollingBackground.h"

#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/core/Visual.h"

namespace presentation {

namespace {

// The street is this many tiles side by side: a tile the camera has left a whole tile behind moves this
// many tiles ahead.
constexpr float kTiles = 3.0f;

}  // namespace

void ScrollingBackground::onFirstFrame() {
    centerPos = transform().position().x;
    const platform::Visual* sprite = gameObject().get<platform::Visual>();
    length = sprite ? sprite->worldBounds().width() : 0.0f;
    startPos = centerPos - length * 0.5f;
}

void ScrollingBackground::onFrame() {
    const platform::Camera* camera = scene().mainCamera();
    if (!camera || length <= 0.0f) return;
    const float c = camera->transform().position().x;
    float shift = 0.0f;
    if (c < startPos - length) shift = -kTiles;
    else if (c > startPos + (kTiles - 1.0f) * length) shift = kTiles;
    else return;
    const platform::Vec3 p = transform().position();
    transform().setPosition({centerPos + shift * length, p.y, 0.0f});
    centerPos = transform().position().x;
    startPos = centerPos - length * 0.5f;
}

}  // namespace presentation
