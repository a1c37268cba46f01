#pragma once
// A frame's drawing for the software rasteriser, recorded so it can be played back later, in bands of rows
// on several threads (each band plays the whole list into its own rows; see Rasterizer::setRows).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Rasterizer.h"

namespace platform {

class DrawList {
public:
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

private:
    enum class Kind { Fill, Triangles, Coverage, Copy };
    struct Command {
        Kind kind;
        Color color;
        std::size_t first = 0, count = 0;         // vertices
        std::size_t firstIndex = 0, indexCount = 0;
        int x = 0, y = 0, width = 0, height = 0;  // coverage: its size; then the destination box below
        int destWidth = 0, destHeight = 0;
        int rowFirst = 0, rowLast = -1;           // triangles: the rows they can touch
        const std::uint32_t* source = nullptr;
        std::ptrdiff_t sourcePitch = 0;
        std::shared_ptr<const std::vector<std::uint8_t>> coverage = {};
    };
    std::vector<Command> commands_;
    std::vector<Rasterizer::FixedVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform
