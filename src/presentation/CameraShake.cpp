/*
 * Caches the object's clip and sound on the first frame; each request then plays whichever was
 * found.
 */
#include "presentation/CameraShake.h"

namespace presentation {

void CameraShake::onFirstFrame() {
    cameraShake = gameObject().get<platform::ClipAnimation>();
    audioSource = gameObject().get<platform::SoundPlayer>();
}

void CameraShake::CameraShakeFunction() {
    if (audioSource) audioSource->play();
    if (cameraShake) cameraShake->play();
}

}  // namespace presentation
