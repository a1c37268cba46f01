#pragma once
// Colour helpers shared by the art: a colour darkened or brightened by a factor, and one lifted towards white.

#include "platform/drawing/Canvas.h"

namespace content {

/// Each channel times `factor` (below 1 darker, above 1 brighter), clamped to 0..255; the alpha stays.
platform::Color shade(platform::Color c, float factor);
/// Each channel moved `amount` (0..1) of the way to white; the alpha stays.
platform::Color lighten(platform::Color c, float amount);

}  // namespace content
