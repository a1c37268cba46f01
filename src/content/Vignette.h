#pragma once
// A screen-wide tint that deepens towards the edges of its object's UI rectangle (the whole screen for a
// stretched one): the cue that the world runs slowed. A GroupAlpha on the object fades it.

#include "platform/Math.h"
#include "platform/Visual.h"

namespace content {

class Vignette : public platform::Visual {
public:
    Vignette(platform::Color edge, platform::Color centre) : edge(edge), centre(centre) {}

    platform::Color edge;    ///< at the rectangle's edges
    platform::Color centre;  ///< over the middle

    void draw(platform::Canvas& canvas) const override;
    platform::Rect localBounds() const override;
};

}  // namespace content
