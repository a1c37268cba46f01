#pragma once
// Where to cut a buffer's rows into bands for the drawing threads so that the bands take about the same
// time: a frame's cost is far from even (the fighters' rows cost several times the sky's), and the slowest
// band holds the whole frame up. The planner learns each row's cost from the times earlier frames' bands
// took, so the cuts follow what is drawn where. Any cuts give the same picture; only the time changes.

#include <span>
#include <vector>

namespace platform {

class BandPlanner {
public:
    /// Rows first..last (inclusive) of one band.
    struct Band {
        int first = 0;
        int last = -1;
    };

    /// Cuts rows 0..height−1 into `bands` bands (fewer when there are not that many rows), in order, each
    /// at least one row, together every row once. Until something is learnt for this height, the bands are
    /// of equal height.
    void plan(int height, int bands, std::vector<Band>& out) const;
    /// Takes in the time (seconds) each band of `bands` (as planned for `height` rows) took to draw. Rows
    /// learn the cost per row of their band, blended with what they had learnt before, so one slow frame
    /// (the thread put aside by the system) moves the cuts only part of the way.
    void learn(int height, std::span<const Band> bands, std::span<const double> seconds);
    /// Forgets what was learnt (the next plan is even).
    void reset() { rowCost_.clear(); }

private:
    std::vector<double> rowCost_;  // seconds per row; empty, or one per row of the height learnt for
};

}  // namespace platform
