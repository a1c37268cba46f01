#include "platform/drawing/BandPlanner.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {
// The share of a row's cost a new measurement replaces.
constexpr double kLearnRate = 0.5;
// No row is taken to cost nothing, or the cuts could pile every cheap row into one band.
constexpr double kLeastRowCost = 1e-9;
}  // namespace

void BandPlanner::plan(int height, int bands, std::vector<Band>& out) const {
    out.clear();
    if (height <= 0) return;
    bands = std::clamp(bands, 1, height);
    if (rowCost_.size() != static_cast<std::size_t>(height)) {
        for (int i = 0; i < bands; ++i) out.push_back({height * i / bands, height * (i + 1) / bands - 1});
        return;
    }
    double total = 0.0;
    for (double c : rowCost_) total += c;
    int row = 0;
    double before = 0.0;  // the cost of rows 0..row−1
    for (int i = 0; i < bands; ++i) {
        const int first = row;
        // Leave at least a row for each band still to come.
        const int lastAllowed = height - (bands - i);
        const double goal = total * static_cast<double>(i + 1) / static_cast<double>(bands);
        before += rowCost_[static_cast<std::size_t>(row++)];
        while (row <= lastAllowed && before + rowCost_[static_cast<std::size_t>(row)] * 0.5 < goal)
            before += rowCost_[static_cast<std::size_t>(row++)];
        if (i == bands - 1) row = height;
        out.push_back({first, row - 1});
    }
}

void BandPlanner::learn(int height, std::span<const Band> bands, std::span<const double> seconds) {
    if (height <= 0 || bands.size() != seconds.size()) return;
    const bool fresh = rowCost_.size() != static_cast<std::size_t>(height);
    if (fresh) rowCost_.assign(static_cast<std::size_t>(height), kLeastRowCost);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const int first = std::max(bands[i].first, 0), last = std::min(bands[i].last, height - 1);
        if (first > last) continue;
        const double perRow = std::max(seconds[i] / static_cast<double>(last - first + 1), kLeastRowCost);
        for (int y = first; y <= last; ++y) {
            double& cost = rowCost_[static_cast<std::size_t>(y)];
            cost = fresh ? perRow : cost + (perRow - cost) * kLearnRate;
        }
    }
}

}  // namespace platform
