// Where the game draws in a window, and where a new window goes on the screen.

#include <gtest/gtest.h>

#include "platform/drawing/Viewport.h"

namespace {

using platform::Viewport;

TEST(ViewportTest, AWindowTallerThanFourToThreeDrawsInABandAcrossItsMiddle) {
    struct Case {
        int width, height;
        Viewport band;
    };
    const Case cases[] = {
        {2340, 1080, {0, 0, 2340, 1080}},   // a phone, sideways: all of it
        {640, 480, {0, 0, 640, 480}},       // 4:3 exactly
        {1080, 1920, {0, 555, 1080, 810}},  // portrait: a 4:3 band
        {1000, 1000, {0, 125, 1000, 750}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::letterbox(c.width, c.height), c.band) << c.width << "x" << c.height;
}

TEST(ViewportTest, ANewWindowKeepsTheSizeAskedForAndItsCornerOnTheScreen) {
    struct Case {
        int width, height;
        Viewport usable;
        Viewport placed;
    };
    const Case cases[] = {
        // clang-format off
        {1280, 720, {0, 0, 1920, 1080}, {320, 180, 1280, 720}},   // centred
        {1080, 1920, {0, 0, 1920, 1080}, {420, 0, 1080, 1920}},   // portrait, taller than the screen: top on it
        {2340, 1080, {0, 0, 1920, 1080}, {0, 0, 2340, 1080}},     // wider than the screen: left edge on it
        {800, 600, {1920, 40, 1280, 984}, {2160, 232, 800, 600}}, // a second screen under a top bar
        // clang-format on
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::placeWindow(c.width, c.height, c.usable), c.placed) << c.width << "x" << c.height;
}

}  // namespace
