/*
 * Each frame this moves its own object to the player's x but takes y and z from the main camera,
 * skipping frames where either is gone.
 */
#include "presentation/CameraFix.h"

#include "match/FightTags.h"
#include "platform/core/Camera.h"
#include "platform/core/Scene.h"

namespace presentation {

void CameraFix::onFirstFrame() { player = scene().findWithTag(match::tag::kPlayer); }

void CameraFix::onFrame() {
    platform::Camera* camera = scene().mainCamera();
    if (!player || player->destroyed() || !camera) return;
    const platform::Vec3 cam = camera->transform().position();
    transform().setPosition({player->transform().position().x, cam.y, cam.z});
}

}  // namespace presentation
