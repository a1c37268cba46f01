/*
 * Draws a ring of eight dots whose bright head steps round until a real-time deadline, then rests
 * with the top dot brightest. The step comes from the clock at each draw, so no frame state is
 * kept.
 */
#include "content/Spinner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Widgets.h"
#include "platform/drawing/Canvas.h"

namespace content {

namespace {
constexpr int kDots = 8;
constexpr double kStepsPerSecond = 10.0;
}  // namespace

// Replaces the deadline rather than extending it, so a shorter second call ends the spin sooner.
void Spinner::spinFor(double seconds) { spinUntil_ = engine().time().realTime() + seconds; }

void Spinner::draw(platform::Canvas& canvas) const {
    const auto* rect = gameObject().get<platform::UiRect>();
    // The fallback of 1 matches the unit square in localBounds().
    const float size = rect ? std::min(rect->size.x, rect->size.y) : 1.0f;
    const double now = engine().time().realTime();
    // Whole steps only: between two steps the picture stands still.
    const int lit = now < spinUntil_ ? static_cast<int>(std::floor(now * kStepsPerSecond)) % kDots : 0;
    const float ring = size * 0.36f;
    for (int i = 0; i < kDots; ++i) {
        // Clockwise from the top; the dots behind the lit one fade.
        const float angle = platform::kPi * 0.5f - 2.0f * platform::kPi * static_cast<float>(i) / kDots;
        // Adding kDots keeps the remainder non-negative: lit 2, i 5 gives 5, so strength 0.375 and
        // alpha 139.
        const int behind = (lit - i + kDots) % kDots;
        const float strength = 1.0f - static_cast<float>(behind) / kDots;
        const platform::Vec2 at{ring * std::cos(angle), ring * std::sin(angle)};
        canvas.fillCircle(at, size * (0.07f + 0.04f * strength),
                          color.withAlpha(static_cast<std::uint8_t>(70 + 185 * strength)));
    }
}

// The dots reach at most 0.36 + 0.11 = 0.47 of the shorter side from the centre, inside these
// bounds.
platform::Rect Spinner::localBounds() const {
    const auto* rect = gameObject().get<platform::UiRect>();
    const platform::Vec2 half = rect ? rect->size * 0.5f : platform::Vec2{0.5f, 0.5f};
    return {-half, half};
}

}  // namespace content
