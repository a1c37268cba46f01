/*
 * Checks a seeded generator through its int and float ranges: one seed repeats one sequence,
 * integer ranges leave out their upper bound, and float ranges include both bounds. Each test
 * makes its own generators from fixed seeds, so its draws repeat from run to run. The tests of
 * reach and evenness draw many values and judge their extremes or their counts.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

using platform::Random;

TEST(Random, SameSeedGivesTheSameSequence) {
    // Takes the generator by reference, so it moves on by 100 draws and a second call continues
    // the sequence unless the seed is set again.
    auto draw = [](Random& r) {
        std::vector<float> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(static_cast<float>(r.range(0, 1000)));
            v.push_back(r.range(-2.0f, 2.0f));
        }
        return v;
    };
    Random a(1234), b(1234), other(1235);
    const std::vector<float> first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(other));
    a.setSeed(1234);
    EXPECT_EQ(first, draw(a)) << "setSeed starts the sequence again";
}

TEST(Random, IntegerRangeExcludesItsUpperBoundAndReachesBothEnds) {
    struct Case {
        int min, maxExclusive;
    };
    const Case cases[] = {{1, 5}, {0, 4}, {2, 4}, {-3, 2}, {0, 1}};
    Random random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE("range(" + std::to_string(c.min) + ", " + std::to_string(c.maxExclusive) + ")");
        constexpr int kDraws = 20000;
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i) ++seen[random.range(c.min, c.maxExclusive)];
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.maxExclusive - c.min));
        EXPECT_EQ(seen.begin()->first, c.min);
        EXPECT_EQ(seen.rbegin()->first, c.maxExclusive - 1);
        // For {1, 5} this is 20000 / 4 = 5000 draws per value, give or take 500.
        const double fair = static_cast<double>(kDraws) / static_cast<double>(seen.size());
        for (const auto& [value, count] : seen) EXPECT_NEAR(count, fair, fair * 0.1) << value;
    }
}

TEST(Random, EmptyOrReversedIntegerRangeGivesItsLowerBound) {
    Random random(3);
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(7, 3), 7);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, too large for an int, so a plain int subtraction of
        // the bounds would overflow.
        const int v = random.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeStaysWithinAndReachesBothBoundsExactly) {
    struct Case {
        float a, b;
    };
    // Ranges whose end would round just below or above b if computed as a + (b - a) * 1.
    const Case cases[] = {{0.3f, 1.6f}, {-0.3f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " to " + std::to_string(c.b));
        Random random(42);
        // Each starts at the opposite bound, so draws can only move it outwards. The loop stops
        // once both bounds have turned up; its limit is about 3.6 times 2^24 draws.
        float lowest = c.b, highest = c.a;
        // One draw in 2^24 is an exact bound.
        for (long i = 0; i < 60'000'000 && !(lowest == c.a && highest == c.b); ++i) {
            const float v = random.range(c.a, c.b);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_EQ(lowest, c.a);
        EXPECT_EQ(highest, c.b);
    }
}

TEST(Random, FloatRangeWithBoundsSwappedStaysBetweenThem) {
    Random random(5);
    float lowest = 10.0f, highest = -10.0f;
    for (int i = 0; i < 10000; ++i) {
        const float v = random.range(4.0f, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, 1.0f);
    EXPECT_LE(highest, 4.0f);
    EXPECT_LT(lowest, 1.1f);
    EXPECT_GT(highest, 3.9f);
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
}
