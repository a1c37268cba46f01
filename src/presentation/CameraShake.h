#pragma once
// Shakes the camera, with its sound, when asked.

#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/SoundPlayer.h"

namespace presentation {

class CameraShake : public platform::Behaviour {
public:
    platform::ClipAnimation* cameraShake = nullptr;
    platform::SoundPlayer* audioSource = nullptr;

    void CameraShakeFunction();

    void onFirstFrame() override;
};

}  // namespace presentation
