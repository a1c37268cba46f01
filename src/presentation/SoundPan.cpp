/*
 * Projects a world x to the screen and scales its offset from the centre into a pan.
 */
#include "presentation/SoundPan.h"

#include <algorithm>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"

namespace presentation {

float soundPanAt(const platform::Scene& scene, float worldX) {
    const platform::Camera* camera = scene.mainCamera();
    if (!camera) return 0.0f;
    const platform::Vec2 screen = camera->worldToScreen({worldX, 0.0f});
    const float half = static_cast<float>(scene.engine().screenWidth()) * 0.5f;
    if (!(half > 0.0f)) return 0.0f;
    // On a 1000-wide screen, x = 750 gives 0.5, then 0.35.
    return std::clamp((screen.x - half) / half, -1.0f, 1.0f) * kMaxSoundPan;
}

}  // namespace presentation
