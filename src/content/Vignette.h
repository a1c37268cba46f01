#pragma once
// A screen-wide tint in bands along the top and bottom edges of its object's UI rectangle (the whole screen
// for a stretched one), deepest at the edge: the cue that the world runs slowed. A GroupAlpha on the object
// fades it.

#include "platform/core/Visual.h"
#include "platform/drawing/Math.h"

namespace content {

class Vignette : public platform::Visual {
public:
    Vignette(platform::Color edge, platform::Color centre) : edge(edge), centre(centre) {}

    platform::Color edge;    ///< at the rectangle's edges
    platform::Color centre;  ///< at the bands' inner side

    void draw(platform::Canvas& canvas) const override;
    platform::Rect localBounds() const override;
};

}  // namespace content
