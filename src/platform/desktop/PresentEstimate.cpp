#include "platform/desktop/PresentEstimate.h"

#include <algorithm>

namespace platform {

void PresentEstimate::add(std::int64_t pixels, double seconds) {
    // Pixels in millions keep the sums well inside a double's precision.
    const double x = static_cast<double>(std::max<std::int64_t>(pixels, 0)) * 1e-6;
    // A present far longer than expected stalled behind the display server: it counts as only a little
    // longer, so that one stall does not make the frames after it start early.
    const double expected = weight_ > 0.0 ? this->seconds(pixels) : kLongestSeconds;
    const double y = std::clamp(seconds, 0.0, std::min(kLongestSeconds, std::max(2.0 * expected, 0.002)));
    weight_ = kKeep * weight_ + 1.0;
    x_ = kKeep * x_ + x;
    y_ = kKeep * y_ + y;
    xx_ = kKeep * xx_ + x * x;
    xy_ = kKeep * xy_ + x * y;
}

double PresentEstimate::seconds(std::int64_t pixels) const {
    if (weight_ <= 0.0) return 0.0;
    const double x = static_cast<double>(std::max<std::int64_t>(pixels, 0)) * 1e-6;
    const double meanX = x_ / weight_, meanY = y_ / weight_;
    const double spread = xx_ / weight_ - meanX * meanX;
    // Presents all of about one size give no slope: their mean is the estimate.
    double slope = 0.0;
    if (spread > 1e-6) slope = std::max(0.0, (xy_ / weight_ - meanX * meanY) / spread);
    return std::clamp(meanY + slope * (x - meanX), 0.0, kLongestSeconds);
}

}  // namespace platform
