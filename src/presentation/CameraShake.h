#pragma once
// Shakes the camera, with its sound, when asked.

#include "platform/core/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/SoundPlayer.h"

namespace presentation {

class CameraShake : public platform::Behaviour {
public:
    platform::ClipAnimation* cameraShake = nullptr;
    platform::SoundPlayer* audioSource = nullptr;

    void CameraShakeFunction();

    void onFirstFrame() override;
};

}  // namespace presentation
