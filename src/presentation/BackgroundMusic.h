#pragma once
// Ties the music's pitch to the global time scale, so slow motion and freezes slow the music too.

#include "platform/core/GameObject.h"
#include "platform/core/SoundPlayer.h"

namespace presentation {

class BackgroundMusic : public platform::Behaviour {
public:
    platform::SoundPlayer* audioSource = nullptr;

    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace presentation
