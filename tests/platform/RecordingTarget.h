/*
 * Turns indexed draw calls into a flat list of pixel triangles and keeps text calls in a second
 * list, so a test can ask afterwards what was drawn, where and in what order. Both lists only
 * grow, so each picture to be examined needs a target of its own. The colour queries tell shapes
 * apart by the exact colour of a triangle's first vertex, so a test should give each shape a
 * colour of its own.
 */
#pragma once
// A render target for tests: keeps every triangle and text it is given.

#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/Canvas.h"

namespace sidekick_test {

using platform::Color;
using platform::Vec2;

struct Triangle {
    Vec2 p[3];
    Color c[3];
    float area() const {
        // Half the absolute cross product of two edges, so the winding does not matter: (0,0),
        // (2,0), (0,2) gives 2.
        return 0.5f * std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y));
    }
    Vec2 centroid() const { return (p[0] + p[1] + p[2]) / 3.0f; }
};

struct TextCall {
    std::string text;
    Vec2 position;
    float pixelHeight;
    Color color;
    platform::TextAlign align;
    std::size_t trianglesBefore;  // triangles the target had received when the text arrived
};

class RecordingTarget final : public platform::RenderTarget {
public:
    explicit RecordingTarget(int width = 1920, int height = 1080) : width_(width), height_(height) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    void drawTriangles(std::span<const platform::Vertex> vertices, std::span<const int> indices) override {
        ++batches;
        // An incomplete group of indices at the end is dropped; writing `i + 2 <` also keeps an
        // empty list from wrapping the unsigned size.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            Triangle t;
            for (int k = 0; k < 3; ++k) {
                t.p[k] = vertices[indices[i + k]].position;
                t.c[k] = vertices[indices[i + k]].color;
            }
            triangles.push_back(t);
        }
    }
    void drawText(std::string_view text, Vec2 pixelPos, float pixelHeight, Color color,
                  platform::TextAlign align) override {
        texts.push_back({std::string(text), pixelPos, pixelHeight, color, align, triangles.size()});
    }
    Vec2 measureText(std::string_view text, float pixelHeight) override {
        // Made-up metrics: half the height for each byte, so "AB" at 40 pixels measures 40×40.
        return {static_cast<float>(text.size()) * pixelHeight * 0.5f, pixelHeight};
    }

    float totalArea() const {
        float sum = 0.0f;
        for (const Triangle& t : triangles) sum += t.area();
        return sum;
    }
    /// Area and bounding box (pixels) of the triangles whose first vertex has colour `c`.
    float areaOf(Color c) const {
        float sum = 0.0f;
        for (const Triangle& t : triangles)
            if (t.c[0] == c) sum += t.area();
        return sum;
    }
    platform::Rect boundsOf(Color c) const {
        // Starts inside out so that the first point sets both corners; a colour that was never
        // drawn returns this inverted box.
        platform::Rect r{{1e30f, 1e30f}, {-1e30f, -1e30f}};
        for (const Triangle& t : triangles)
            if (t.c[0] == c)
                for (Vec2 p : t.p) {
                    r.min = {std::fmin(r.min.x, p.x), std::fmin(r.min.y, p.y)};
                    r.max = {std::fmax(r.max.x, p.x), std::fmax(r.max.y, p.y)};
                }
        return r;
    }
    /// The colours of the triangles in the order drawn, runs of one colour counted once.
    std::vector<Color> colourRuns() const {
        std::vector<Color> runs;
        for (const Triangle& t : triangles)
            if (runs.empty() || !(runs.back() == t.c[0])) runs.push_back(t.c[0]);
        return runs;
    }

    std::vector<Triangle> triangles;
    std::vector<TextCall> texts;
    int batches = 0;

private:
    int width_;
    int height_;
};

}  // namespace sidekick_test
