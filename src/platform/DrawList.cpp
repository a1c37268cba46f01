/*
 * Records one frame's drawing as a list of commands and replays it into a rasteriser. Recording
 * appends to shared vertex and index arrays, and a triangle command remembers offsets into them
 * rather than pointers, because the arrays may move as they grow. Playback is const and leaves the
 * list as it was, so several bands can replay it at the same time provided nothing is recorded or
 * cleared meanwhile.
 */
#include "platform/DrawList.h"

#include <algorithm>
#include <cstdint>

namespace platform {

void DrawList::clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void DrawList::fill(Color color) {
    Command c{Kind::Fill, color};
    commands_.push_back(c);
}

void DrawList::triangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    // Leftover indices that make no whole triangle are dropped: 7 indices draw 2 triangles from
    // the first 6.
    const std::size_t count = indices.size() - indices.size() % 3;
    if (vertices.empty() || count == 0) return;
    for (int i : indices.first(count))  // as Rasterizer::drawTriangles: a bad index draws none of the batch
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return;
    Command c{Kind::Triangles, {}};
    c.first = vertices_.size();
    c.count = vertices.size();
    c.firstIndex = indices_.size();
    c.indexCount = count;
    // Converted here once, not in every band, in one pass the compiler can keep tight: this runs on the
    // game thread while the drawing threads wait.
    vertices_.resize(c.first + c.count);
    Rasterizer::FixedVertex* fixed = vertices_.data() + c.first;
    Rasterizer::toFixed(vertices, fixed);
    // Starts inverted, so top stays greater than bottom when no vertex is valid; the batch is then
    // taken back out of the vertex array.
    std::int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (std::size_t i = 0; i < c.count; ++i) {
        if (!fixed[i].valid) continue;
        top = std::min<std::int64_t>(top, fixed[i].y);
        bottom = std::max<std::int64_t>(bottom, fixed[i].y);
    }
    if (top > bottom) {
        vertices_.resize(c.first);
        return;
    }
    constexpr std::int64_t kOne = Rasterizer::kSubpixel;
    // Division truncates toward zero, so one row of margin is added on each side: half a pixel
    // above row 0 divides to 0 and becomes row -1. Clamping keeps far-off coordinates within int.
    c.rowFirst = static_cast<int>(std::clamp<std::int64_t>(top / kOne - 1, INT32_MIN / 2, INT32_MAX / 2));
    c.rowLast = static_cast<int>(std::clamp<std::int64_t>(bottom / kOne + 1, INT32_MIN / 2, INT32_MAX / 2));
    // Indices stay relative to their own batch; play() hands over a vertex span that starts at
    // c.first.
    indices_.insert(indices_.end(), indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(count));
    commands_.push_back(c);
}

void DrawList::coverage(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int width, int height, int destX,
                        int destY, int destWidth, int destHeight, Color color) {
    if (!bytes || width <= 0 || height <= 0 || destWidth <= 0 || destHeight <= 0 || color.a == 0 ||
        bytes->size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    Command c{Kind::Coverage, color};
    c.width = width;
    c.height = height;
    c.x = destX;
    c.y = destY;
    c.destWidth = destWidth;
    c.destHeight = destHeight;
    c.coverage = std::move(bytes);
    commands_.push_back(std::move(c));
}

void DrawList::copy(const std::uint32_t* source, std::ptrdiff_t sourcePitch) {
    if (!source) return;
    Command c{Kind::Copy, {}};
    c.source = source;
    c.sourcePitch = sourcePitch;
    commands_.push_back(c);
}

void DrawList::play(Rasterizer& raster) const {
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Kind::Fill:
                raster.clear(c.color);
                break;
            case Kind::Triangles:
                // A band whose rows miss the batch skips it: rows 10 to 20 draw nothing in a band
                // of rows 32 to 63.
                if (c.rowLast < raster.firstRow() || c.rowFirst > raster.lastRow()) break;
                raster.drawFixedTriangles(std::span<const Rasterizer::FixedVertex>(vertices_).subspan(c.first, c.count),
                                          std::span<const int>(indices_).subspan(c.firstIndex, c.indexCount));
                break;
            case Kind::Coverage:
                raster.blendCoverage({c.coverage->data(), c.width, c.height, c.width, 1}, c.x, c.y,
                                     c.destWidth, c.destHeight, c.color);
                break;
            case Kind::Copy:
                raster.copyRows(c.source, c.sourcePitch);
                break;
        }
    }
}

}  // namespace platform
