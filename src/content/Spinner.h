#pragma once
// The "still loading" spinner: a ring of dots, one lit, that steps round while it spins. It spins for a few
// seconds of real time after spinFor and then holds a still ring, so a screen that waits for ever (no
// network, no video to come) stops changing and costs nothing to show.

#include "platform/core/Visual.h"
#include "platform/drawing/Math.h"

namespace content {

class Spinner : public platform::Visual {
public:
    explicit Spinner(platform::Color color) : color(color) {}

    platform::Color color;

    /// Spins from now for `seconds` of real time.
    void spinFor(double seconds);

    void draw(platform::Canvas& canvas) const override;
    platform::Rect localBounds() const override;

private:
    double spinUntil_ = 0.0;
};

}  // namespace content
