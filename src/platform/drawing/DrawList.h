#pragma once
// A frame's drawing for the software rasteriser, recorded so it can be played back later, in bands of rows
// on several threads (each band plays the whole list into its own rows; see Rasterizer::setRows).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/drawing/Canvas.h"
#include "platform/drawing/Rasterizer.h"

namespace platform {

/// A rectangle of pixels, bounds inclusive.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x0 > x1 || y0 > y1; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1); }
    /// The smallest box holding both.
    PixelBox united(const PixelBox& other) const;
    bool overlaps(const PixelBox& other) const {
        return !empty() && !other.empty() && x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
    }
};

class DrawList {
public:
    /// Boxes changedArea gives at most (nearby changes are joined).
    static constexpr std::size_t kMostBoxes = 4;

    void clear();
    bool empty() const { return commands_.empty(); }

    /// Rasterizer::clear.
    void fill(Color color);
    /// Rasterizer::drawTriangles (the vertices and indices are copied).
    void triangles(std::span<const Vertex> vertices, std::span<const int> indices);
    /// Rasterizer::blendCoverage of `width`×`height` bytes of coverage, `width` a row (held until clear).
    void coverage(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int width, int height, int destX, int destY,
                  int destWidth, int destHeight, Color color);
    /// Rasterizer::copyRows from a buffer that must stay unchanged until the list is played.
    void copy(const std::uint32_t* source, std::ptrdiff_t sourcePitch);

    /// Draws everything recorded, in order, into the rows `raster` is limited to.
    void play(Rasterizer& raster) const;

    /// Where this list, played over what `previous` drew into a `width`×`height` buffer, puts other pixels
    /// than `previous` put there: the boxes (at most kMostBoxes, none when both draw alike) hold every
    /// pixel that a command differing between the two touches, in either list, with a pixel to spare.
    /// Everything else is drawn by the same commands in the same order and is left as it is. False when
    /// the lists differ in shape (other commands, another order) or in a fill or copy: then all of it.
    /// A copy's source is taken as unchanged when it is the same buffer: the caller knows when it is not.
    bool changedArea(const DrawList& previous, int width, int height, std::vector<PixelBox>& boxes) const;

private:
    enum class Kind { Fill, Triangles, Coverage, Copy };
    struct Command {
        Kind kind;
        Color color;
        std::size_t first = 0, count = 0;  // vertices
        std::size_t firstIndex = 0, indexCount = 0;
        int x = 0, y = 0, width = 0, height = 0;  // coverage: its size; then the destination box below
        int destWidth = 0, destHeight = 0;
        int rowFirst = 0, rowLast = -1;  // triangles: the rows and columns they can touch
        int columnFirst = 0, columnLast = -1;
        const std::uint32_t* source = nullptr;
        std::ptrdiff_t sourcePitch = 0;
        std::shared_ptr<const std::vector<std::uint8_t>> coverage = {};
    };
    std::vector<Command> commands_;
    std::vector<Rasterizer::FixedVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform
