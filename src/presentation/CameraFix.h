#pragma once
// Keeps the camera on the player's fighter horizontally.

#include "platform/core/GameObject.h"

namespace presentation {

class CameraFix : public platform::Behaviour {
public:
    platform::GameObject* player = nullptr;

    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace presentation
