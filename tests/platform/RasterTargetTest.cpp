/*
 * Checks software drawing at two levels: the rasterizer on plain 32-bit pixel buffers, then the
 * target that puts text and shapes on an SDL surface. The rasterizer tests draw into a buffer,
 * read the pixels back and compare them with values worked out separately in floating point, by
 * geometry or by the blend formula. The clip test instead compares a clipped picture with the same
 * picture drawn whole. The surface tests need a font file and SDL_ttf, which their fixture sets
 * up, and take SDL's own software renderer as the reference for text.
 */
#include "platform/desktop/RasterTarget.h"
#include "platform/desktop/SdlRenderTarget.h"
#include "platform/drawing/Rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using platform::Color;
using platform::Rasterizer;
using platform::Vec2;
using platform::Vertex;

namespace {

// Opaque pixels are stored with 0xFF in the top byte, so no opaque colour can equal this value and
// hide a stray write.
constexpr std::uint32_t kGuard = 0x5A5A5A5Au;

// A buffer with a band of guard pixels on every side, so a write outside the drawn area shows.
class GuardedBuffer {
public:
    static constexpr int kMargin = 4;
    // The members are initialised in the order they are declared, and that order matters: pixels_
    // needs pitch_, and origin() reads both before raster_ is built. A 40×30 buffer gets a pitch
    // of 48 and 48 × 38 = 1824 pixels. The rasterizer draws through a pointer into pixels_, so the
    // vector must not be resized afterwards.
    GuardedBuffer(int width, int height, Color background = {0, 0, 0, 255})
        : width_(width),
          height_(height),
          pitch_(width + 2 * kMargin),
          pixels_(static_cast<std::size_t>(pitch_) * (height + 2 * kMargin), kGuard),
          raster_(origin(), width, height, pitch_) {
        raster_.clear(background);
    }
    Rasterizer& raster() { return raster_; }
    Color at(int x, int y) const { return raster_.pixel(x, y); }
    // Walks the whole allocation in drawing coordinates, from -kMargin on, and shifts them back to
    // an index. In a 40 pixel wide buffer the pixel just left of (0, 0) is 4 × 48 + 3 = 195, and
    // it must still hold the guard value.
    bool guardIntact() const {
        for (int y = -kMargin; y < height_ + kMargin; ++y)
            for (int x = -kMargin; x < width_ + kMargin; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
                if (!inside && pixels_[static_cast<std::size_t>(y + kMargin) * pitch_ + x + kMargin] != kGuard)
                    return false;
            }
        return true;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::uint32_t* origin() { return pixels_.data() + kMargin * pitch_ + kMargin; }
    int width_, height_, pitch_;
    std::vector<std::uint32_t> pixels_;
    Rasterizer raster_;
};

// Gives every vertex the same colour, so a test can read coverage from the pixels alone. The
// indices go through unchecked, three to a triangle, which lets the bad geometry test pass invalid
// ones.
void draw(Rasterizer& raster, const std::vector<Vec2>& points, const std::vector<int>& indices, Color color) {
    std::vector<Vertex> vertices;
    for (Vec2 p : points) vertices.push_back({p, color});
    raster.drawTriangles(vertices, indices);
}

// Signed distance of (px, py) from the line a→b, positive on the side of `inner`.
double sideOf(Vec2 a, Vec2 b, Vec2 inner, double px, double py) {
    // The cross product is the distance from the line times the edge's length, hence the division
    // by len; a and b must differ. Its sign depends on the direction of the edge, so it is flipped
    // to agree with `inner`. With a = (0, 0), b = (10, 0) and inner = (5, 5), the point (3, 2)
    // gives 20 / 10 = 2.
    auto cross = [&](double x, double y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    return (cross(inner.x, inner.y) > 0 ? 1.0 : -1.0) * cross(px, py) / len;
}

// +1 when the centre of pixel (x, y) is inside the convex polygon by more than `margin`, -1 when outside by
// more, 0 in between (vertices are rounded to 1/256 pixel, so centres that close may go either way).
int centreSide(const std::vector<Vec2>& convex, int x, int y, double margin = 0.01) {
    // The mean of the corners lies inside any convex polygon that has an area, so it can tell
    // sideOf which side of each edge is the inner one, whatever the winding.
    Vec2 mid{0, 0};
    for (Vec2 p : convex) mid = mid + p / static_cast<float>(convex.size());
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < convex.size(); ++i)
        nearest = std::min(nearest, sideOf(convex[i], convex[(i + 1) % convex.size()], mid, x + 0.5, y + 0.5));
    // The smallest signed distance decides: a centre is inside only if it is on the inner side of
    // every edge, and one negative distance puts it outside. A centre exactly on an edge gives 0,
    // which callers leave unjudged.
    return nearest > margin ? 1 : (nearest < -margin ? -1 : 0);
}

// Alpha is not compared, so {0, 0, 0, 0} and {0, 0, 0, 255} count as the same colour.
bool same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

int maxChannelDifference(Color a, Color b) {
    // The channels are promoted to int before the subtraction, so 10 - 20 is -10 and not a wrapped
    // 246.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

struct TriangleCase {
    const char* name;
    std::vector<Vec2> points;
};

TEST(RasterizerTest, TrianglesCoverExactlyThePixelsWhoseCentresAreInsideClippedToTheBuffer) {
    const std::vector<TriangleCase> cases = {
        {"generic", {{3.2f, 2.7f}, {30.6f, 5.1f}, {12.3f, 25.9f}}},
        {"other winding", {{3.2f, 2.7f}, {12.3f, 25.9f}, {30.6f, 5.1f}}},
        {"sliver", {{1.1f, 1.3f}, {38.7f, 3.9f}, {38.9f, 4.6f}}},
        {"horizontal edge on centres", {{2.5f, 4.5f}, {20.5f, 4.5f}, {10.5f, 20.5f}}},
        {"past the top and bottom", {{20.2f, -5.0f}, {20.9f, -5.0f}, {21.3f, 40.0f}}},
        {"past the left", {{-15.5f, 3.3f}, {10.2f, 12.1f}, {-3.3f, 27.7f}}},
        {"past the right", {{30.1f, 2.2f}, {55.7f, 14.8f}, {33.3f, 28.1f}}},
        {"past the top", {{5.5f, -20.3f}, {35.1f, -8.8f}, {18.4f, 10.6f}}},
        {"past the bottom", {{4.4f, 20.2f}, {36.6f, 22.5f}, {15.1f, 45.9f}}},
        {"around everything", {{-100.0f, -100.0f}, {300.0f, -90.0f}, {-90.0f, 300.0f}}},
        {"off the left", {{-20.0f, 1.0f}, {-0.6f, 5.0f}, {-10.0f, 25.0f}}},
        {"off the right", {{40.6f, 1.0f}, {60.0f, 5.0f}, {50.0f, 25.0f}}},
        {"off the top", {{1.0f, -20.0f}, {30.0f, -0.6f}, {15.0f, -9.0f}}},
        {"off the bottom", {{1.0f, 30.6f}, {30.0f, 31.0f}, {15.0f, 60.0f}}},
    };
    // Opaque white on the black background makes each pixel a yes or no answer to whether it was
    // covered.
    const Color white{255, 255, 255, 255};
    for (const TriangleCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedBuffer canvas(40, 30);
        draw(canvas.raster(), c.points, {0, 1, 2}, white);
        int wrong = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const int side = centreSide(c.points, x, y);
                // Counts errors both ways, a missing pixel inside and an extra one outside.
                // Centres on an edge are skipped: in "horizontal edge on centres" all of row 4
                // along that edge has its centres at y = 4.5. For the "off" cases every centre is
                // outside, so a single white pixel is wrong.
                if (side != 0 && same(canvas.at(x, y), white) != (side > 0)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(canvas.guardIntact());
    }
}

TEST(RasterizerTest, CoveredPixelsAddUpToTheTrianglesArea) {
    const std::vector<TriangleCase> cases = {
        {"wide", {{2.3f, 3.1f}, {61.7f, 9.4f}, {20.2f, 44.8f}}},
        {"tall", {{30.1f, 0.6f}, {41.9f, 47.3f}, {25.5f, 30.2f}}},
        {"thin", {{1.2f, 1.7f}, {62.4f, 40.3f}, {60.8f, 41.9f}}},
    };
    for (const TriangleCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedBuffer canvas(64, 48);
        draw(canvas.raster(), c.points, {0, 1, 2}, {255, 255, 255, 255});
        int count = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) count += same(canvas.at(x, y), {255, 255, 255, 255});
        const Vec2 a = c.points[0], b = c.points[1], d = c.points[2];
        // Half the cross product of two sides, made positive for either winding. The "wide"
        // triangle has an area of about 1182 and a perimeter of about 160, so its pixel count may
        // be off by sqrt(160) / 2, roughly 6.
        const double area = std::fabs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / 2.0;
        const double perimeter = (b - a).length() + (d - b).length() + (a - d).length();
        // Sampling at centres gains and loses pixels along the outline that mostly cancel out: a few pixels,
        // far less than the outline's length.
        EXPECT_NEAR(count, area, std::sqrt(perimeter) / 2.0) << "area " << area;
    }
}

// Shapes cut into triangles sharing edges, drawn at alpha 128 over black: every pixel is blended exactly once
// (128) or not at all (0); twice would be 192. Edges run through pixel centres, where the fill rule decides.
TEST(RasterizerTest, TrianglesSharingAnEdgeCoverEachPixelOnItExactlyOnce) {
    // The points and indices describe the triangles, while the outline describes the shape they
    // form together. It must be convex and listed in order around the shape, because centreSide
    // takes consecutive points as edges.
    struct SeamCase {
        const char* name;
        std::vector<Vec2> points;
        std::vector<int> indices;
        std::vector<Vec2> outline;  // convex; centres well inside must be covered once
    };
    std::vector<SeamCase> cases;
    {
        SeamCase fan{"fan", {{19.37f, 14.61f}}, {}, {}};
        // Point 0 is the hub and points 1 to 17 are the rim. The modulo closes the circle: the
        // last triangle, i = 16, is {0, 17, 1}. The hub stays out of the outline, since it lies
        // inside the shape.
        for (int i = 0; i < 17; ++i) {
            const float angle = 2.0f * platform::kPi * i / 17.0f;
            fan.points.push_back({19.37f + 12.3f * std::cos(angle), 14.61f + 12.3f * std::sin(angle)});
            fan.outline.push_back(fan.points.back());
            fan.indices.insert(fan.indices.end(), {0, 1 + i, 1 + (i + 1) % 17});
        }
        cases.push_back(fan);
    }
    {
        // A grid of quads with corners on pixel centres, split on alternating diagonals.
        SeamCase grid{"grid on centres", {}, {}, {{4.5f, 3.5f}, {34.5f, 3.5f}, {34.5f, 23.5f}, {4.5f, 23.5f}}};
        // Points are stored row by row, six to a row, and the indices below rely on that.
        for (int j = 0; j <= 4; ++j)
            for (int i = 0; i <= 5; ++i) grid.points.push_back({4.5f + 6.0f * i, 3.5f + 5.0f * j});
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 5; ++i) {
                // The corners run clockwise on screen from the top left: a, b to its right, c
                // below b, d below a. The first quad is 0, 1, 7, 6.
                const int a = j * 6 + i, b = a + 1, c = a + 7, d = a + 6;
                // Even quads are cut from a to c and odd ones from b to d, so diagonals of both
                // slopes pass through the seams.
                if ((i + j) % 2 == 0) grid.indices.insert(grid.indices.end(), {a, b, c, a, c, d});
                else grid.indices.insert(grid.indices.end(), {a, b, d, b, c, d});
            }
        cases.push_back(grid);
    }
    // The first triangle turns one way and the other two the opposite way, so the fill rule has to
    // hold along a shared edge even where its neighbours are wound differently. The shared edges
    // are the diagonal between points 1 and 2 and the vertical one between points 1 and 3.
    cases.push_back({"strip of both windings",
                     {{2.5f, 2.5f}, {22.5f, 2.5f}, {2.5f, 22.5f}, {22.5f, 22.5f}, {37.5f, 12.5f}},
                     {0, 1, 2, 1, 2, 3, 3, 4, 1},
                     {{2.5f, 2.5f}, {22.5f, 2.5f}, {37.5f, 12.5f}, {22.5f, 22.5f}, {2.5f, 22.5f}}});
    for (const SeamCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedBuffer canvas(40, 30);
        draw(canvas.raster(), c.points, c.indices, {255, 255, 255, 128});
        int twice = 0, missed = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                // The drawing is grey, so one channel is enough. Any value other than 0 and 128
                // means more than one blend, wherever it is, while a 0 is an error only well
                // inside the outline: on the outer edge the fill rule may leave a pixel out.
                const int value = canvas.at(x, y).r;
                if (value != 0 && value != 128) ++twice;
                if (value == 0 && centreSide(c.outline, x, y) > 0) ++missed;
            }
        EXPECT_EQ(twice, 0);
        EXPECT_EQ(missed, 0);
    }
}

// Which of two triangles owns the pixel centres on the edge they share: the one below a horizontal edge
// (rows grow downwards; the edge is its top edge) and the one right of a vertical edge (its left edge),
// whichever way round either triangle is given.
TEST(RasterizerTest, APixelCentreOnASharedEdgeBelongsToTheTriangleBelowOrRightOfIt) {
    struct OwnerCase {
        const char* name;
        std::vector<Vec2> owner, other;
        std::vector<std::pair<int, int>> onTheEdge;  // pixels whose centres lie on the shared edge
    };
    std::vector<OwnerCase> cases = {
        {"horizontal edge",
         {{2.5f, 10.5f}, {30.5f, 10.5f}, {16.5f, 24.5f}},
         {{2.5f, 10.5f}, {30.5f, 10.5f}, {16.5f, 1.5f}},
         {}},
        {"vertical edge",
         {{10.5f, 2.5f}, {10.5f, 26.5f}, {30.5f, 14.5f}},
         {{10.5f, 2.5f}, {10.5f, 26.5f}, {1.5f, 14.5f}},
         {}},
    };
    // The end points of each edge are left out, as a corner touches other edges too. The
    // horizontal edge runs from x = 2.5 to 30.5, the centres of columns 2 and 30, so columns 3 to
    // 29 are tested; the vertical one likewise leaves rows 3 to 25.
    for (int x = 3; x <= 29; ++x) cases[0].onTheEdge.emplace_back(x, 10);
    for (int y = 3; y <= 25; ++y) cases[1].onTheEdge.emplace_back(10, y);
    const Color white{255, 255, 255, 255};
    for (const OwnerCase& c : cases)
        for (const std::vector<int>& order : {std::vector<int>{0, 1, 2}, std::vector<int>{0, 2, 1}}) {
            SCOPED_TRACE(std::string(c.name) + (order[1] == 1 ? "" : ", other winding"));
            // Each triangle gets a buffer of its own, so that what it claims is seen directly. On
            // one shared buffer a pixel would look the same whichever of the two had drawn it.
            GuardedBuffer owner(40, 30), other(40, 30);
            draw(owner.raster(), c.owner, order, white);
            draw(other.raster(), c.other, order, white);
            for (auto [x, y] : c.onTheEdge) {
                EXPECT_TRUE(same(owner.at(x, y), white)) << x << "," << y;
                EXPECT_FALSE(same(other.at(x, y), white)) << x << "," << y;
            }
        }
}

TEST(RasterizerTest, BadGeometryDrawsNothingAndNeverWritesOutside) {
    // All the bad batches go to the same canvas, so one check at the end covers them all: a pixel
    // drawn by any of them would still be there.
    GuardedBuffer canvas(40, 30);
    const Color white{255, 255, 255, 255};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Finite, but past the largest coordinate the rasterizer accepts, so the triangle is dropped
    // whole and not clipped.
    const float far = Rasterizer::kMaxCoordinate * 2.0f;
    draw(canvas.raster(), {{1, 1}, {30, 2}, {nan, 20}}, {0, 1, 2}, white);
    draw(canvas.raster(), {{1, 1}, {30, 2}, {10, far}}, {0, 1, 2}, white);
    draw(canvas.raster(), {{1, 1}, {30, 2}, {59, 3}}, {0, 1, 2}, white);  // all on one line
    // One bad index spoils the whole batch, its good triangle too.
    draw(canvas.raster(), {{1, 1}, {30, 2}, {10, 20}}, {0, 1, 2, 0, 1, 3}, white);
    // A negative index must be refused as well as one past the end; a check against the vertex
    // count alone in signed arithmetic would let it through.
    draw(canvas.raster(), {{1, 1}, {30, 2}, {10, 20}}, {0, 1, -1}, white);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) ASSERT_TRUE(same(canvas.at(x, y), {0, 0, 0, 255})) << x << "," << y;
    EXPECT_TRUE(canvas.guardIntact());

    Rasterizer detached(nullptr, 40, 30, 40);  // no buffer: nothing to draw into, and no crash
    detached.clear(white);
    detached.drawTriangle({{1, 1}, white}, {{30, 2}, white}, {{10, 20}, white});
    // Reading a pixel without a buffer gives a colour of zeros.
    EXPECT_EQ(detached.pixel(5, 5), (Color{0, 0, 0, 0}));
}

TEST(RasterizerTest, ColoursInterpolateLinearlyAcrossATriangle) {
    GuardedBuffer canvas(64, 64);
    const Color red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // The legs are 64 long and lie on the axes, which makes the colour weights simple: green grows
    // with x, blue with y, and red takes what is left.
    const Vertex tri[3] = {{{0, 0}, red}, {{64, 0}, green}, {{0, 64}, blue}};
    canvas.raster().drawTriangles(tri, std::vector<int>{0, 1, 2});
    auto expected = [](int x, int y) {
        // The weights are taken at the pixel's centre. For (21, 21), u and v are 21.5 / 64 =
        // 0.336, so green and blue come to 86, and w = 0.328 gives red 84.
        const double u = (x + 0.5) / 64.0, v = (y + 0.5) / 64.0, w = 1.0 - u - v;
        return Color{static_cast<std::uint8_t>(std::lround(255 * w)), static_cast<std::uint8_t>(std::lround(255 * u)),
                     static_cast<std::uint8_t>(std::lround(255 * v)), 255};
    };
    for (auto [x, y] : {std::pair{0, 0}, {62, 0}, {0, 62}, {21, 21}, {40, 10}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_LE(maxChannelDifference(canvas.at(x, y), expected(x, y)), 1);
    }
    EXPECT_GE(canvas.at(0, 0).r, 245);        // at a vertex: its own colour
    EXPECT_NEAR(canvas.at(21, 21).g, 85, 2);  // at the centre: a third of each

    // A vertical gradient: every row one colour, bottom to top.
    GuardedBuffer sky(32, 32);
    const Color top{20, 40, 200, 255}, bottom{220, 120, 20, 255};
    const Vertex quad[4] = {{{2, 2}, top}, {{30, 2}, top}, {{30, 30}, bottom}, {{2, 30}, bottom}};
    sky.raster().drawTriangles(quad, std::vector<int>{0, 1, 2, 0, 2, 3});
    for (int y = 2; y < 30; ++y) {
        // The quad spans y = 2 to 30, so t runs over 28 rows from centre to centre. Row 2 has t =
        // 0.5 / 28 and a red of 24; row 29 has t = 27.5 / 28 and a red of 216. The quad's diagonal
        // crosses the rows, so both triangles must agree on each row's colour.
        const double t = (y + 0.5 - 2.0) / 28.0;
        const Color want{static_cast<std::uint8_t>(std::lround(20 + 200 * t)),
                         static_cast<std::uint8_t>(std::lround(40 + 80 * t)),
                         static_cast<std::uint8_t>(std::lround(200 - 180 * t)), 255};
        for (int x = 2; x < 30; ++x) ASSERT_LE(maxChannelDifference(sky.at(x, y), want), 1) << x << "," << y;
    }
}

// Source over: out = src·a + dst·(1 − a), rounded, for a run of pixels long enough for the wide path and its
// tail, and for the same alpha reached through a coverage mask.
TEST(RasterizerTest, TranslucentColoursBlendSourceOverWithRounding) {
    const Color backgrounds[] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {10, 20, 240, 255}, {1, 254, 128, 255}};
    const Color sources[] = {{200, 100, 50, 0},  {200, 100, 50, 1}, {255, 0, 128, 127},
                             {255, 0, 128, 128}, {3, 250, 77, 254}, {3, 250, 77, 255}};
    auto expected = [](Color s, Color d) {
        auto mix = [&](int sc, int dc) {
            // Rounds to nearest, and the drawing must match exactly. Blue 128 at alpha 128 over
            // 240 is (128 × 128 + 240 × 127) / 255 = 183.8, so 184, where cutting off the fraction
            // would give 183. Alpha 0 leaves the background and alpha 255 gives the source.
            return static_cast<std::uint8_t>(std::lround((sc * s.a + dc * (255.0 - s.a)) / 255.0));
        };
        return Color{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255};
    };
    for (Color bg : backgrounds)
        for (Color src : sources) {
            // The channels are bytes, which a stream would print as characters, so they are
            // widened to int.
            SCOPED_TRACE(testing::Message() << "src alpha " << int{src.a} << " over " << int{bg.r} << "," << int{bg.g});
            GuardedBuffer canvas(16, 4, bg);
            draw(canvas.raster(), {{1, 0}, {14, 0}, {14, 4}, {1, 4}}, {0, 1, 2, 0, 2, 3}, src);  // 13 pixels a row
            const Color want = expected(src, bg);
            for (int y = 0; y < 4; ++y)
                for (int x = 1; x < 14; ++x) ASSERT_TRUE(same(canvas.at(x, y), want)) << x << "," << y;
            EXPECT_TRUE(same(canvas.at(0, 0), bg));
            EXPECT_TRUE(same(canvas.at(15, 3), bg));

            const std::uint8_t full = 255;
            GuardedBuffer masked(4, 4, bg);
            // A mask of one fully covered pixel is stretched over the 2×2 box at (1, 1). Full
            // coverage leaves the colour's own alpha in charge, so the result must equal the
            // triangles' one, and (3, 3) lies outside the box.
            masked.raster().blendCoverage({&full, 1, 1, 1, 1}, 1, 1, 2, 2, src);
            EXPECT_TRUE(same(masked.at(1, 1), want));
            EXPECT_TRUE(same(masked.at(2, 2), want));
            EXPECT_TRUE(same(masked.at(3, 3), bg));
        }
}

TEST(RasterizerTest, CoverageIsStretchedToItsBoxAndClipped) {
    // A 2×2 mask (0, 255 / 128, 64) stretched over a 4×4 box hanging off the top-left corner by one pixel.
    const std::uint8_t mask[] = {0, 255, 128, 64};
    GuardedBuffer canvas(6, 6);
    // The box covers columns and rows -1 to 2, and each mask pixel fills a 2×2 block without
    // smoothing. Column 0 is the second of the box and still takes mask column 0; columns 1 and 2
    // take mask column 1. The clipped part must count in the stretch, or the mask would shift by a
    // pixel.
    canvas.raster().blendCoverage({mask, 2, 2, 2, 1}, -1, -1, 4, 4, {200, 200, 200, 255});
    EXPECT_EQ(canvas.at(0, 0).r, 0);    // mask (0, 0)
    EXPECT_EQ(canvas.at(1, 0).r, 200);  // mask (1, 0)
    EXPECT_EQ(canvas.at(2, 0).r, 200);
    EXPECT_EQ(canvas.at(0, 2).r, std::lround(200 * 128 / 255.0));
    EXPECT_EQ(canvas.at(2, 2).r, std::lround(200 * 64 / 255.0));
    EXPECT_EQ(canvas.at(3, 3).r, 0);  // outside the box
    EXPECT_TRUE(canvas.guardIntact());
}

// A clip rectangle (rows and columns) draws inside it exactly what drawing the whole buffer draws there,
// colour gradients, blends, coverage, fills and copies alike, and leaves every pixel outside it untouched.
TEST(RasterizerTest, AClipRectangleDrawsTheWholePicturesPixelsInsideItAndNothingOutside) {
    constexpr int kWidth = 40, kHeight = 30;
    std::vector<std::uint32_t> layer(static_cast<std::size_t>(kWidth) * kHeight);
    // Multiplying by an odd number keeps the low 24 bits different for every index here, so each
    // layer pixel has its own colour and a row or column copied from the wrong place shows up. The
    // top byte is forced to opaque.
    for (std::size_t i = 0; i < layer.size(); ++i) layer[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u);
    const std::uint8_t mask[] = {0, 255, 128, 64, 200, 30};
    auto picture = [&](Rasterizer& r) {
        // The copy has to come first: it replaces whatever the buffer held, so the later blends
        // mix with the same pixels in both buffers although these start from different fills.
        r.copyRows(layer.data(), kWidth);
        const std::vector<Vertex> shaded = {{{2.3f, 1.7f}, {250, 10, 40, 255}},
                                            {{37.6f, 5.2f}, {20, 240, 90, 120}},
                                            {{11.1f, 28.9f}, {30, 60, 250, 230}}};
        r.drawTriangles(shaded, std::vector<int>{0, 1, 2});
        r.drawTriangle({{-5, 20}, {255, 255, 0, 150}}, {{30, 12}, {255, 255, 0, 150}}, {{25, 35}, {255, 255, 0, 150}});
        r.blendCoverage({mask, 3, 2, 3, 1}, 14, 9, 17, 11, {240, 240, 240, 210});
    };
    std::vector<std::uint32_t> whole(layer.size(), 0xFF102030u);
    Rasterizer all(whole.data(), kWidth, kHeight, kWidth);
    picture(all);
    struct Clip {
        int x0, y0, x1, y1;
    };
    // The clips are inclusive on both ends: the whole buffer, an inner box, a single column, a box
    // reaching past three sides, and an empty one whose first column, 30, comes after its last,
    // 29.
    for (const Clip clip : {Clip{0, 0, kWidth - 1, kHeight - 1}, Clip{5, 4, 21, 17}, Clip{17, 0, 17, kHeight - 1},
                            Clip{-3, 20, 60, 40}, Clip{30, 2, 29, 9}}) {
        SCOPED_TRACE(::testing::Message() << clip.x0 << "," << clip.y0 << " to " << clip.x1 << "," << clip.y1);
        std::vector<std::uint32_t> clipped(layer.size(), 0xFF405060u);
        Rasterizer part(clipped.data(), kWidth, kHeight, kWidth);
        // The clip stays set for everything drawn through this rasterizer below, including the
        // second picture.
        part.setRows(clip.y0, clip.y1);
        part.setColumns(clip.x0, clip.x1);
        picture(part);
        part.clear({1, 2, 3, 255});  // clears only the clip too
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= clip.x0 && x <= clip.x1 && y >= clip.y0 && y <= clip.y1;
                // The clear has painted over the picture inside the clip, so this pass shows where
                // anything was written: a pixel outside that lost its starting fill was touched by
                // the picture or by the clear.
                const std::uint32_t expected = inside ? 0xFF010203u : 0xFF405060u;
                if (clipped[static_cast<std::size_t>(y) * kWidth + x] != expected) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "the clear";
        // The picture again, without the clear, against the whole one.
        std::fill(clipped.begin(), clipped.end(), 0xFF405060u);
        picture(part);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= clip.x0 && x <= clip.x1 && y >= clip.y0 && y <= clip.y1;
                const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
                if (clipped[i] != (inside ? whole[i] : 0xFF405060u)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "the picture";
    }
}

// Text and surfaces through the SDL glue.
class RasterTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a font file the tests are skipped before SDL_ttf is started. TearDown still runs
        // after a skip, and ttf_ tells it whether there is a TTF_Init to undo.
        font_ = platform::TextCache::resolveFontPath({});
        if (!std::filesystem::exists(font_)) GTEST_SKIP() << "no font at " << font_;
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        ttf_ = true;
    }
    void TearDown() override {
        if (ttf_) TTF_Quit();
    }
    std::string font_;
    bool ttf_ = false;
};

TEST_F(RasterTargetTest, TextLooksAsSdlsRendererDrawsIt) {
    constexpr int kWidth = 320, kHeight = 160;
    SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_TRUE(theirs && ours);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
    ASSERT_NE(renderer, nullptr);
    std::string error;
    {
        // Both targets live in an inner block, so they are gone before the renderer and the
        // surfaces they draw on are destroyed at the end of the test.
        platform::SdlRenderTarget reference(renderer);
        platform::RasterTarget raster(ours);
        ASSERT_TRUE(raster.usable());
        ASSERT_TRUE(reference.loadFont(font_, error)) << error;
        ASSERT_TRUE(raster.loadFont(font_, error)) << error;
        const Color background{30, 60, 90, 255};
        reference.clear(background);
        raster.clear(background);
        // Goes through the common base class, so both targets get the very same calls: each
        // alignment once, a two-line text and a translucent colour.
        auto text = [&](platform::RenderTarget& target) {
            target.drawText("SCORE: 120", {10, 30}, 28, {255, 220, 40, 255}, platform::TextAlign::Left);
            target.drawText("COMBO\nx3", {160, 95}, 34, {255, 255, 255, 160}, platform::TextAlign::Center);
            target.drawText("0/10", {310, 140}, 22, {90, 255, 120, 255}, platform::TextAlign::Right);
        };
        text(reference);
        text(raster);
        raster.finishFrame();  // the raster target draws what it was given here
        // SDL queues its drawing commands, and nothing is presented here, so without the flush the
        // surface might not hold the text yet when its pixels are read.
        SDL_RenderFlush(renderer);
        EXPECT_EQ(raster.measureText("COMBO\nx3", 34).x, reference.measureText("COMBO\nx3", 34).x);
        EXPECT_EQ(raster.measureText("COMBO\nx3", 34).y, reference.measureText("COMBO\nx3", 34).y);
        EXPECT_GT(raster.cachedLines(), 0u);
    }
    auto at = [](SDL_Surface* s, int x, int y) {
        Uint32 v = 0;
        // The pitch is in bytes and may be larger than the width times 4, so the row is found on a
        // byte pointer and the pixel copied out of it.
        SDL_memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
        Color c;
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    };
    int worst = 0, inked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The worst difference over all pixels is kept, not a mean, so a glyph shifted by one
            // pixel cannot be averaged away. Counting the inked pixels rules out a match between
            // two empty pictures.
            worst = std::max(worst, maxChannelDifference(at(ours, x, y), at(theirs, x, y)));
            if (!same(at(ours, x, y), {30, 60, 90, 255})) ++inked;
        }
    EXPECT_GT(inked, 1000);  // the texts are there...
    EXPECT_LE(worst, 2);     // ...where SDL puts them, up to its rounding
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(theirs);
    SDL_FreeSurface(ours);
}

TEST_F(RasterTargetTest, OtherSurfaceFormatsAndFontErrorsAreRefusedWithoutACrash) {
    SDL_Surface* narrow = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 16, SDL_PIXELFORMAT_RGB565);
    ASSERT_NE(narrow, nullptr);
    {
        platform::RasterTarget target(narrow);
        EXPECT_FALSE(target.usable());
        EXPECT_EQ(target.width(), 16);
        const Color white{255, 255, 255, 255};
        const Vertex tri[3] = {{{0, 0}, white}, {{16, 0}, white}, {{0, 16}, white}};
        // On a refused surface these calls must do nothing. The surface starts zeroed, and white
        // in RGB565 would be 0xFFFF, so a first pixel of 0 shows that neither the clear nor the
        // triangle reached it.
        target.clear(white);
        target.drawTriangles(tri, std::vector<int>{0, 1, 2});
        target.finishFrame();
        EXPECT_EQ(static_cast<const Uint16*>(narrow->pixels)[0], 0);

        std::string error;
        EXPECT_FALSE(target.loadFont("/no/such/font.ttf", error));
        EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
        EXPECT_FALSE(target.hasFont());
        // With no font loaded, drawing text is harmless and its measured width is 0, so callers
        // need not check hasFont() first.
        target.drawText("NO FONT", {8, 8}, 10, white, platform::TextAlign::Center);
        EXPECT_EQ(target.measureText("NO FONT", 10).x, 0.0f);
    }
    SDL_FreeSurface(narrow);
    EXPECT_FALSE(platform::RasterTarget::supports(nullptr));
}

}  // namespace
