/*
 * Turns shapes into triangles for a render target. The drawing calls build points and index
 * triples in local coordinates; emit() moves the points through the top of the transform stack,
 * fades their colours by the top of the alpha stack and appends them to shared vertex and index
 * buffers. flush() hands those buffers over as one batch when they grow large or when text is
 * drawn, which keeps the drawing order, so a caller must flush after the last shape. Boxes opened
 * with beginBox() collect the pixel extent of what is drawn until the matching endBox().
 */
#include "platform/drawing/Canvas.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Buffered vertices before the canvas hands a batch to the target on its own.
constexpr std::size_t kFlushVertices = 1u << 16;
// How far (pixels) a chord may stray from the true curve; smaller is smoother and dearer.
constexpr float kCurveTolerancePixels = 0.3f;
constexpr int kMinSegments = 8;
// The cap is reached at a radius a little under 1000 pixels; larger curves stray further from the
// true circle than the tolerance.
constexpr int kMaxSegments = 128;
// A miter longer than this many half widths is cut short, so sharp turns do not spike.
constexpr float kMiterLimit = 4.0f;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Shoelace sum over the ring, closing from the last point to the first. Positive means
// counter-clockwise with y pointing up: (0,0), (1,0), (1,1) gives 0.5, and the reverse order −0.5.
float signedArea(std::span<const Vec2> points, const std::vector<int>& ring) {
    float area = 0.0f;
    for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
        const Vec2 p = points[ring[i]];
        const Vec2 q = points[ring[(i + 1) % n]];
        area += cross(p, q);
    }
    return area * 0.5f;
}

// Inside or on the edges of the triangle abc of orientation `sign` (+1 counter-clockwise).
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float sign) {
    // Multiplying by `sign` lets one test serve both windings. Zero counts as inside, so an
    // outline point lying on an edge of a candidate ear blocks that ear.
    return cross(b - a, p - a) * sign >= 0.0f && cross(c - b, p - b) * sign >= 0.0f &&
           cross(a - c, p - c) * sign >= 0.0f;
}

// Triangulates a simple polygon (convex or concave, either winding) by ear clipping. Appends index triples
// into `points` to `out`. Repeated points and collinear points are dropped without a triangle; a polygon
// with no area yields nothing.
void triangulate(std::span<const Vec2> points, std::vector<int>& out) {
    std::vector<int> ring;
    ring.reserve(points.size());
    for (int i = 0, n = static_cast<int>(points.size()); i < n; ++i) {
        // One NaN or infinite coordinate drops the whole polygon, before anything has been
        // appended to `out`.
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return;
        if (!ring.empty() && points[ring.back()] == points[i]) continue;
        ring.push_back(i);
    }
    while (ring.size() > 1 && points[ring.front()] == points[ring.back()]) ring.pop_back();
    if (ring.size() < 3) return;

    const float area = signedArea(points, ring);
    if (area == 0.0f) return;
    const float sign = area > 0.0f ? 1.0f : -1.0f;

    // Positive where the outline bends the way it winds, negative at a reflex corner, zero on a
    // straight run or a reversal. It reads the ring as it stands at the call, so it stays right
    // while points are being clipped.
    auto turn = [&](std::size_t i) {
        const std::size_t n = ring.size();
        const Vec2 a = points[ring[(i + n - 1) % n]];
        const Vec2 b = points[ring[i]];
        const Vec2 c = points[ring[(i + 1) % n]];
        return cross(b - a, c - b) * sign;
    };

    bool convex = true;
    for (std::size_t i = 0; i < ring.size() && convex; ++i) convex = turn(i) >= 0.0f;
    // Without a reflex corner a fan from the first point is enough and skips the ear search: a
    // square gives (0,1,2) and (0,2,3). Straight corners pass the test as well.
    if (convex) {
        for (std::size_t i = 1; i + 1 < ring.size(); ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
        return;
    }

    // `i` is the corner being tried and `sinceLastEar` counts the failures in a row. When that
    // count reaches the ring's size, each remaining corner has been tried once without success.
    std::size_t i = 0;
    std::size_t sinceLastEar = 0;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        const std::size_t prev = (i + n - 1) % n;
        const std::size_t next = (i + 1) % n;
        const float t = turn(i);
        bool ear = false;
        bool emitTriangle = true;
        if (t == 0.0f) {
            ear = true;  // collinear or a spike: no area to cover
            emitTriangle = false;
        } else if (t > 0.0f) {
            ear = true;
            const Vec2 a = points[ring[prev]], b = points[ring[i]], c = points[ring[next]];
            for (std::size_t k = 0; k < n && ear; ++k) {
                if (k == prev || k == i || k == next) continue;
                const Vec2 p = points[ring[k]];
                // An outline may touch itself, giving the same position under two indices. Such a
                // twin of a corner would count as inside the triangle and block a valid ear.
                if (p == a || p == b || p == c) continue;
                if (inTriangle(p, a, b, c, sign)) ear = false;
            }
        }
        if (!ear && sinceLastEar >= n) {
            // Only a self-crossing outline gets here: clip anyway so the loop always ends.
            ear = true;
        }
        if (ear) {
            if (emitTriangle) {
                out.push_back(ring[prev]);
                out.push_back(ring[i]);
                out.push_back(ring[next]);
            }
            // After the erase, `i` already names the following point, so it moves only when it has
            // run off the end of the ring.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            if (i >= ring.size()) i = 0;
            sinceLastEar = 0;
        } else {
            i = next;
            ++sinceLastEar;
        }
    }
    // The last three points may lie on one line, in which case there is nothing left to cover.
    if (signedArea(points, ring) != 0.0f) {
        out.push_back(ring[0]);
        out.push_back(ring[1]);
        out.push_back(ring[2]);
    }
}

// Longest axis of the transform: a curve's radius in pixels uses it so circles stay smooth when
// stretched.
float maxAxis(const Affine2& m) { return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)); }

Vec2 unitAt(float radians) { return {std::cos(radians), std::sin(radians)}; }

// A fan from the first point of a convex outline: n − 2 triangles, the fewest that cover it.
void cornerFan(int count, std::vector<int>& out) {
    out.reserve(out.size() + static_cast<std::size_t>(count > 2 ? count - 2 : 0) * 3);
    for (int i = 1; i + 1 < count; ++i) {
        out.push_back(0);
        out.push_back(i);
        out.push_back(i + 1);
    }
}

}  // namespace

// ---- Affine2 ----

Affine2 Affine2::rotate(float degrees) {
    // (a, b) is where the x axis lands and (c, d) where the y axis lands. Rotating by 90 degrees
    // gives about (0, 1, −1, 0), which takes (1, 0) to (0, 1).
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {c, s, -s, c, 0.0f, 0.0f};
}

// The product applies `in` first and this transform second; push() relies on that order to place a
// local transform inside its parent's.
Affine2 Affine2::operator*(const Affine2& in) const {
    return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
            b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
}

// Geometric mean of the two axis lengths, a single scale for text, which has one height: a stretch
// of 4 by 1 gives 2.
float Affine2::scaleFactor() const { return std::sqrt(std::sqrt(a * a + b * b) * std::sqrt(c * c + d * d)); }

// ---- Canvas ----

Canvas::Canvas(RenderTarget& target) : target_(target), stack_{Affine2{}}, alpha_{1.0f} {}

// Vertices already buffered keep their place, because emit() transformed them when they were
// added. Open boxes stay open too.
void Canvas::reset(const Affine2& base) {
    // A fresh pass also forgets any alpha left pushed, so one careless drawer cannot fade the rest.
    stack_.assign(1, base);
    alpha_.assign(1, 1.0f);
}

void Canvas::push(const Affine2& local) { stack_.push_back(stack_.back() * local); }

// The bottom entry stays, so stack_.back() is valid even after one pop too many. popAlpha() keeps
// the same rule.
void Canvas::pop() {
    if (stack_.size() > 1) stack_.pop_back();
}

void Canvas::pushAlpha(float alpha) {
    if (!(alpha >= 0.0f)) alpha = 0.0f;  // NaN too
    if (alpha > 1.0f) alpha = 1.0f;
    // Alphas multiply down the stack, so 0.5 inside 0.5 draws at 0.25 and nothing nested is more
    // opaque than what encloses it.
    alpha_.push_back(alpha_.back() * alpha);
}

void Canvas::popAlpha() {
    if (alpha_.size() > 1) alpha_.pop_back();
}

// Solves the chord formula for the segment count, with `half` being θ/2. A radius of 10 pixels
// gives acos(0.97) ≈ 0.246 and so 13 segments; 100 pixels gives 41. The early return handles tiny
// and NaN radii, for which acos could be out of its domain; at the threshold itself the formula
// gives about 3, which the clamp would raise to the minimum anyway.
int Canvas::segmentsFor(float radiusPixels) const {
    if (!(radiusPixels > kCurveTolerancePixels * 2.0f)) return kMinSegments;
    // A chord of angle θ strays r·(1 − cos(θ/2)) from the circle.
    const float half = std::acos(1.0f - kCurveTolerancePixels / radiusPixels);
    const int n = static_cast<int>(std::ceil(kPi / half));
    return std::clamp(n, kMinSegments, kMaxSegments);
}

// `indices` count from the shape's own first point. When there are fewer colours than points the
// last colour is repeated, which is how a single colour fills a whole shape.
void Canvas::emit(std::span<const Vec2> localPoints, std::span<const Color> colors, std::span<const int> indices) {
    if (localPoints.empty() || indices.size() < 3 || colors.empty()) return;
    const float alpha = alpha_.back();
    if (alpha <= 0.0f) return;
    // This must come before `base` is taken, since a flush empties the buffer that `base` counts
    // into. A shape larger than the limit still goes in whole, into an empty buffer.
    if (vertices_.size() + localPoints.size() > kFlushVertices) flush();
    const Affine2& m = stack_.back();
    const int base = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < localPoints.size(); ++i) {
        const Color c = colors[std::min(i, colors.size() - 1)];
        vertices_.push_back({m.apply(localPoints[i]), alpha < 1.0f ? c.fade(alpha) : c});
    }
    // A trailing incomplete triple is dropped, so a batch holds whole triangles.
    const std::size_t whole = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) indices_.push_back(base + indices[i]);
    trianglesDrawn_ += whole / 3;
    if (!boxes_.empty() && whole > 0) {
        // Measured from the transformed vertices, so boxes are in the target's pixels and not in
        // local units. Widening the innermost box is enough here; endBox() passes the result
        // outwards.
        Rect covered{vertices_[base].position, vertices_[base].position};
        for (std::size_t i = base; i < vertices_.size(); ++i) {
            const Vec2 p = vertices_[i].position;
            covered.min = {std::min(covered.min.x, p.x), std::min(covered.min.y, p.y)};
            covered.max = {std::max(covered.max.x, p.x), std::max(covered.max.y, p.y)};
        }
        widenBox(covered, 0.0f);
    }
}

// Needs an open box. Shapes pass a `textHeight` of 0, and a `smallestText` of 0 means the box has
// seen no text so far.
void Canvas::widenBox(Rect pixels, float textHeight) {
    DrawnBox& box = boxes_.back();
    if (!box.drawn) {
        // The first drawing replaces the rectangle; merging would pull in corners where nothing
        // was drawn.
        box.pixels = pixels;
        box.drawn = true;
    } else {
        box.pixels.min = {std::min(box.pixels.min.x, pixels.min.x), std::min(box.pixels.min.y, pixels.min.y)};
        box.pixels.max = {std::max(box.pixels.max.x, pixels.max.x), std::max(box.pixels.max.y, pixels.max.y)};
    }
    if (textHeight > 0.0f && (box.smallestText == 0.0f || textHeight < box.smallestText)) box.smallestText = textHeight;
}

void Canvas::beginBox() { boxes_.emplace_back(); }

// Boxes nest: closing one widens its parent by the same extent and smallest text, while a box that
// drew nothing leaves the parent alone. A call without an open box returns an empty result.
Canvas::DrawnBox Canvas::endBox() {
    if (boxes_.empty()) return {};
    const DrawnBox box = boxes_.back();
    boxes_.pop_back();
    if (!boxes_.empty() && box.drawn) {
        widenBox(box.pixels, 0.0f);
        if (box.smallestText > 0.0f) widenBox(box.pixels, box.smallestText);
    }
    return box;
}

void Canvas::fillPolygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3 || color.a == 0) return;
    std::vector<int> tris;
    triangulate(points, tris);
    emit(points, std::span<const Color>(&color, 1), tris);
}

// The triangles index the original points, even where triangulate() skipped some, so colors[i]
// stays with points[i].
void Canvas::fillPolygonColored(std::span<const Vec2> points, std::span<const Color> colors) {
    if (points.size() < 3 || colors.empty()) return;
    std::vector<int> tris;
    triangulate(points, tris);
    emit(points, colors, tris);
}

void Canvas::fillCircle(Vec2 center, float radius, Color color) { fillEllipse(center, {radius, radius}, color, 0.0f); }

void Canvas::fillEllipse(Vec2 center, Vec2 radii, Color color, float rotationDegrees) {
    const float rx = std::fabs(radii.x), ry = std::fabs(radii.y);
    if (color.a == 0 || !(rx > 0.0f) || !(ry > 0.0f)) return;
    // The larger radius along the transform's longest axis sets the count, so the flattest part of
    // a stretched ellipse still has enough segments.
    const int n = segmentsFor(std::max(rx, ry) * maxAxis(stack_.back()));
    const float rot = rotationDegrees * kPi / 180.0f;
    const Vec2 ax = unitAt(rot), ay{-ax.y, ax.x};
    std::vector<Vec2> pts;
    pts.reserve(n + 1);
    pts.push_back(center);
    for (int i = 0; i < n; ++i) {
        const Vec2 u = unitAt(2.0f * kPi * i / n);
        pts.push_back(center + ax * (u.x * rx) + ay * (u.y * ry));
    }
    std::vector<int> tris;
    tris.reserve(n * 3);
    for (int i = 0; i < n; ++i) {
        tris.push_back(0);
        tris.push_back(1 + i);
        // The modulo joins the last rim point to the first, so `n` rim points give `n` triangles
        // around the centre.
        tris.push_back(1 + (i + 1) % n);
    }
    emit(pts, std::span<const Color>(&color, 1), tris);
}

// Draws the convex hull of two discs: an arc around each end, joined by the two outer tangents.
// Negative and NaN radii count as 0, so one end may taper to a point.
void Canvas::fillCapsule(Vec2 a, Vec2 b, float ra, float rb, Color color) {
    if (color.a == 0) return;
    ra = ra > 0.0f ? ra : 0.0f;
    rb = rb > 0.0f ? rb : 0.0f;
    const Vec2 ab = b - a;
    const float d = ab.length();
    // One circle inside the other (or the same centre): the larger circle is the whole shape.
    if (!(d > std::fabs(ra - rb))) {
        if (ra >= rb) fillCircle(a, ra, color);
        else fillCircle(b, rb, color);
        return;
    }
    if (ra <= 0.0f && rb <= 0.0f) return;
    // The outer tangents touch both circles where the normal n satisfies n·(b − a)/|b − a| = (ra − rb)/d.
    const float axis = std::atan2(ab.y, ab.x);
    // Half the angle `b`'s arc covers. Equal radii give 90 degrees and two half circles; radii 3
    // and 1 at distance 4 give acos(0.5) = 60 degrees, so 240 degrees around `a` and 120 around
    // `b`. The clamp absorbs rounding, as `d` exceeds the difference of the radii here.
    const float opening = std::acos(std::clamp((ra - rb) / d, -1.0f, 1.0f));
    const float scale = maxAxis(stack_.back());
    const float sweepA = 2.0f * kPi - 2.0f * opening;  // around a, through the far side
    const float sweepB = 2.0f * opening;               // around b, through the near side
    const int na = std::max(1, static_cast<int>(std::ceil(segmentsFor(ra * scale) * sweepA / (2.0f * kPi))));
    const int nb = std::max(1, static_cast<int>(std::ceil(segmentsFor(rb * scale) * sweepB / (2.0f * kPi))));
    std::vector<Vec2> pts;
    pts.reserve(na + nb + 2);
    // Both loops include their end points, which are the tangent points. The arc around `a` ends
    // in the direction axis − opening, where the one around `b` begins, so the straight sides come
    // from simply listing the points in order.
    for (int i = 0; i <= na; ++i) pts.push_back(a + unitAt(axis + opening + sweepA * i / na) * ra);
    for (int i = 0; i <= nb; ++i) pts.push_back(b + unitAt(axis - opening + sweepB * i / nb) * rb);
    // The hull of two discs is convex: a fan covers it.
    std::vector<int> tris;
    cornerFan(static_cast<int>(pts.size()), tris);
    emit(pts, std::span<const Color>(&color, 1), tris);
}

void Canvas::fillRect(Rect rect, Color color) { fillRectGradient(rect, color, color); }

void Canvas::fillRoundedRect(Rect rect, float radius, Color color) {
    const float w = std::fabs(rect.width()), h = std::fabs(rect.height());
    // At most half the shorter side, so opposite corners cannot overlap: a 100 by 20 rectangle
    // asked for radius 50 gets 10 and becomes a pill.
    radius = std::min({radius, w * 0.5f, h * 0.5f});
    if (!(radius > 0.0f)) {
        fillRect(rect, color);
        return;
    }
    if (color.a == 0) return;
    const Rect r{{std::min(rect.min.x, rect.max.x), std::min(rect.min.y, rect.max.y)},
                 {std::max(rect.min.x, rect.max.x), std::max(rect.min.y, rect.max.y)}};
    const int quarter = std::max(2, segmentsFor(radius * maxAxis(stack_.back())) / 4);
    // The order matters: centre k gets the quarter turn starting at k · 90 degrees, so k = 0 must
    // be the corner at maximum x and y. Another order would make the outline cross itself.
    const Vec2 centres[4] = {{r.max.x - radius, r.max.y - radius},
                             {r.min.x + radius, r.max.y - radius},
                             {r.min.x + radius, r.min.y + radius},
                             {r.max.x - radius, r.min.y + radius}};
    std::vector<Vec2> pts;
    pts.reserve(4 * (quarter + 1));
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= quarter; ++i)
            pts.push_back(centres[k] + unitAt(kPi * 0.5f * (k + static_cast<float>(i) / quarter)) * radius);
    std::vector<int> tris;
    cornerFan(static_cast<int>(pts.size()), tris);
    emit(pts, std::span<const Color>(&color, 1), tris);
}

void Canvas::fillRectGradient(Rect rect, Color bottom, Color top) {
    if (bottom.a == 0 && top.a == 0) return;
    if (rect.width() == 0.0f || rect.height() == 0.0f) return;
    const Vec2 pts[4] = {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
    // Matches the corner order above: the two corners at rect.min.y take `bottom`, the two at
    // rect.max.y take `top`.
    const Color colors[4] = {bottom, bottom, top, top};
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    emit(pts, colors, tris);
}

void Canvas::strokeLine(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 pts[2] = {a, b};
    strokePolyline(pts, width, color, false);
}

// Gives each point one vertex on either side of the path, and neighbouring segments share that
// pair, so joins have no gaps. Repeated points are removed first because a segment of no length
// has no direction to take a normal from.
void Canvas::strokePolyline(std::span<const Vec2> points, float width, Color color, bool closed) {
    const float hw = width * 0.5f;
    if (color.a == 0 || !(hw > 0.0f)) return;
    std::vector<Vec2> p;
    p.reserve(points.size());
    for (Vec2 q : points)
        if (p.empty() || !(p.back() == q)) p.push_back(q);
    if (closed && p.size() > 1 && p.front() == p.back()) p.pop_back();
    const std::size_t m = p.size();
    if (m < 2) return;
    // Two points enclose nothing; closing them would draw the same segment twice.
    if (m < 3) closed = false;

    auto normalOf = [&](std::size_t from, std::size_t to) {
        const Vec2 dir = (p[to] - p[from]).normalized();
        return Vec2{-dir.y, dir.x};
    };
    std::vector<Vec2> pts;
    pts.reserve(2 * m);
    for (std::size_t i = 0; i < m; ++i) {
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i + 1 < m;
        Vec2 offset;
        if (hasPrev && hasNext) {
            const Vec2 n0 = normalOf((i + m - 1) % m, i);
            const Vec2 n1 = normalOf(i, (i + 1) % m);
            Vec2 miter = (n0 + n1).normalized();
            if (miter == Vec2{}) miter = n1;  // the path turns straight back
            // The offset grows as the corner sharpens so that the edges stay `hw` from the path: a
            // right angle gives hw / 0.707 ≈ 1.41 hw. The floor of 0.25 holds it to 4 hw.
            const float cosHalf = std::max(dot(miter, n1), 1.0f / kMiterLimit);
            offset = miter * (hw / cosHalf);
        } else {
            // An open end is cut square at its point, with no cap beyond it.
            offset = (hasNext ? normalOf(i, i + 1) : normalOf(i - 1, i)) * hw;
        }
        pts.push_back(p[i] + offset);
        pts.push_back(p[i] - offset);
    }
    std::vector<int> tris;
    const std::size_t segments = closed ? m : m - 1;
    tris.reserve(segments * 6);
    for (std::size_t s = 0; s < segments; ++s) {
        const int l0 = static_cast<int>(2 * s), r0 = l0 + 1;
        // The modulo leads a closed path's last segment back to the first pair; on an open path it
        // has no effect.
        const int l1 = static_cast<int>(2 * ((s + 1) % m)), r1 = l1 + 1;
        tris.insert(tris.end(), {l0, r0, r1, l0, r1, l1});
    }
    emit(pts, std::span<const Color>(&color, 1), tris);
}

void Canvas::fillArc(Vec2 center, float innerRadius, float outerRadius, float startDegrees, float sweepDegrees,
                     Color color) {
    innerRadius = innerRadius > 0.0f ? innerRadius : 0.0f;
    if (color.a == 0 || !(outerRadius > innerRadius) || !std::isfinite(sweepDegrees) || sweepDegrees == 0.0f) return;
    sweepDegrees = std::clamp(sweepDegrees, -360.0f, 360.0f);
    const float start = startDegrees * kPi / 180.0f;
    const float sweep = sweepDegrees * kPi / 180.0f;
    // The arc takes its share of the full circle's segments: 90 degrees of a 40-segment circle
    // uses 10. A negative sweep runs the other way with the same count.
    const int n = std::max(1, static_cast<int>(std::ceil(segmentsFor(outerRadius * maxAxis(stack_.back())) *
                                                         std::fabs(sweepDegrees) / 360.0f)));
    std::vector<Vec2> pts;
    std::vector<int> tris;
    // Without an inner radius the arc is a pie slice fanned from the centre; otherwise outer and
    // inner points alternate and each step is a quad of two triangles. Both list n + 1 steps, so a
    // full turn repeats its first position and needs no wrap.
    if (innerRadius == 0.0f) {
        pts.push_back(center);
        for (int i = 0; i <= n; ++i) pts.push_back(center + unitAt(start + sweep * i / n) * outerRadius);
        for (int i = 0; i < n; ++i) tris.insert(tris.end(), {0, 1 + i, 2 + i});
    } else {
        for (int i = 0; i <= n; ++i) {
            const Vec2 u = unitAt(start + sweep * i / n);
            pts.push_back(center + u * outerRadius);
            pts.push_back(center + u * innerRadius);
        }
        for (int i = 0; i < n; ++i) {
            const int o0 = 2 * i, i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
            tris.insert(tris.end(), {o0, o1, i1, o0, i1, i0});
        }
    }
    emit(pts, std::span<const Color>(&color, 1), tris);
}

void Canvas::drawText(std::string_view text, Vec2 position, float height, Color color, TextAlign align) {
    if (text.empty() || color.a == 0) return;
    // Only the position goes through the full transform. The target gets a single height, so
    // rotation and uneven stretch do not reach the glyphs.
    const float pixelHeight = height * stack_.back().scaleFactor();
    const float alpha = alpha_.back();
    if (!(pixelHeight >= 1.0f) || alpha <= 0.0f) return;
    flush();  // text lands above every shape drawn before it
    const Vec2 at = stack_.back().apply(position);
    target_.drawText(text, at, pixelHeight, alpha < 1.0f ? color.fade(alpha) : color, align);
    if (!boxes_.empty()) {
        const Vec2 size = target_.measureText(text, pixelHeight);
        // Centred unless the alignment says otherwise; vertically the box extends half the text's
        // height either side of the position.
        float left = at.x - size.x * 0.5f;
        if (align == TextAlign::Left) left = at.x;
        if (align == TextAlign::Right) left = at.x - size.x;
        widenBox({{left, at.y - size.y * 0.5f}, {left + size.x, at.y + size.y * 0.5f}}, pixelHeight);
    }
}

Vec2 Canvas::measureText(std::string_view text, float height) {
    const float scale = stack_.back().scaleFactor();
    if (text.empty() || !(scale > 0.0f) || !(height > 0.0f)) return {};
    // Measured at the pixel height drawText() would use and then scaled back, so layout agrees
    // with what is drawn: height 10 at scale 2 is measured at 20, and a width of 60 pixels is
    // returned as 30.
    const Vec2 pixels = target_.measureText(text, height * scale);
    return pixels / scale;
}

void Canvas::flush() {
    if (!indices_.empty()) target_.drawTriangles(vertices_, indices_);
    // Both buffers are emptied together, because the indices count from the start of the vertex
    // buffer.
    vertices_.clear();
    indices_.clear();
}

}  // namespace platform
