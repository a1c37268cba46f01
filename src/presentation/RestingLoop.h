#pragma once
// A figure that plays its looping move a few times when it comes on screen and then holds still: a screen
// left alone stops changing, so the window stops drawing it (and sleeps). It moves again every time it
// comes back on screen.

#include "platform/core/GameObject.h"

namespace platform {
class StateAnimator;
}

namespace presentation {

class RestingLoop : public platform::Behaviour {
public:
    /// How many times the move plays before the figure rests.
    int loops = 3;

    void onEnable() override;
    void onFrame() override;

private:
    platform::StateAnimator* animator();
};

}  // namespace presentation
