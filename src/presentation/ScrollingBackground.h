#pragma once
// One background tile of a strip of three: jumps three widths ahead of the camera so the strip never ends.

#include "platform/core/GameObject.h"

namespace presentation {

class ScrollingBackground : public platform::Behaviour {
public:
    float length = 0.0f;
    float startPos = 0.0f;
    float centerPos = 0.0f;

    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace presentation
