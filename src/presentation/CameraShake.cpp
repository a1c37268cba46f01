#include "presentation/CameraShake.h"

#include "platform/core/Engine.h"
#include "progress/PlayerOptions.h"

namespace presentation {

void CameraShake::onFirstFrame() {
    cameraShake = gameObject().get<platform::ClipAnimation>();
    audioSource = gameObject().get<platform::SoundPlayer>();
}

void CameraShake::CameraShakeFunction() {
    if (audioSource) audioSource->play();
    // With less motion asked for, the blow is heard but the camera holds still.
    if (cameraShake && !progress::motionReduced(engine())) cameraShake->play();
}

}  // namespace presentation
