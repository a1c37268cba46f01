#pragma once
// Where in a window the game draws. The game is landscape: a window at least as wide as kMinAspect allows is
// drawn in whole; a taller one (a portrait window, a 5:4 monitor) gets a band across its middle of that
// shape, with black bars above and below, so no part of the game is ever cut off.

#include <algorithm>
#include <cmath>

namespace platform {

/// Width to height of the tallest picture the game's layout uses (4:3).
inline constexpr float kMinAspect = 4.0f / 3.0f;

/// A rectangle in window pixels, origin top-left.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Viewport&) const = default;
};

/// The part of a `width` × `height` pixel window the game draws in.
inline Viewport letterbox(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int tallest = static_cast<int>(std::lround(static_cast<float>(width) / kMinAspect));
    if (height <= tallest) return {0, 0, width, height};
    const int band = std::max(tallest, 1);
    return {0, (height - band) / 2, width, band};
}

/// Where a new `width` × `height` window goes on a display whose usable area (without task bars) is `usable`:
/// the size as asked, centred, but never with its top-left corner off the usable area, so a window larger
/// than the screen still shows its title bar and left edge.
inline Viewport placeWindow(int width, int height, Viewport usable) {
    const int x = usable.x + std::max(0, (usable.width - width) / 2);
    const int y = usable.y + std::max(0, (usable.height - height) / 2);
    return {x, y, width, height};
}

}  // namespace platform
