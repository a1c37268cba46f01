#pragma once
// Drawing. Everything on screen is made of coloured triangles (and text), so art drawn by code stays crisp
// at any resolution. A Canvas turns shapes into triangles in the current transform and hands them to a
// RenderTarget (the SDL renderer, or nothing in headless runs).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/drawing/Math.h"

namespace platform {

/// 2D affine transform: (x, y) -> (a·x + c·y + tx, b·x + d·y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Counter-clockwise by `degrees` (with y up).
    static Affine2 rotate(float degrees);
    /// This transform applied after `inner`: (this * inner)(p) = this(inner(p)).
    Affine2 operator*(const Affine2& inner) const;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Length scale of the transform (geometric mean of the axes' lengths).
    float scaleFactor() const;
};

struct Vertex {
    Vec2 position;  ///< target pixels, origin top-left, y down
    Color color;
};

enum class TextAlign { Left, Center, Right };

/// Where triangles and text end up.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Triangles in target pixels (origin top-left, y down); `indices` come in threes.
    virtual void drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) = 0;
    /// Text with its baseline-centre... its box's vertical centre at `pixelPos` (y down), `pixelHeight` tall.
    /// Supports "\n" line breaks (lines stacked around the centre).
    virtual void drawText(std::string_view text, Vec2 pixelPos, float pixelHeight, Color color, TextAlign align) = 0;
    /// Width and height in pixels that drawText would cover.
    virtual Vec2 measureText(std::string_view text, float pixelHeight) = 0;

    // A kept layer: one image a target may keep between frames. The scene renderer draws the still
    // bottom of the world into it once and puts it on the screen every frame while nothing there changes.
    /// Whether the target keeps a layer (then the calls below work).
    virtual bool keepsLayer() const { return false; }
    /// Until endLayer, drawing goes into the layer, made `width`×`height` pixels (what it held is lost).
    virtual void beginLayer(int /*width*/, int /*height*/) {}
    virtual void endLayer() {}
    /// Covers the whole target with the layer's pixels from (x, y) on; the layer must reach far enough.
    virtual void drawLayer(int /*x*/, int /*y*/) {}
    /// The frame's drawing is all given; a target that defers drawing finishes it here.
    virtual void finishFrame() {}
};

/// Draws shapes in a local space given by a transform stack. The base transform maps the caller's space
/// (world or UI reference units, y up) to target pixels.
class Canvas {
public:
    explicit Canvas(RenderTarget& target);

    RenderTarget& target() { return target_; }

    /// Replaces the whole stack with `base`.
    void reset(const Affine2& base);
    /// Multiplies `local` onto the current transform until the matching pop().
    void push(const Affine2& local);
    void pop();
    const Affine2& transform() const { return stack_.back(); }
    /// Multiplies every colour's alpha by `alpha` (0..1) until the matching popAlpha().
    void pushAlpha(float alpha);
    void popAlpha();
    float alpha() const { return alpha_.back(); }

    // Shapes, in local units. Polygons may be concave but must not cross themselves.
    void fillPolygon(std::span<const Vec2> points, Color color);
    /// Like fillPolygon with one colour per point.
    void fillPolygonColored(std::span<const Vec2> points, std::span<const Color> colors);
    void fillCircle(Vec2 center, float radius, Color color);
    void fillEllipse(Vec2 center, Vec2 radii, Color color, float rotationDegrees = 0.0f);
    /// A limb: two circles of radii ra and rb joined by their tangents.
    void fillCapsule(Vec2 a, Vec2 b, float ra, float rb, Color color);
    void fillRect(Rect rect, Color color);
    void fillRoundedRect(Rect rect, float radius, Color color);
    /// Vertical gradient from `bottom` to `top`.
    void fillRectGradient(Rect rect, Color bottom, Color top);
    void strokeLine(Vec2 a, Vec2 b, float width, Color color);
    void strokePolyline(std::span<const Vec2> points, float width, Color color, bool closed = false);
    /// A ring sector from `startDegrees` sweeping `sweepDegrees` counter-clockwise.
    void fillArc(Vec2 center, float innerRadius, float outerRadius, float startDegrees, float sweepDegrees,
                 Color color);
    /// Text centred vertically at `position`, `height` local units tall, always upright on screen.
    void drawText(std::string_view text, Vec2 position, float height, Color color, TextAlign align = TextAlign::Center);
    /// Size of the text in local units for a given height.
    Vec2 measureText(std::string_view text, float height);

    /// What a stretch of drawing covered, in target pixels (origin top-left, y down).
    struct DrawnBox {
        Rect pixels;
        bool drawn = false;         ///< anything at all was drawn (else `pixels` means nothing)
        float smallestText = 0.0f;  ///< the smallest pixel height of a text drawn in it; 0: no text
        std::uint32_t order = 0;    ///< for the renderer's use: when in the frame its drawing began
    };
    /// Starts gathering what is drawn: until the matching endBox(), every shape and text widens the box.
    /// Boxes nest; gathering costs a little on every shape, so nothing is gathered outside them.
    void beginBox();
    /// Ends the box begun last and returns it; what it covered also widens the box around it.
    DrawnBox endBox();

    /// Sends buffered triangles to the target (also done before text and by the renderer at frame end).
    void flush();
    /// Triangles drawn since construction (for benchmarks).
    std::size_t trianglesDrawn() const { return trianglesDrawn_; }

private:
    int segmentsFor(float radiusPixels) const;
    void emit(std::span<const Vec2> localPoints, std::span<const Color> colors, std::span<const int> indices);
    void widenBox(Rect pixels, float textHeight);

    RenderTarget& target_;
    std::vector<Affine2> stack_;
    std::vector<float> alpha_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawnBox> boxes_;  // the boxes being gathered, innermost last
    std::size_t trianglesDrawn_ = 0;
};

}  // namespace platform
