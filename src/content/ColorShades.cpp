/*
 * Computes the red, green and blue channels in float, then rounds and clamps them before narrowing
 * to a byte.
 */
#include "content/ColorShades.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

using platform::Color;

Color shade(Color c, float factor) {
    auto channel = [factor](std::uint8_t v) {
        // 200 at factor 1.5 gives 300, held at 255; unclamped, the cast would wrap to 44.
        return static_cast<std::uint8_t>(std::clamp(std::lround(v * factor), 0L, 255L));
    };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

Color lighten(Color c, float amount) {
    auto channel = [amount](std::uint8_t v) {
        // 100 at 0.5 gives 177.5, rounded to 178.
        return static_cast<std::uint8_t>(std::clamp(std::lround(v + (255 - v) * amount), 0L, 255L));
    };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

}  // namespace content
