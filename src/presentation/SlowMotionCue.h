#pragma once
// The screen-wide cue of slow motion: while the world runs at the slow-motion time scale (the power, or the
// Space key), the cue's picture (a vignette the scene gives it) fades in; it fades out as the world speeds up
// again. The fades go by real time, so they take as long however slow the world is.

#include "platform/core/GameObject.h"
#include "platform/core/Widgets.h"

namespace presentation {

class SlowMotionCue : public platform::Behaviour {
public:
    /// The cue's fade: 0 (nothing drawn) to 1.
    platform::GroupAlpha* fade = nullptr;

    void onFrame() override;
};

}  // namespace presentation
