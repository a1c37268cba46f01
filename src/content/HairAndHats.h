#pragma once
// A fighter's hair, headwear and hat trims, drawn in the head's own space (its centre at the origin).

#include "content/FighterLook.h"
#include "platform/drawing/Canvas.h"

namespace content {

void paintHairAndHats(platform::Canvas& canvas, const FighterLook& look);

/// Whether the hairstyle stands off the skull, so that it also shows as a dome behind the head (the painter
/// draws that before the head).
bool hairShowsBehindHead(HairStyle style);

}  // namespace content
