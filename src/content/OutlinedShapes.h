/*
 * Collects shapes and paints them in two passes, first enlarged in ink and then at true size in
 * their own colours. The fills cover the ink inside the joined silhouette, which leaves a line
 * only around its outside. Nothing reaches the canvas until draw is called, and draw keeps the
 * list, so a group can be drawn again. Within each pass, shapes added later lie on top.
 */
#pragma once
// The fighter painter's building block: shapes outlined together in the fighter's ink.

#include <utility>
#include <vector>

#include "platform/drawing/Canvas.h"

namespace content {

inline constexpr platform::Color kInk{24, 18, 30, 255};
inline constexpr float kOutline = 0.042f;

// Shapes that are outlined together: every shape's outline first, then every fill, so a limb's joints
// read as one piece while separate pieces keep a line between them.
class Group {
public:
    void capsule(platform::Vec2 a, platform::Vec2 b, float ra, float rb, platform::Color c) {
        shapes_.push_back({Kind::Capsule, a, b, ra, rb, 0, c, {}});
    }
    void circle(platform::Vec2 p, float r, platform::Color c) {
        shapes_.push_back({Kind::Circle, p, {}, r, r, 0, c, {}});
    }
    void ellipse(platform::Vec2 p, platform::Vec2 radii, platform::Color c, float rotation = 0.0f) {
        shapes_.push_back({Kind::Ellipse, p, {}, radii.x, radii.y, rotation, c, {}});
    }
    void polygon(std::vector<platform::Vec2> points, platform::Color c) {
        shapes_.push_back({Kind::Polygon, {}, {}, 0, 0, 0, c, std::move(points)});
    }

    void draw(platform::Canvas& canvas, float outline = kOutline) const {
        // An outline of zero or less leaves out the ink pass.
        if (outline > 0.0f)
            for (const Shape& s : shapes_) drawShape(canvas, s, outline, kInk);
        for (const Shape& s : shapes_) drawShape(canvas, s, 0.0f, s.color);
    }

private:
    enum class Kind { Capsule, Circle, Ellipse, Polygon };
    // The kind decides what the fields mean: ra and rb are the end radii of a capsule but the x
    // and y radii of an ellipse, and a polygon uses only its points.
    struct Shape {
        Kind kind;
        platform::Vec2 a, b;
        float ra, rb, rotation;
        platform::Color color;
        std::vector<platform::Vec2> points;
    };
    static void drawShape(platform::Canvas& canvas, const Shape& s, float grow, platform::Color color) {
        switch (s.kind) {
            case Kind::Capsule:
                canvas.fillCapsule(s.a, s.b, s.ra + grow, s.rb + grow, color);
                break;
            case Kind::Circle:
                canvas.fillCircle(s.a, s.ra + grow, color);
                break;
            case Kind::Ellipse:
                canvas.fillEllipse(s.a, {s.ra + grow, s.rb + grow}, color, s.rotation);
                break;
            case Kind::Polygon:
                // A polygon has no radius to enlarge, so its edge is stroked instead. Half of the
                // stroke falls outside, hence the doubling: 0.042 of outline needs a stroke 0.084
                // wide.
                if (grow > 0.0f) canvas.strokePolyline(s.points, grow * 2.0f, color, true);
                canvas.fillPolygon(s.points, color);
                break;
        }
    }
    std::vector<Shape> shapes_;
};

}  // namespace content
