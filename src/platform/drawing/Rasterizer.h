#pragma once
// Software rasterisation into a 32-bit XRGB pixel buffer (0xXXRRGGBB per pixel; the unused byte is written
// as 0xFF). Triangles cover the pixels whose centres lie inside them, decided exactly in 1/256-pixel fixed
// point with a top-left rule for centres on an edge, so triangles sharing an edge cover each pixel along it
// exactly once: a translucent fan or strip shows no seam. Colours blend "source over"; opaque ones are
// plain stores, and a triangle of one colour fills whole spans at a time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/drawing/Canvas.h"
#include "platform/drawing/Math.h"

namespace platform {

/// Read-only 8-bit coverage (0 = none, 255 = full): the value at (x, y) is data[y * rowBytes + x * stepBytes],
/// so the alpha byte of a 32-bit image can be read in place.
struct CoverageView {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t rowBytes = 0;
    int stepBytes = 1;
};

class Rasterizer {
public:
    /// Sub-pixel steps per pixel of vertex positions.
    static constexpr int kSubpixel = 256;
    /// A triangle with a vertex farther than this from the origin on either axis (pixels), or not finite,
    /// is not drawn.
    static constexpr float kMaxCoordinate = 2097152.0f;

    Rasterizer() = default;
    /// Draws into `pixels`: `width`×`height` pixels, rows `pitch` pixels apart (pitch ≥ width). The buffer is
    /// borrowed; a null buffer or a bad size draws nothing.
    Rasterizer(std::uint32_t* pixels, int width, int height, int pitch) { setTarget(pixels, width, height, pitch); }
    /// Points the rasteriser at another buffer (same rules as the constructor).
    void setTarget(std::uint32_t* pixels, int width, int height, int pitch);

    int width() const { return width_; }
    int height() const { return height_; }

    /// Limits every drawing call to rows `first`..`last` (inclusive; clamped to the buffer) until the next
    /// setRows or setTarget. What lands in those rows is exactly what drawing the whole buffer puts there,
    /// so the rows of one frame can be drawn in bands on several threads, each with its own rasteriser.
    void setRows(int first, int last);
    int firstRow() const { return rowFirst_; }
    int lastRow() const { return rowLast_; }
    /// Limits every drawing call to columns `first`..`last` likewise (clamped; pixels beside them are left as
    /// they are) until the next setColumns or setTarget: with setRows, a clip rectangle.
    void setColumns(int first, int last);
    int firstColumn() const { return columnFirst_; }
    int lastColumn() const { return columnLast_; }

    /// A vertex in the rasteriser's fixed point: made once, drawn by any number of bands.
    struct FixedVertex {
        std::int32_t x = 0, y = 0;  // 1/kSubpixel pixels (kMaxCoordinate · kSubpixel fits)
        Color color;
        bool valid = false;
    };
    static FixedVertex toFixed(const Vertex& v);
    /// toFixed of each of `vertices`, into as many at `out`.
    static void toFixed(std::span<const Vertex> vertices, FixedVertex* out);
    /// drawTriangles on converted vertices; `indices` must be whole threes, each within `vertices`.
    void drawFixedTriangles(std::span<const FixedVertex> vertices, std::span<const int> indices);

    /// Sets every pixel to `color` (its alpha is ignored).
    void clear(Color color);
    /// Triangles in pixels (origin top-left, y down), either winding; `indices` come in threes and a trailing
    /// partial triangle is ignored. An index outside `vertices` draws none of the batch.
    void drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices);
    void drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    /// Blends `color` through `coverage` stretched (nearest sample) over the `destWidth`×`destHeight` box whose
    /// top-left pixel is (destX, destY); the pixel's alpha is coverage × color.a. Clipped to the buffer.
    void blendCoverage(const CoverageView& coverage, int destX, int destY, int destWidth, int destHeight, Color color);

    /// Copies `source` over the buffer: its rows are `sourcePitch` pixels apart and it holds at least
    /// width() × height() pixels from `source` on.
    void copyRows(const std::uint32_t* source, std::ptrdiff_t sourcePitch);

    /// The pixel at (x, y) with alpha 255; transparent black outside the buffer.
    Color pixel(int x, int y) const;
    /// `color` as the buffer stores it (alpha dropped).
    static std::uint32_t pack(Color color);

private:
    void rasterize(const FixedVertex& a, const FixedVertex& b, const FixedVertex& c);

    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    int rowFirst_ = 0;  // the rows drawn into (setRows)
    int rowLast_ = -1;
    int columnFirst_ = 0;  // the columns drawn into (setColumns)
    int columnLast_ = -1;
    std::vector<FixedVertex> scratch_;
    std::vector<std::ptrdiff_t> columns_;  // coverage byte offset of each destination column (blendCoverage)
};

}  // namespace platform
