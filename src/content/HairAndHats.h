#pragma once
// A fighter's hair, headwear and hat trims, drawn in the head's own space (its centre at the origin).

#include "content/FighterLook.h"
#include "platform/Canvas.h"

namespace content {

void paintHairAndHats(platform::Canvas& canvas, const FighterLook& look);

}  // namespace content
