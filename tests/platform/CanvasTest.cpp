/*
 * Draws through a Canvas into a RecordingTarget and checks the triangles and text calls that come
 * out. Tests build the target first and the canvas over it, draw, then call flush before they read
 * the target, since shapes may still be batched until then. Expected areas come from plain
 * geometry, worked out apart from the canvas, so the checks do not depend on how a shape is cut
 * up.
 */
#include "RecordingTarget.h"
#include "platform/drawing/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using platform::Affine2;
using platform::Canvas;
using platform::Color;
using platform::Rect;
using platform::Vec2;
using sidekick_test::RecordingTarget;
using sidekick_test::TextCall;
using sidekick_test::Triangle;

namespace {

// Shoelace formula: the cross products of neighbouring points add up to twice the signed area, and
// fabs drops the sign so that either winding gives the same answer. For the L shape the sum is 12,
// so the area is 6.
float polygonArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 q = p[i], r = p[(i + 1) % p.size()];
        a += q.x * r.y - r.x * q.y;
    }
    return std::fabs(a) * 0.5f;
}

// Even-odd test: a ray towards +x flips the result at each edge it crosses. An edge counts only
// when its ends lie on different sides of pt.y, which also rules out horizontal edges and with
// them a division by zero. With no points, j wraps round but the loop never runs.
bool insidePolygon(Vec2 pt, const std::vector<Vec2>& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > pt.y) != (b.y > pt.y) && pt.x < (b.x - a.x) * (pt.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

struct PolygonCase {
    const char* name;
    std::vector<Vec2> points;
};

TEST(CanvasTest, ConcavePolygonsTessellateIntoNMinusTwoTrianglesCoveringExactlyTheShape) {
    std::vector<PolygonCase> cases = {
        {"L shape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"arrow head", {{0, 0}, {5, 2}, {0, 4}, {2, 2}}},
        {"comb",
         {{0, 0}, {6, 0}, {6, 4}, {5, 4}, {5, 1}, {4, 1}, {4, 4}, {3, 4}, {3, 1.5f}, {2, 1.5f}, {2, 4}, {0, 4}}},
        {"star", {}},
    };
    // Ten points 36 degrees apart, with radius 5 and 2 in turn, give a five-pointed star whose
    // inner corners are all concave.
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 5.0f : 2.0f;
        const float a = platform::kPi * 2.0f * i / 10.0f;
        cases[3].points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (bool clockwise : {false, true}) {
        // Copied by value, so the reversal in the clockwise pass leaves the shared table as it
        // was.
        for (PolygonCase c : cases) {
            if (clockwise) std::reverse(c.points.begin(), c.points.end());
            SCOPED_TRACE(std::string(c.name) + (clockwise ? " clockwise" : " counter-clockwise"));
            RecordingTarget target;
            Canvas canvas(target);
            canvas.fillPolygon(c.points, {255, 0, 0, 255});
            canvas.flush();
            // A simple polygon of n corners splits into n - 2 triangles: the 12-point comb must
            // give 10 and the star 8.
            ASSERT_EQ(target.triangles.size(), c.points.size() - 2);
            EXPECT_NEAR(target.totalArea(), polygonArea(c.points), 1e-3f);
            // The count and the total area could still match if one triangle spanned a notch and
            // another were missing, so each triangle must also have a real area and its centre
            // inside the outline.
            for (const Triangle& t : target.triangles) {
                EXPECT_GT(t.area(), 0.0f);
                EXPECT_TRUE(insidePolygon(t.centroid(), c.points));
            }
        }
    }
}

TEST(CanvasTest, DegeneratePolygonsDrawNothingAndNeverHang) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<Vec2>> cases = {
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}},  // collinear
        {{1, 1}, {1, 1}, {1, 1}},          // one point
        {{0, 0}, {nan, 1}, {1, 0}},
    };
    for (const auto& points : cases) {
        RecordingTarget target;
        Canvas canvas(target);
        canvas.fillPolygon(points, {255, 255, 255, 255});
        canvas.flush();
        EXPECT_TRUE(target.triangles.empty());
    }
    // A bow tie crosses itself: not supported, but it must end and stay within the outline's box.
    RecordingTarget target;
    Canvas canvas(target);
    canvas.fillPolygon(std::vector<Vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {255, 255, 255, 255});
    canvas.flush();
    for (const Triangle& t : target.triangles)
        for (Vec2 p : t.p) EXPECT_TRUE((Rect{{0, 0}, {2, 2}}.contains(p)));
}

TEST(CanvasTest, CurvedShapesCoverTheirAreaWithSegmentsThatFollowTheScreenSize) {
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in draw.
    struct Case {
        const char* name;
        float scale;  // pixels per local unit
        void (*draw)(Canvas&);
        float area;  // local units²
    };
    const float pi = platform::kPi;
    // The larger circle swallows the smaller end of "capsule in circle", since 0.5 + 1 is less
    // than 2, so only 4π remains. The rounded rectangle loses (4 - π)r² at its corners. The last
    // angle of fillArc is a sweep, not an end: -90 gives a quarter of the 3π ring. The polyline
    // has 20 units of length at width 2, hence 40.
    const Case cases[] = {
        // clang-format off
        {"circle", 100.0f, [](Canvas& c) { c.fillCircle({0, 0}, 2.0f, {255, 0, 0, 255}); }, pi * 4.0f},
        {"ellipse", 100.0f, [](Canvas& c) { c.fillEllipse({1, 1}, {3.0f, 1.0f}, {255, 0, 0, 255}, 30.0f); }, pi * 3.0f},
        {"capsule", 100.0f, [](Canvas& c) { c.fillCapsule({0, 0}, {4, 0}, 1.0f, 1.0f, {255, 0, 0, 255}); },
         pi + 8.0f},
        {"capsule in circle", 100.0f,
         [](Canvas& c) { c.fillCapsule({0, 0}, {0.5f, 0}, 2.0f, 1.0f, {255, 0, 0, 255}); }, pi * 4.0f},
        {"rounded rect", 100.0f,
         [](Canvas& c) { c.fillRoundedRect({{0, 0}, {4, 2}}, 0.5f, {255, 0, 0, 255}); }, 8.0f - (4.0f - pi) * 0.25f},
        {"ring sector", 100.0f,
         [](Canvas& c) { c.fillArc({0, 0}, 1.0f, 2.0f, 90.0f, -90.0f, {255, 0, 0, 255}); }, pi * 3.0f / 4.0f},
        {"pie", 100.0f, [](Canvas& c) { c.fillArc({0, 0}, 0.0f, 2.0f, 0.0f, 180.0f, {255, 0, 0, 255}); }, pi * 2.0f},
        {"thick polyline with a corner", 10.0f,
         [](Canvas& c) {
             c.strokePolyline(std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}}, 2.0f, {255, 0, 0, 255});
         },
         40.0f},
        {"gradient rect", 10.0f,
         [](Canvas& c) { c.fillRectGradient({{0, 0}, {3, 2}}, {0, 0, 0, 255}, {255, 255, 255, 255}); }, 6.0f},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTarget target;
        Canvas canvas(target);
        canvas.reset(Affine2::scale({c.scale, c.scale}));
        c.draw(canvas);
        canvas.flush();
        // Dividing by the squared scale turns square pixels back into local units. Chords cut
        // inside a curve, so one percent is allowed; a circle of 64 segments loses only about 0.16
        // percent.
        EXPECT_NEAR(target.totalArea() / (c.scale * c.scale), c.area, c.area * 0.01f);
    }

    // Unit circles drawn at growing sizes: more segments on screen, within bounds.
    std::size_t previous = 0;
    // The counts may stay level as well as grow, because they are held between 8 and 128.
    for (float pixels : {1.0f, 20.0f, 200.0f, 5000.0f}) {
        RecordingTarget target;
        Canvas canvas(target);
        canvas.reset(Affine2::scale({pixels, pixels}));
        canvas.fillCircle({0, 0}, 1.0f, {255, 255, 255, 255});
        canvas.flush();
        EXPECT_GE(target.triangles.size(), previous);
        EXPECT_GE(target.triangles.size(), 8u);
        EXPECT_LE(target.triangles.size(), 128u);
        previous = target.triangles.size();
        // Smooth: no chord strays more than half a pixel from the true circle.
        const float chordAngle = 2.0f * platform::kPi / static_cast<float>(target.triangles.size());
        // The gap between chord and arc is r(1 - cos(half angle)), taking one triangle per chord;
        // at 200 pixels that calls for at least 45. The 5000 pixel circle is left out because 128
        // chords still stray about 1.5 pixels there.
        if (pixels >= 20.0f && pixels <= 200.0f) {
            EXPECT_LE(pixels * (1.0f - std::cos(chordAngle / 2.0f)), 0.5f);
        }
    }
}

TEST(CanvasTest, TransformStackComposesAndPopsBackToTheBase) {
    RecordingTarget target;
    Canvas canvas(target);
    canvas.reset(Affine2::translate({100, 50}));
    canvas.push(Affine2::scale({2, 2}));
    canvas.push(Affine2::rotate(90.0f));
    // (1, 0) turns to (0, 1), doubles to (0, 2), moves to (100, 52).
    const Vec2 p = canvas.transform().apply({1, 0});
    EXPECT_NEAR(p.x, 100.0f, 1e-4f);
    EXPECT_NEAR(p.y, 52.0f, 1e-4f);
    // Rotation and translation do not change lengths, so only the doubling shows in the factor.
    EXPECT_NEAR(canvas.transform().scaleFactor(), 2.0f, 1e-5f);
    canvas.pop();
    canvas.pop();
    canvas.pop();  // one pop too many keeps the base
    canvas.fillRect({{0, 0}, {1, 1}}, {255, 255, 255, 255});
    canvas.flush();
    ASSERT_EQ(target.triangles.size(), 2u);
    for (const Triangle& t : target.triangles)
        for (Vec2 q : t.p) EXPECT_TRUE((Rect{{100, 50}, {101, 51}}.contains(q)));

    // The right-hand transform applies first: (1, 1) scales to (-1, 2), then moves to (2, 6). The
    // other order would give (-4, 10).
    const Affine2 a = Affine2::translate({3, 4}) * Affine2::scale({-1, 2});
    const Vec2 q = a.apply({1, 1});
    EXPECT_FLOAT_EQ(q.x, 2.0f);
    EXPECT_FLOAT_EQ(q.y, 6.0f);
}

TEST(CanvasTest, AlphaStackMultipliesEveryColour) {
    RecordingTarget target;
    Canvas canvas(target);
    canvas.pushAlpha(0.5f);
    canvas.pushAlpha(0.5f);
    canvas.fillRect({{0, 0}, {1, 1}}, {10, 20, 30, 200});
    canvas.popAlpha();
    canvas.fillRect({{0, 0}, {1, 1}}, {10, 20, 30, 200});
    canvas.popAlpha();
    canvas.popAlpha();  // extra pops are harmless
    canvas.fillRect({{0, 0}, {1, 1}}, {10, 20, 30, 200});
    canvas.pushAlpha(0.0f);
    canvas.fillRect({{0, 0}, {1, 1}}, {10, 20, 30, 200});
    canvas.drawText("hidden", {0, 0}, 10.0f, {255, 255, 255, 255});
    canvas.flush();
    // Three visible rectangles of two triangles each; the one under zero alpha adds none. That is
    // why the checks read triangles 0, 2 and 4, whose alphas are 200 times 0.25, 0.5 and 1.
    ASSERT_EQ(target.triangles.size(), 6u);
    EXPECT_EQ(target.triangles[0].c[0], (Color{10, 20, 30, 50}));
    EXPECT_EQ(target.triangles[2].c[0], (Color{10, 20, 30, 100}));
    EXPECT_EQ(target.triangles[4].c[0], (Color{10, 20, 30, 200}));
    EXPECT_TRUE(target.texts.empty());
}

TEST(CanvasTest, TextFlushesShapesFirstAndLandsUprightAtTheTransformedPointAndSize) {
    RecordingTarget target;
    Canvas canvas(target);
    // The negative y scale flips the axis and the push below adds a turn, yet the text should take
    // only its position and its size from them: 20 units at scale 3 make 60 pixels.
    canvas.reset(Affine2::translate({960, 540}) * Affine2::scale({3, -3}));
    canvas.push(Affine2::rotate(45.0f));
    canvas.fillCircle({0, 0}, 1.0f, {255, 255, 255, 255});
    canvas.pushAlpha(0.5f);
    canvas.drawText("KO", {0, 0}, 20.0f, {255, 0, 0, 255}, platform::TextAlign::Right);
    canvas.flush();
    ASSERT_EQ(target.texts.size(), 1u);
    const TextCall& t = target.texts[0];
    EXPECT_EQ(t.text, "KO");
    EXPECT_GT(t.trianglesBefore, 0u);  // the circle went first, so it lies under the text
    EXPECT_EQ(t.position, (Vec2{960, 540}));
    EXPECT_NEAR(t.pixelHeight, 60.0f, 1e-3f);
    // Half of 255 is 127.5, which must round up.
    EXPECT_EQ(t.color, (Color{255, 0, 0, 128}));
    EXPECT_EQ(t.align, platform::TextAlign::Right);
    // Measured in local units, so the scale of 3 does not enter: two characters at half of 20 give
    // 20.
    const Vec2 size = canvas.measureText("KO", 20.0f);
    EXPECT_NEAR(size.x, 20.0f, 1e-3f);  // the recording target measures 0.5 × height per character
    EXPECT_NEAR(size.y, 20.0f, 1e-3f);
}

}  // namespace
