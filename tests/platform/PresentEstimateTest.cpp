// How long a present is expected to take, learnt from the last ones: the frame loop starts a present that
// much before the frame is due.

#include <gtest/gtest.h>

#include "platform/desktop/PresentEstimate.h"

namespace {

using platform::PresentEstimate;

constexpr std::int64_t kWhole = 1280 * 720;
constexpr std::int64_t kBox = 250 * 120;

TEST(PresentEstimateTest, NothingLearntExpectsNothing) { EXPECT_EQ(PresentEstimate{}.seconds(kWhole), 0.0); }

TEST(PresentEstimateTest, WholeWindowsAndSmallBoxesEachGetTheirOwnTime) {
    // Whole frames (the camera moved) and small boxes (a button breathing) in turn: 0.2 ms to reach the
    // display server, plus about 0.8 ms for a whole window's pixels.
    PresentEstimate estimate;
    const auto took = [](std::int64_t pixels) { return 0.0002 + 0.0008 * static_cast<double>(pixels) / kWhole; };
    for (int i = 0; i < 200; ++i) {
        const std::int64_t pixels = i % 3 == 0 ? kBox : kWhole;
        estimate.add(pixels, took(pixels));
    }
    EXPECT_NEAR(estimate.seconds(kWhole), took(kWhole), 2e-6);
    EXPECT_NEAR(estimate.seconds(kBox), took(kBox), 2e-6);
    EXPECT_NEAR(estimate.seconds(0), 0.0002, 2e-6);
}

TEST(PresentEstimateTest, FollowsTheLatestPresentsAndIgnoresStalls) {
    PresentEstimate estimate;
    for (int i = 0; i < 200; ++i) estimate.add(kWhole, 0.001);
    // One present stuck behind the display server for half a second moves the estimate by a little.
    estimate.add(kWhole, 0.5);
    EXPECT_LT(estimate.seconds(kWhole), 0.0012);
    EXPECT_LE(estimate.seconds(kWhole), PresentEstimate::kLongestSeconds);
    // The machine gets busier: presents take twice as long, and the estimate follows within a second.
    for (int i = 0; i < 60; ++i) estimate.add(kWhole, 0.002);
    EXPECT_NEAR(estimate.seconds(kWhole), 0.002, 0.0002);
}

TEST(PresentEstimateTest, OneSizeOnlyGivesItsMeanAndNoSlope) {
    PresentEstimate estimate;
    for (int i = 0; i < 100; ++i) estimate.add(kWhole, i % 2 ? 0.0008 : 0.0012);
    EXPECT_NEAR(estimate.seconds(kWhole), 0.001, 2e-5);
    // A size never seen is not extrapolated from noise.
    EXPECT_NEAR(estimate.seconds(kBox), 0.001, 2e-5);
}

}  // namespace
