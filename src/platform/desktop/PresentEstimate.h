#pragma once

#include <cstdint>

namespace platform {

/// How long showing a frame takes, learnt from the last presents: a fixed part (the display server's round
/// trip) and a part that grows with the pixels shown. The frame loop starts a present that much before the
/// frame is due, so that frames reach the screen at an even beat whether a frame shows the whole window (the
/// camera moved) or a small box of it (a button breathing).
class PresentEstimate {
public:
    /// The longest present expected, and learnt from.
    static constexpr double kLongestSeconds = 0.008;

    /// Learns from one present of `pixels` that took `seconds`.
    void add(std::int64_t pixels, double seconds);
    /// The seconds a present of `pixels` is expected to take (0 before anything was learnt).
    double seconds(std::int64_t pixels) const;

private:
    // Exponentially weighted sums for a least-squares line through (pixels, seconds): recent presents
    // count most, so the estimate follows the machine's load.
    static constexpr double kKeep = 0.97;
    double weight_ = 0.0, x_ = 0.0, y_ = 0.0, xx_ = 0.0, xy_ = 0.0;
};

}  // namespace platform
