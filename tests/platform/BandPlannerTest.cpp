// Cutting a frame's rows into bands of about equal drawing time.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/BandPlanner.h"

using platform::BandPlanner;

namespace {

// The bands cover rows 0..height−1 in order, each row once, no band empty.
void expectEveryRowOnce(const std::vector<BandPlanner::Band>& bands, int height) {
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands.front().first, 0);
    EXPECT_EQ(bands.back().last, height - 1);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_LE(bands[i].first, bands[i].last) << "band " << i;
        if (i > 0) {
            EXPECT_EQ(bands[i].first, bands[i - 1].last + 1) << "band " << i;
        }
    }
}

// A frame whose rows cost `rowCost(y)` each: what each band of `bands` takes.
std::vector<double> timeBands(const std::vector<BandPlanner::Band>& bands, const std::function<double(int)>& rowCost) {
    std::vector<double> seconds;
    for (const BandPlanner::Band& b : bands) {
        double s = 0.0;
        for (int y = b.first; y <= b.last; ++y) s += rowCost(y);
        seconds.push_back(s);
    }
    return seconds;
}

}  // namespace

TEST(BandPlannerTest, BandsCoverEveryRowOnceWhateverWasLearnt) {
    struct Case {
        int height, bands;
    };
    for (const Case c : {Case{1, 8}, Case{5, 8}, Case{301, 8}, Case{720, 8}, Case{1080, 3}}) {
        SCOPED_TRACE(std::to_string(c.height) + " rows in " + std::to_string(c.bands));
        BandPlanner planner;
        std::vector<BandPlanner::Band> bands;
        planner.plan(c.height, c.bands, bands);
        expectEveryRowOnce(bands, c.height);
        EXPECT_EQ(static_cast<int>(bands.size()), std::min(c.height, c.bands));
        // Costs piled on the last rows and on the first: the cuts move, every row still drawn once.
        for (int top : {0, 1}) {
            for (int round = 0; round < 6; ++round) {
                const auto seconds =
                    timeBands(bands, [&](int y) { return (top ? y < 2 : y >= c.height - 2) ? 1.0 : 1e-6; });
                planner.learn(c.height, bands, seconds);
                planner.plan(c.height, c.bands, bands);
                expectEveryRowOnce(bands, c.height);
                EXPECT_EQ(static_cast<int>(bands.size()), std::min(c.height, c.bands));
            }
        }
    }
}

TEST(BandPlannerTest, CutsSettleWhereTheBandsTakeAboutTheSameTime) {
    // A street scene: sky and HUD cheap, the fighters' rows twenty times dearer.
    const int height = 720;
    auto rowCost = [](int y) { return (y >= 400 && y < 560) ? 20.0 : 1.0; };
    BandPlanner planner;
    std::vector<BandPlanner::Band> bands;
    planner.plan(height, 8, bands);
    auto spread = [&] {
        const auto seconds = timeBands(bands, rowCost);
        return *std::max_element(seconds.begin(), seconds.end()) / *std::min_element(seconds.begin(), seconds.end());
    };
    const double even = spread();
    EXPECT_GT(even, 10.0) << "equal bands are far apart in time";
    for (int frame = 0; frame < 12; ++frame) {
        planner.learn(height, bands, timeBands(bands, rowCost));
        planner.plan(height, 8, bands);
    }
    EXPECT_LT(spread(), 1.5);

    // The fighters walk up the screen: the cuts follow.
    auto moved = [](int y) { return (y >= 100 && y < 260) ? 20.0 : 1.0; };
    for (int frame = 0; frame < 12; ++frame) {
        planner.learn(height, bands, timeBands(bands, moved));
        planner.plan(height, 8, bands);
    }
    const auto seconds = timeBands(bands, moved);
    EXPECT_LT(*std::max_element(seconds.begin(), seconds.end()) / *std::min_element(seconds.begin(), seconds.end()),
              1.5);

    // Another height starts even again.
    planner.plan(480, 8, bands);
    for (std::size_t i = 0; i < bands.size(); ++i) EXPECT_EQ(bands[i].last - bands[i].first + 1, 60);
}
