// The web build's floating-point text conversion (platform/web/compat/FloatChars.h) against the standard
// library's, which the desktop build uses: the same text out and the same values and stops in.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/web/compat/FloatChars.h"

namespace {

// Without a format or precision, to_chars writes the shortest text that reads back as the same
// value. It adds no terminating zero, so the string is cut at the returned pointer.
template <typename T>
std::string standardText(T value) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}
template <typename T>
std::string fallbackText(T value) {
    char buffer[64];
    auto r = platform::floatchars::toChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buffer, r.ptr);
}

TEST(FloatChars, WritesTheSameShortestTextAsTheStandardLibrary) {
    // Covers both zeros, the largest and the smallest values, and close neighbours such as 0.2f
    // and 0.20000003f, which a fixed number of digits could either blur together or write too
    // long.
    const float floats[] = {0.0f,        -0.0f,       1.0f,        -1.0f,         0.1f,      0.2f,
                            0.20000003f, 1.0f / 3.0f, 12.0f,       100000.0f,     123456.0f, 1234567.0f,
                            1e7f,        1.5e-5f,     0.001f,      3.4028235e38f, 1e-45f,    1.17549435e-38f,
                            960.5f,      -2.75f,      16777216.0f, 1e20f};
    for (float f : floats) EXPECT_EQ(fallbackText(f), standardText(f)) << f;
    const double doubles[] = {0.1, 1.0 / 3.0, 1e300, 5e-324, 123456789.0, 0.30000000000000004, 2.5e-7};
    for (double d : doubles) EXPECT_EQ(fallbackText(d), standardText(d)) << d;
    EXPECT_EQ(fallbackText(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(fallbackText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(fallbackText(std::numeric_limits<float>::quiet_NaN()), "nan");
    // "0.125" needs five characters and only three fit, so the call must report the lack of room
    // rather than write past the end.
    char tiny[3];
    EXPECT_EQ(platform::floatchars::toChars(tiny, tiny + sizeof tiny, 0.125f).ec, std::errc::value_too_large);
}

TEST(FloatChars, ReadsWhatTheStandardLibraryReadsAndStopsWhereItStops) {
    // Many of these stop early or fail. "12abc" stops after 12, "1e" before the e and "0x1A" after
    // the 0; a leading plus or space is refused, and "1e400" is out of range.
    const char* texts[] = {"0",  "-0",  "1.5",    "-2.75e3", "1e-5",      ".5",    "5.",    "12abc",
                           "1e", "1e+", "3.4e38", "inf",     "-infinity", "nan",   "0x1A",  "+1",
                           " 1", "",    "-",      ".",       "e5",        "1e400", "1e-400"};
    for (const std::string text : texts) {
        double standard = -7.0, fallback = -7.0;
        auto s = std::from_chars(text.data(), text.data() + text.size(), standard);
        auto f = platform::floatchars::fromChars(text.data(), text.data() + text.size(), fallback);
        EXPECT_EQ(f.ec, s.ec) << '"' << text << '"';
        EXPECT_EQ(f.ptr - text.data(), s.ptr - text.data()) << '"' << text << '"';
        // Values are compared only after a successful read, and NaN is left out because it never
        // equals itself.
        if (s.ec == std::errc() && !std::isnan(standard)) {
            EXPECT_EQ(fallback, standard) << '"' << text << '"';
        }
        // Read again as float, since its range and rounding differ from those of double.
        float standardFloat = -7.0f, fallbackFloat = -7.0f;
        auto sf = std::from_chars(text.data(), text.data() + text.size(), standardFloat);
        auto ff = platform::floatchars::fromChars(text.data(), text.data() + text.size(), fallbackFloat);
        EXPECT_EQ(ff.ec, sf.ec) << "float \"" << text << '"';
        if (sf.ec == std::errc() && !std::isnan(standardFloat)) {
            EXPECT_EQ(fallbackFloat, standardFloat) << text;
        }
    }
}

}  // namespace
