#include "platform/drawing/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

using i64 = std::int64_t;
using u32 = std::uint32_t;

constexpr i64 kOne = Rasterizer::kSubpixel;
constexpr i64 kHalf = kOne / 2;
constexpr u32 kOpaque = 0xFF000000u;

// a / b rounded down, for b > 0. A 64-bit division is slow and every triangle needs several: where both
// numbers are exact as doubles, the double quotient is within one of the answer and is corrected exactly.
// The quotient is truncated rather than floored (std::floor can be a library call); truncation is within
// one of the floor too, and the same correction makes it exact.
[[gnu::always_inline]] inline i64 floorDiv(i64 a, i64 b) {
    constexpr i64 kExact = i64{1} << 52;
    if (a > -kExact && a < kExact && b < kExact) [[likely]] {
        i64 q = static_cast<i64>(static_cast<double>(a) / static_cast<double>(b));
        const i64 r = a - q * b;
        if (r < 0) --q;
        else if (r >= b) ++q;
        return q;
    }
    const i64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The first pixel whose centre is at or after `v`, and the last whose centre is at or before it (fixed point,
// either axis).
i64 firstCentreFrom(i64 v) { return (v - kHalf + kOne - 1) >> 8; }
i64 lastCentreTo(i64 v) { return (v - kHalf) >> 8; }
static_assert(kOne == 256, "the shifts above divide by kOne");
static_assert(static_cast<double>(Rasterizer::kMaxCoordinate) * kOne < 2147483648.0 / 2.0,
              "a fixed-point vertex fits 32 bits, and so does the difference of two");

// std::llround without the library call: to nearest, halves away from zero (|v| well below 2^52).
// Without a branch: which way a vertex rounds is a coin toss the processor cannot predict.
i64 roundHalfAway(double v) {
    const i64 t = static_cast<i64>(v);  // towards zero
    const double rest = v - static_cast<double>(t);
    return t + static_cast<i64>(rest >= 0.5) - static_cast<i64>(rest <= -0.5);
}

i64 min3(i64 a, i64 b, i64 c) { return std::min(a, std::min(b, c)); }
i64 max3(i64 a, i64 b, i64 c) { return std::max(a, std::max(b, c)); }

// "Source over": out = round((src·a + dst·(255 − a)) / 255) on each channel. Red shares a multiply with blue
// and green with the unused byte (kept at 255); `rbTerm` and `xgTerm` are those source pairs times a, plus
// 0x80 in each lane, which with the (v + v/256) / 256 step makes the division by 255 exact after rounding.
u32 blendLanes(u32 dst, u32 inv, u32 rbTerm, u32 xgTerm) {
    u32 rb = (dst & 0x00FF00FFu) * inv + rbTerm;
    u32 xg = ((dst >> 8) & 0x00FF00FFu) * inv + xgTerm;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    xg = (xg + ((xg >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | xg;
}

u32 packRgb(u32 r, u32 g, u32 b) { return kOpaque | r << 16 | g << 8 | b; }

u32 redBlue(Color c) { return (u32{c.r} << 16) | c.b; }
u32 unusedGreen(Color c) { return (u32{255} << 16) | c.g; }

// Source over of one colour.
class Blend {
public:
    explicit Blend(Color c)
        : inv_(255u - c.a), rb_(redBlue(c) * c.a + 0x00800080u), xg_(unusedGreen(c) * c.a + 0x00800080u) {}
    u32 operator()(u32 dst) const { return blendLanes(dst, inv_, rb_, xg_); }

private:
    u32 inv_, rb_, xg_;
};

#if defined(__GNUC__) || defined(__clang__)
// Four pixels at a time with the compiler's vector types (SSE2 or NEON): most of a frame's time goes to
// long runs of one colour.
using Pixels4 = u32 __attribute__((vector_size(16)));
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Words16 = std::uint16_t __attribute__((vector_size(32)));

// The same bits seen as another type of the same size (pixels as bytes and back).
template <class To, class From>
To bitsOf(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Most runs are a few pixels (the thin triangles of a fan), so short ones take few branches: runs may be
// stored over twice where they overlap.
[[gnu::always_inline]] inline void fillRun(u32* p, int n, u32 value) {
    if (n < 4) {  // n is 1, 2 or 3
        p[0] = value;
        p[n >> 1] = value;
        p[n - 1] = value;
        return;
    }
    const Pixels4 v = {value, value, value, value};
    for (int i = 0; i < n - 4; i += 4) std::memcpy(p + i, &v, sizeof v);
    std::memcpy(p + n - 4, &v, sizeof v);
}

// Source over of one colour on runs of pixels: Blend's arithmetic with one 16-bit lane per channel, four
// pixels at a time.
class BlendRun {
public:
    explicit BlendRun(Color c) : scalar_(c), inv_(static_cast<std::uint16_t>(255 - c.a)) {
        const u32 packed = Rasterizer::pack(c);
        const Pixels4 source = {packed, packed, packed, packed};
        add_ = __builtin_convertvector(bitsOf<Bytes16>(source), Words16) * static_cast<std::uint16_t>(c.a) + 128;
    }
    void operator()(u32* p, int n) const {
        if (n < 4) {
            for (int i = 0; i < n; ++i) p[i] = scalar_(p[i]);
            return;
        }
        int i = 0;
        for (; i + 4 <= n; i += 4) store(p + i, blend(load(p + i)));
        if (i == n) return;
        // The last one to three pixels: blend the four that end the run, keeping those already done.
        const Pixels4 before = load(p + n - 4), after = blend(before);
        const Pixels4 lane = {0, 1, 2, 3};
        const Pixels4 fresh = bitsOf<Pixels4>(lane >= static_cast<u32>(4 - (n - i)));
        store(p + n - 4, (after & fresh) | (before & ~fresh));
    }

private:
    static Pixels4 load(const u32* p) {
        Pixels4 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(u32* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }
    Pixels4 blend(Pixels4 dst) const {
        Words16 v = __builtin_convertvector(bitsOf<Bytes16>(dst), Words16) * inv_ + add_;
        v = (v + (v >> 8)) >> 8;
        return bitsOf<Pixels4>(__builtin_convertvector(v, Bytes16));
    }
    Blend scalar_;
    std::uint16_t inv_;
    Words16 add_;
};
#else
void fillRun(u32* p, int n, u32 value) { std::fill(p, p + n, value); }
class BlendRun {
public:
    explicit BlendRun(Color c) : scalar_(c) {}
    void operator()(u32* p, int n) const {
        for (int i = 0; i < n; ++i) p[i] = scalar_(p[i]);
    }

private:
    Blend scalar_;
};
#endif

// Pixels x0..x1 (inclusive) of a row in one colour.
void paintSpan(u32* row, int x0, int x1, Color c) {
    if (c.a == 255) fillRun(row + x0, x1 - x0 + 1, Rasterizer::pack(c));
    else if (c.a != 0) BlendRun{c}(row + x0, x1 - x0 + 1);
}

std::uint8_t channel(i64 fixed16) {
    const i64 v = fixed16 >> 16;
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// One edge's limit on the columns of each row, walked down the rows exactly: q is floor(k / m) of the edge
// function k at the row's centre of column 0; it moves by whole steps and carries the remainder.
// Left uninitialised until set up: clearing them for every triangle costs more than a small one's fill.
struct EdgeWalk {
    i64 q, r, m, stepQ, stepR;
    void next() {  // without a branch: the carry comes and goes too irregularly to predict
        r += stepR;
        const i64 carry = r >= m ? 1 : 0;
        q += stepQ + carry;
        r -= m & -carry;
    }
};

// The rows and columns a triangle covers. Its interior is where each edge a→b has
// dx·(p.y − a.y) − dy·(p.x − a.x) > 0; a pixel centre exactly on an edge counts only for a top edge
// (horizontal, going right) or a left edge (going up), so of two triangles sharing an edge exactly one
// covers it. An edge going down bounds each row from the right (x ≤ q), one going up from the left
// (x ≥ −q), and a horizontal one limits the rows.
struct TriangleSpans {
    i64 rowFirst = 0, rowLast = -1, colFirst = 0, colLast = -1;
    EdgeWalk lower[2], upper[2];
    int lowers = 0, uppers = 0;

    i64 dx[3], dy[3], bias[3];  // set by limitRows

    // Edges given in order around a triangle of positive area, rows and columns already clipped to its
    // bounds and the buffer: narrows the rows to those the horizontal edges allow. False when none is left.
    bool limitRows(const i64 (&x)[3], const i64 (&y)[3]) {
        for (int i = 0; i < 3; ++i) {
            const int j = i == 2 ? 0 : i + 1;
            dx[i] = x[j] - x[i];
            dy[i] = y[j] - y[i];
            bias[i] = (dy[i] < 0 || (dy[i] == 0 && dx[i] > 0)) ? 0 : 1;
        }
        for (int i = 0; i < 3; ++i) {
            if (dy[i] != 0) continue;
            // k(row) = step·row + c: inside while ≥ 0.
            const i64 step = dx[i] * kOne, c = dx[i] * (kHalf - y[i]) - bias[i];
            if (step > 0) rowFirst = std::max(rowFirst, -floorDiv(c, step));
            else rowLast = std::min(rowLast, floorDiv(c, -step));
        }
        return rowFirst <= rowLast;
    }

    // The walk of the sloped edges from rowFirst on (exact, whichever row it starts at).
    void setUpEdges(const i64 (&x)[3], const i64 (&y)[3]) {
        for (int i = 0; i < 3; ++i) {
            if (dy[i] == 0) continue;
            // The edge function at the centre of column 0 of the first row, less the bias.
            const i64 k = dx[i] * (rowFirst * kOne + kHalf - y[i]) - dy[i] * (kHalf - x[i]) - bias[i];
            EdgeWalk& e = dy[i] > 0 ? upper[uppers++] : lower[lowers++];
            e.m = (dy[i] > 0 ? dy[i] : -dy[i]) * kOne;
            e.q = floorDiv(k, e.m);
            e.r = k - e.q * e.m;
            const i64 step = dx[i] * kOne;
            e.stepQ = floorDiv(step, e.m);
            e.stepR = step - e.stepQ * e.m;
        }
    }

    // Calls span(row pointer, y, first column, last column) for each row's covered run of pixels.
    template <int Lowers, int Uppers, class Span>
    void walk(std::uint32_t* pixels, i64 pitch, Span&& span) const {
        EdgeWalk l0 = lower[0], l1 = lower[Lowers - 1], u0 = upper[0], u1 = upper[Uppers - 1];
        u32* row = pixels + rowFirst * pitch;
        for (i64 y = rowFirst; y <= rowLast; ++y, row += pitch) {
            i64 lo = std::max(colFirst, -l0.q), hi = std::min(colLast, u0.q);
            if constexpr (Lowers > 1) lo = std::max(lo, -l1.q);
            if constexpr (Uppers > 1) hi = std::min(hi, u1.q);
            if (lo <= hi) span(row, y, static_cast<int>(lo), static_cast<int>(hi));
            l0.next();
            u0.next();
            if constexpr (Lowers > 1) l1.next();
            if constexpr (Uppers > 1) u1.next();
        }
    }
    template <class Span>
    void forEach(std::uint32_t* pixels, i64 pitch, Span&& span) const {
        if (lowers == 2) walk<2, 1>(pixels, pitch, span);
        else if (uppers == 2) walk<1, 2>(pixels, pitch, span);
        else walk<1, 1>(pixels, pitch, span);
    }
};

}  // namespace

void Rasterizer::setTarget(std::uint32_t* pixels, int width, int height, int pitch) {
    if (!pixels || width <= 0 || height <= 0 || pitch < width) {
        pixels_ = nullptr;
        width_ = height_ = pitch_ = 0;
        return;
    }
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    pitch_ = pitch;
    rowFirst_ = 0;
    rowLast_ = height - 1;
    columnFirst_ = 0;
    columnLast_ = width - 1;
}

void Rasterizer::setRows(int first, int last) {
    rowFirst_ = std::max(first, 0);
    rowLast_ = std::min(last, height_ - 1);
}

void Rasterizer::setColumns(int first, int last) {
    columnFirst_ = std::max(first, 0);
    columnLast_ = std::min(last, width_ - 1);
}

std::uint32_t Rasterizer::pack(Color color) { return packRgb(color.r, color.g, color.b); }

Color Rasterizer::pixel(int x, int y) const {
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const u32 v = pixels_[static_cast<std::ptrdiff_t>(y) * pitch_ + x];
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255};
}

void Rasterizer::clear(Color color) {
    if (!pixels_ || columnFirst_ > columnLast_) return;
    const u32 value = pack(color);
    for (int y = rowFirst_; y <= rowLast_; ++y)
        fillRun(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + columnFirst_, columnLast_ - columnFirst_ + 1,
                value);
}

void Rasterizer::copyRows(const std::uint32_t* source, std::ptrdiff_t sourcePitch) {
    if (!pixels_ || !source || columnFirst_ > columnLast_) return;
    for (int y = rowFirst_; y <= rowLast_; ++y)
        std::memcpy(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + columnFirst_,
                    source + y * sourcePitch + columnFirst_,
                    static_cast<std::size_t>(columnLast_ - columnFirst_ + 1) * sizeof(u32));
}

Rasterizer::FixedVertex Rasterizer::toFixed(const Vertex& v) {
    FixedVertex f;
    f.color = v.color;
    if (!(std::fabs(v.position.x) <= kMaxCoordinate) || !(std::fabs(v.position.y) <= kMaxCoordinate)) return f;
    f.x = static_cast<std::int32_t>(roundHalfAway(static_cast<double>(v.position.x) * kOne));
    f.y = static_cast<std::int32_t>(roundHalfAway(static_cast<double>(v.position.y) * kOne));
    f.valid = true;
    return f;
}

void Rasterizer::toFixed(std::span<const Vertex> vertices, FixedVertex* out) {
    for (const Vertex& v : vertices) *out++ = toFixed(v);
}

void Rasterizer::drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    rasterize(toFixed(a), toFixed(b), toFixed(c));
}

void Rasterizer::drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    const std::size_t count = indices.size() - indices.size() % 3;
    if (!pixels_ || vertices.empty() || count == 0) return;
    for (int i : indices.first(count))
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return;
    // Fans and strips share vertices between triangles: convert each once.
    scratch_.resize(vertices.size());
    toFixed(vertices, scratch_.data());
    for (std::size_t t = 0; t < count; t += 3)
        rasterize(scratch_[indices[t]], scratch_[indices[t + 1]], scratch_[indices[t + 2]]);
}

void Rasterizer::drawFixedTriangles(std::span<const FixedVertex> vertices, std::span<const int> indices) {
    if (!pixels_) return;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
        rasterize(vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]);
}

void Rasterizer::rasterize(const FixedVertex& a, const FixedVertex& b, const FixedVertex& c) {
    if (!pixels_ || !a.valid || !b.valid || !c.valid) return;
    // Off this band's rows (or the buffer's): all it costs.
    if (lastCentreTo(std::max(a.y, std::max(b.y, c.y))) < rowFirst_ ||
        firstCentreFrom(std::min(a.y, std::min(b.y, c.y))) > rowLast_ ||
        lastCentreTo(std::max(a.x, std::max(b.x, c.x))) < columnFirst_ ||
        firstCentreFrom(std::min(a.x, std::min(b.x, c.x))) > columnLast_)
        return;
    const FixedVertex* v0 = &a;
    const FixedVertex* v1 = &b;
    const FixedVertex* v2 = &c;
    i64 area = i64{v1->x - v0->x} * (v2->y - v0->y) - i64{v1->y - v0->y} * (v2->x - v0->x);
    if (area == 0) return;
    if (area < 0) {  // one winding for the edge functions; both are drawn
        std::swap(v1, v2);
        area = -area;
    }
    const bool uniform = v0->color == v1->color && v0->color == v2->color;
    if (v0->color.a == 0 && v1->color.a == 0 && v2->color.a == 0) return;

    // Columns and rows whose pixel centres can be inside, clipped to the buffer: all a triangle off it costs.
    const i64 xs[3] = {v0->x, v1->x, v2->x}, ys[3] = {v0->y, v1->y, v2->y};
    TriangleSpans spans;
    spans.colFirst = std::max<i64>(0, firstCentreFrom(min3(xs[0], xs[1], xs[2])));
    spans.colLast = std::min<i64>(width_ - 1, lastCentreTo(max3(xs[0], xs[1], xs[2])));
    spans.rowFirst = std::max<i64>(0, firstCentreFrom(min3(ys[0], ys[1], ys[2])));
    spans.rowLast = std::min<i64>(height_ - 1, lastCentreTo(max3(ys[0], ys[1], ys[2])));
    if (spans.colFirst > spans.colLast || spans.rowFirst > spans.rowLast || !spans.limitRows(xs, ys)) return;
    // Colour planes are walked from the first row and column the whole buffer would draw, so a band of rows
    // or a clip rectangle gets the very colours drawing the whole buffer gives it.
    const i64 planeRow = spans.rowFirst, planeColumn = spans.colFirst;
    spans.rowFirst = std::max<i64>(spans.rowFirst, rowFirst_);
    spans.rowLast = std::min<i64>(spans.rowLast, rowLast_);
    spans.colFirst = std::max<i64>(spans.colFirst, columnFirst_);
    spans.colLast = std::min<i64>(spans.colLast, columnLast_);
    if (spans.rowFirst > spans.rowLast || spans.colFirst > spans.colLast) return;
    spans.setUpEdges(xs, ys);
    auto forEachSpan = [&](auto&& span) { spans.forEach(pixels_, pitch_, span); };

    if (uniform) {
        const Color color = v0->color;
        if (color.a == 255) {
            const u32 value = pack(color);
            forEachSpan([&](u32* row, i64, int x0, int x1) { fillRun(row + x0, x1 - x0 + 1, value); });
        } else {
            const BlendRun blend(color);
            forEachSpan([&](u32* row, i64, int x0, int x1) { blend(row + x0, x1 - x0 + 1); });
        }
        return;
    }

    // Colours differ: each channel is a plane over the triangle, walked in 16.16 fixed point from the centre of
    // its first covered pixel: `perColumn` and `perRow` are the steps to the next pixel and the next row.
    const Color col[3] = {v0->color, v1->color, v2->color};
    const i64 ex1 = v1->x - v0->x, ey1 = v1->y - v0->y, ex2 = v2->x - v0->x, ey2 = v2->y - v0->y;
    const double ox = static_cast<double>(planeColumn * kOne + kHalf - v0->x);
    const double oy = static_cast<double>(planeRow * kOne + kHalf - v0->y);
    i64 origin[4], perColumn[4], perRow[4];
    bool flatAlongRows = true;
    for (int k = 0; k < 4; ++k) {
        auto get = [k](Color cc) -> i64 { return k == 0 ? cc.r : k == 1 ? cc.g : k == 2 ? cc.b : cc.a; };
        const i64 d1 = get(col[1]) - get(col[0]), d2 = get(col[2]) - get(col[0]);
        const i64 nx = d1 * ey2 - d2 * ey1;  // the plane's slopes times the doubled area
        const i64 ny = d2 * ex1 - d1 * ex2;
        flatAlongRows = flatAlongRows && nx == 0;
        const double gx = static_cast<double>(nx) / static_cast<double>(area) * 65536.0;
        const double gy = static_cast<double>(ny) / static_cast<double>(area) * 65536.0;
        // +0.5 in the origin rounds to nearest when the fraction is dropped.
        const double start = static_cast<double>(get(col[0])) * 65536.0 + gx * ox + gy * oy;
        origin[k] = static_cast<i64>(std::floor(start)) + 32768;
        perColumn[k] = static_cast<i64>(std::floor(gx * kOne + 0.5));
        perRow[k] = static_cast<i64>(std::floor(gy * kOne + 0.5));
    }
    auto rowStart = [&](int k, i64 y, int x0) {
        return origin[k] + (y - planeRow) * perRow[k] + (x0 - planeColumn) * perColumn[k];
    };

    if (flatAlongRows) {
        // A vertical gradient: one colour per row, filled as a span.
        forEachSpan([&](u32* row, i64 y, int x0, int x1) {
            paintSpan(row, x0, x1,
                      {channel(rowStart(0, y, x0)), channel(rowStart(1, y, x0)), channel(rowStart(2, y, x0)),
                       channel(rowStart(3, y, x0))});
        });
        return;
    }
    forEachSpan([&](u32* row, i64 y, int x0, int x1) {
        i64 r = rowStart(0, y, x0), g = rowStart(1, y, x0), b = rowStart(2, y, x0), al = rowStart(3, y, x0);
        for (int x = x0; x <= x1; ++x) {
            const u32 alpha = channel(al);
            if (alpha == 255) {
                row[x] = packRgb(channel(r), channel(g), channel(b));
            } else if (alpha != 0) {
                const Color c{channel(r), channel(g), channel(b), 255};
                row[x] = blendLanes(row[x], 255 - alpha, redBlue(c) * alpha + 0x00800080u,
                                    unusedGreen(c) * alpha + 0x00800080u);
            }
            r += perColumn[0];
            g += perColumn[1];
            b += perColumn[2];
            al += perColumn[3];
        }
    });
}

void Rasterizer::blendCoverage(const CoverageView& coverage, int destX, int destY, int destWidth, int destHeight,
                               Color color) {
    if (!pixels_ || !coverage.data || coverage.width <= 0 || coverage.height <= 0 || destWidth <= 0 ||
        destHeight <= 0 || color.a == 0)
        return;
    const i64 x0 = std::max<i64>(destX, columnFirst_), x1 = std::min<i64>(i64{destX} + destWidth, columnLast_ + 1);
    const i64 y0 = std::max<i64>(destY, rowFirst_), y1 = std::min<i64>(i64{destY} + destHeight, rowLast_ + 1);
    if (x0 >= x1 || y0 >= y1) return;
    // The coverage column nearest each destination column's centre.
    columns_.resize(static_cast<std::size_t>(x1 - x0));
    for (i64 x = x0; x < x1; ++x)
        columns_[x - x0] = (((x - destX) * 2 + 1) * coverage.width / (2 * i64{destWidth})) * coverage.stepBytes;
    const u32 rb = redBlue(color), xg = unusedGreen(color);
    const u32 solid = pack(color);
    for (i64 y = y0; y < y1; ++y) {
        const i64 sy = ((y - destY) * 2 + 1) * coverage.height / (2 * i64{destHeight});
        const std::uint8_t* source = coverage.data + sy * coverage.rowBytes;
        u32* row = pixels_ + y * pitch_ + x0;
        for (i64 i = 0; i < x1 - x0; ++i) {
            const u32 cover = source[columns_[i]];
            if (cover == 0) continue;
            u32 a = cover * color.a + 128;
            a = (a + (a >> 8)) >> 8;
            if (a == 255) {
                row[i] = solid;
                continue;
            }
            row[i] = blendLanes(row[i], 255 - a, rb * a + 0x00800080u, xg * a + 0x00800080u);
        }
    }
}

}  // namespace platform
