/*
 * Builds the menu icons from filled shapes on a canvas and gives buttons and panels their plates
 * and overlays. Each icon function works in a box from -1 to 1 with y pointing up, and drawIcon
 * scales that box to the requested size before picking the function. Ink goes down before colour,
 * so the order of calls inside an icon decides what stays visible. IconVisual and the two overlay
 * visuals read their object's UiRect on each draw, while styleButton reads the height once, when
 * it is called.
 */
#include "content/UiArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/ColorShades.h"
#include "platform/core/Engine.h"
#include "platform/core/Widgets.h"

namespace content {

using platform::Affine2;
using platform::Canvas;
using platform::Color;
using platform::Rect;
using platform::Vec2;

namespace {

// Icons are drawn in a box from -1 to 1 and scaled to their size.
constexpr float kLine = 0.075f;

// Angles run counter-clockwise from the right, so 90 degrees is straight up: polar(90, 0.5) is
// about (0, 0.5).
Vec2 polar(float degrees, float radius, Vec2 centre = {}) {
    const float a = degrees * platform::kPi / 180.0f;
    return centre + Vec2{std::cos(a), std::sin(a)} * radius;
}

// Walks ten corners 36 degrees apart, taking `outer` on even steps and `inner` on odd ones, which
// gives five tips. With no turn the first tip is at 90 degrees, the next corner is an inner one at
// 126, and a positive turn rotates the star counter-clockwise.
std::vector<Vec2> starPoints(Vec2 centre, float outer, float inner, float turnDegrees = 0.0f) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i)
        points.push_back(polar(90.0f + turnDegrees + i * 36.0f, i % 2 == 0 ? outer : inner, centre));
    return points;
}

// An outline with round joins: no mitre spikes at sharp corners, so every icon stays inside its box.
void outlined(Canvas& c, const std::vector<Vec2>& points, Color color) {
    // The modulo joins the last point back to the first; with no points the loop body never runs,
    // so there is no division by zero.
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The stroke is centred on the edge, so only its outer half, kLine wide, shows once the
        // fill covers the inner half. Filling first would leave the ink eating into the shape.
        c.strokeLine(points[i], points[(i + 1) % points.size()], kLine * 2.0f, palette::ink);
        // A disc as wide as the stroke fills the wedge left open between two edges at a corner.
        c.fillCircle(points[i], kLine, palette::ink);
    }
    c.fillPolygon(points, color);
}
// The ink is a full disc under the colour rather than a ring, so a translucent colour would be
// darkened by it.
void outlinedCircle(Canvas& c, Vec2 p, float r, Color color) {
    c.fillCircle(p, r + kLine, palette::ink);
    c.fillCircle(p, r, color);
}
// The ink's corner radius grows by kLine along with its sides, which keeps the border equally
// thick round the corners.
void outlinedRect(Canvas& c, Rect r, float radius, Color color) {
    c.fillRoundedRect({r.min - Vec2{kLine, kLine}, r.max + Vec2{kLine, kLine}}, radius + kLine, palette::ink);
    c.fillRoundedRect(r, radius, color);
}
// `width` is the coloured part alone. A width of 0.16 gives a colour radius of 0.08 and an ink
// radius of 0.155, and the round ends reach that far past `a` and `b`.
void outlinedLine(Canvas& c, Vec2 a, Vec2 b, float width, Color color) {
    c.fillCapsule(a, b, width * 0.5f + kLine, width * 0.5f + kLine, palette::ink);
    c.fillCapsule(a, b, width * 0.5f, width * 0.5f, color);
}

// Samples a parametric heart curve whose lowest point is 17 units below its centre, so dividing by
// 17 makes `size` the distance from the centre down to the tip. The cleft at the top is only 5
// units above the centre.
std::vector<Vec2> heartPoints(Vec2 centre, float size) {
    std::vector<Vec2> points;
    for (int i = 0; i < 28; ++i) {
        // The half step puts samples evenly on both sides of the cleft (t = 0) and the tip (t =
        // pi) and never on them. Samples 13 and 14 straddle the tip at about -16.8 instead of -17.
        const float t = (i + 0.5f) / 28.0f * 2.0f * platform::kPi;
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        points.push_back(centre + Vec2{x, y} * (size / 17.0f));
    }
    return points;
}

void coin(Canvas& c, Color color) {
    outlinedCircle(c, {0, 0}, 0.86f, shade(color, 0.8f));
    // Raising the face by 0.04 makes the darker disc beneath show as a thick lower edge: about 0.1
    // at the bottom against 0.02 at the top.
    c.fillCircle({0.0f, 0.04f}, 0.8f, color);
    c.fillArc({0, 0}, 0.58f, 0.66f, 0.0f, 360.0f, shade(color, 0.78f));
    c.fillPolygon(starPoints({0.0f, 0.0f}, 0.42f, 0.18f), shade(color, 0.82f));
    c.fillArc({0, 0}, 0.68f, 0.76f, 100.0f, 70.0f, Color{255, 255, 255, 150});
}

void cityBadge(Canvas& c, Color ring, Color fill) {
    outlinedCircle(c, {0, 0}, 0.9f, ring);
    c.fillCircle({0, 0}, 0.78f, fill);
}

void tokyoIcon(Canvas& c, Color color) {
    cityBadge(c, color, Color{40, 26, 70, 255});
    // Drawn before the tower, so the right leg and the crossbars pass in front of the disc.
    c.fillCircle({0.28f, 0.3f}, 0.26f, Color{255, 80, 80, 255});
    const Color tower{255, 255, 255, 255};
    // The two legs mirror each other about x = 0 and stop 0.08 apart at y = 0.5, where the mast
    // begins.
    c.fillPolygon(std::vector<Vec2>{{-0.5f, -0.62f}, {-0.3f, -0.62f}, {-0.04f, 0.5f}, {-0.12f, 0.5f}}, tower);
    c.fillPolygon(std::vector<Vec2>{{0.3f, -0.62f}, {0.5f, -0.62f}, {0.12f, 0.5f}, {0.04f, 0.5f}}, tower);
    c.fillRect({{-0.3f, -0.18f}, {0.3f, -0.08f}}, tower);
    c.fillRect({{-0.18f, 0.16f}, {0.18f, 0.24f}}, tower);
    c.fillRect({{-0.03f, 0.5f}, {0.03f, 0.78f}}, tower);
}

void moscowIcon(Canvas& c, Color color) {
    cityBadge(c, color, Color{40, 60, 110, 255});
    const Color dome{255, 220, 80, 255};
    c.fillRect({{-0.5f, -0.65f}, {0.5f, -0.1f}}, Color{230, 90, 80, 255});
    // The dome is widest at y = 0.1, where the red band crosses it, and narrows to a point at
    // 0.62.
    c.fillPolygon(std::vector<Vec2>{{-0.38f, -0.1f}, {0.38f, -0.1f}, {0.42f, 0.1f}, {0.0f, 0.62f}, {-0.42f, 0.1f}},
                  dome);
    c.strokeLine({-0.4f, 0.1f}, {0.4f, 0.1f}, 0.08f, Color{230, 60, 60, 255});
    // Starts at 0.6, just below the dome's point, so no gap opens between the two.
    c.fillRect({{-0.03f, 0.6f}, {0.03f, 0.8f}}, dome);
    for (float x : {-0.3f, 0.0f, 0.3f})
        c.fillRoundedRect({{x - 0.07f, -0.52f}, {x + 0.07f, -0.26f}}, 0.06f, Color{60, 40, 40, 255});
}

void washingtonIcon(Canvas& c, Color color) {
    cityBadge(c, color, Color{50, 80, 150, 255});
    const Color stone{250, 250, 246, 255};
    c.fillRect({{-0.62f, -0.62f}, {0.62f, -0.42f}}, stone);
    // Gives five columns, at -0.5, -0.3, -0.1, 0.1 and 0.3. The limit of 0.45 lies well away from
    // both 0.3 and 0.5, so rounding in the repeated additions cannot change the count.
    for (float x = -0.5f; x <= 0.45f; x += 0.2f) c.fillRect({{x, -0.42f}, {x + 0.08f, -0.1f}}, stone);
    c.fillRect({{-0.5f, -0.12f}, {0.5f, 0.0f}}, stone);
    c.fillEllipse({0.0f, 0.0f}, {0.38f, 0.4f}, stone);
    // Begins below the top of the ellipse, which is at 0.4, so the two pieces overlap and read as
    // one silhouette.
    c.fillRect({{-0.06f, 0.36f}, {0.06f, 0.62f}}, stone);
    c.fillCircle({0.0f, 0.66f}, 0.07f, stone);
}

void survive(Canvas& c, Color color) {
    const std::vector<Vec2> shield{{0.0f, 0.9f},  {0.75f, 0.62f}, {0.7f, -0.1f},
                                   {0.0f, -0.9f}, {-0.7f, -0.1f}, {-0.75f, 0.62f}};
    outlined(c, shield, color);
    // Repaints the right half in a darker tone to fold the shield along its middle. It reuses the
    // shield's own corners, so it stays inside the outline; move both lists together.
    c.fillPolygon(std::vector<Vec2>{{0.0f, 0.9f}, {0.75f, 0.62f}, {0.7f, -0.1f}, {0.0f, -0.9f}}, shade(color, 0.82f));
    outlined(c, starPoints({0.0f, 0.02f}, 0.44f, 0.19f), Color{255, 255, 255, 255});
}

void superKick(Canvas& c, Color color) {
    // A side kick in profile: the leg comes in from the right, the flexed foot drives its sole into a burst.
    outlined(c, starPoints({-0.56f, 0.2f}, 0.4f, 0.19f), Color{255, 250, 200, 255});
    // Streaks that thicken towards the left, in the direction of the kick, from a radius of 0.025
    // to 0.045.
    for (float y : {0.32f, 0.5f, -0.5f})
        c.fillCapsule({0.98f, y}, {0.5f, y + 0.03f}, 0.025f, 0.045f, Color{255, 255, 255, 210});
    // One closed outline for leg and foot, drawn after the burst so that the sole covers part of
    // it. The tones added after it have no ink of their own and must stay within these points.
    outlined(c,
             std::vector<Vec2>{{0.95f, 0.04f},
                               {0.0f, 0.12f},
                               {-0.06f, 0.46f},
                               {-0.16f, 0.66f},
                               {-0.36f, 0.6f},
                               {-0.44f, 0.1f},
                               {-0.38f, -0.2f},
                               {0.0f, -0.22f},
                               {0.95f, -0.3f}},
             color);
    c.strokeLine({-0.1f, 0.44f}, {-0.22f, 0.22f}, 0.05f, shade(color, 0.75f));
    c.fillCapsule({0.8f, -0.02f}, {0.1f, 0.04f}, 0.03f, 0.03f, Color{255, 255, 255, 110});
}

void slowMotion(Canvas& c, Color color) {
    outlinedRect(c, {{-0.62f, 0.7f}, {0.62f, 0.86f}}, 0.05f, shade(color, 0.8f));
    outlinedRect(c, {{-0.62f, -0.86f}, {0.62f, -0.7f}}, 0.05f, shade(color, 0.8f));
    // The glass pinches to a neck 0.16 wide at y = 0, and its outline is drawn over the inner
    // edges of the two end plates.
    outlined(
        c, std::vector<Vec2>{{-0.5f, 0.7f}, {0.5f, 0.7f}, {0.08f, 0.0f}, {0.5f, -0.7f}, {-0.5f, -0.7f}, {-0.08f, 0.0f}},
        Color{230, 240, 255, 255});
    // The upper sand stops at 0.06, just above the neck, and the lower heap rests on the bottom
    // edge at -0.7.
    c.fillPolygon(std::vector<Vec2>{{-0.3f, 0.45f}, {0.3f, 0.45f}, {0.0f, 0.06f}}, color);
    c.fillPolygon(std::vector<Vec2>{{-0.4f, -0.7f}, {0.4f, -0.7f}, {0.0f, -0.32f}}, color);
}

void restart(Canvas& c, Color color) {
    // The ink arc starts 5 degrees before the coloured one and ends 3 degrees after it: 70 to 360
    // against 75 to 357. That leaves ink across the tail end as well as along both sides.
    c.fillArc({0, 0}, 0.42f - kLine, 0.74f + kLine, 70.0f, 290.0f, palette::ink);
    outlined(c, std::vector<Vec2>{{0.05f, 0.88f}, {0.52f, 0.54f}, {0.02f, 0.2f}}, color);
    // Painted after the arrowhead so that its colour runs over the head's ink and the two join
    // without a dark seam.
    c.fillArc({0, 0}, 0.42f, 0.74f, 75.0f, 282.0f, color);
}

// Symmetric about y = 0, so the Back icon can reuse it with only x mirrored.
void next(Canvas& c, Color color) {
    outlined(c,
             std::vector<Vec2>{{-0.7f, 0.22f},
                               {0.05f, 0.22f},
                               {0.05f, 0.62f},
                               {0.8f, 0.0f},
                               {0.05f, -0.62f},
                               {0.05f, -0.22f},
                               {-0.7f, -0.22f}},
             color);
}

// The doorway is a notch in the outline itself, so ink lines its sides and whatever lies behind
// the icon shows through it.
void menu(Canvas& c, Color color) {
    outlined(c,
             std::vector<Vec2>{{0.0f, 0.85f},
                               {0.85f, 0.05f},
                               {0.6f, 0.05f},
                               {0.6f, -0.75f},
                               {0.18f, -0.75f},
                               {0.18f, -0.25f},
                               {-0.18f, -0.25f},
                               {-0.18f, -0.75f},
                               {-0.6f, -0.75f},
                               {-0.6f, 0.05f},
                               {-0.85f, 0.05f}},
             color);
}

// The tip reaches 0.8 to the right but the back edge only -0.5, which brings the triangle's centre
// of area close to the middle: (-0.5 + 0.8 - 0.5) / 3 is about -0.07.
void play(Canvas& c, Color color) {
    outlined(c, std::vector<Vec2>{{-0.5f, 0.78f}, {0.8f, 0.0f}, {-0.5f, -0.78f}}, color);
}

void pause(Canvas& c, Color color) {
    outlinedRect(c, {{-0.62f, -0.72f}, {-0.16f, 0.72f}}, 0.1f, color);
    outlinedRect(c, {{0.16f, -0.72f}, {0.62f, 0.72f}}, 0.1f, color);
}

// Eight teeth, 45 degrees apart, each add a root, two tip corners and a root in rising angle,
// which keeps the outline from crossing itself. The tooth at 0 runs from -13 to 13 degrees and the
// next begins at 32, leaving a 19 degree valley.
void gear(Canvas& c, Color color) {
    std::vector<Vec2> teeth;
    for (int i = 0; i < 8; ++i) {
        const float a = i * 45.0f;
        teeth.push_back(polar(a - 13.0f, 0.62f));
        teeth.push_back(polar(a - 9.0f, 0.86f));
        teeth.push_back(polar(a + 9.0f, 0.86f));
        teeth.push_back(polar(a + 13.0f, 0.62f));
    }
    outlined(c, teeth, color);
    // Ink on ink makes one solid disc of radius 0.335, which stands for the axle hole; it is
    // painted on, not cut out.
    outlinedCircle(c, {0, 0}, 0.26f, palette::ink);
}

// Shared by the speaker and mute icons, and kept left of about x = 0.13 so that each has room for
// its own marks.
void speakerBody(Canvas& c, Color color) {
    outlined(c,
             std::vector<Vec2>{
                 {-0.8f, -0.28f}, {-0.8f, 0.28f}, {-0.45f, 0.28f}, {0.05f, 0.72f}, {0.05f, -0.72f}, {-0.45f, -0.28f}},
             color);
}

void speaker(Canvas& c, Color color) {
    speakerBody(c, color);
    // Each wave is an ink band with a coloured band inside, 4 degrees shorter at both ends. The
    // ink of the inner wave ends at 0.495 and that of the outer starts at 0.525, so moving them
    // closer would merge them.
    c.fillArc({0.05f, 0.0f}, 0.3f - kLine, 0.42f + kLine, -50.0f, 100.0f, palette::ink);
    c.fillArc({0.05f, 0.0f}, 0.3f, 0.42f, -46.0f, 92.0f, color);
    c.fillArc({0.05f, 0.0f}, 0.6f - kLine, 0.72f + kLine, -50.0f, 100.0f, palette::ink);
    c.fillArc({0.05f, 0.0f}, 0.6f, 0.72f, -46.0f, 92.0f, color);
}

void mute(Canvas& c, Color color) {
    speakerBody(c, color);
    outlinedLine(c, {0.3f, -0.35f}, {0.85f, 0.35f}, 0.16f, palette::danger);
    outlinedLine(c, {0.3f, 0.35f}, {0.85f, -0.35f}, 0.16f, palette::danger);
}

void fullscreen(Canvas& c, Color color) {
    // Four corners pointing out.
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            // The signs place the corner and also turn both arms inwards. For (1, 1) the corner
            // (0.78, 0.62) gets arms ending at (0.36, 0.62) and (0.78, 0.28).
            const Vec2 corner{0.78f * sx, 0.62f * sy};
            outlinedLine(c, corner, corner - Vec2{0.42f * sx, 0.0f}, 0.16f, color);
            outlinedLine(c, corner, corner - Vec2{0.0f, 0.34f * sy}, 0.16f, color);
        }
}

// The tip comes first, then 13 points clockwise round a circle from 20 down to -200 degrees,
// passing the bottom at -90 on the seventh. Both ends of the arc lie at the same height, so the
// straight sides up to the tip match.
void drop(Canvas& c, Color color) {
    std::vector<Vec2> points{{0.0f, 0.9f}};
    for (int i = 0; i <= 12; ++i) points.push_back(polar(20.0f - i * 220.0f / 12.0f, 0.52f, {0.0f, -0.3f}));
    outlined(c, points, color);
}

// The 18 degree turn points one tip straight left, and the small inner radius makes the points
// thin.
void spark(Canvas& c, Color color) { outlined(c, starPoints({0, 0}, 0.9f, 0.28f, 18.0f), color); }

void vibration(Canvas& c, Color color) {
    // A phone between two pairs of shake marks.
    outlinedRect(c, {{-0.3f, -0.8f}, {0.3f, 0.8f}}, 0.12f, color);
    c.fillRect({{-0.18f, -0.52f}, {0.18f, 0.6f}}, palette::ink);
    // Multiplying x by the side mirrors the marks, giving two on the left and two on the right.
    for (int side : {-1, 1})
        for (float x : {0.5f, 0.74f}) outlinedLine(c, {x * side, 0.34f}, {x * side, -0.34f}, 0.12f, color);
}

void motion(Canvas& c, Color color) {
    // A ball with streaks behind it: things moving on screen.
    c.fillCircle({0.42f, 0.0f}, 0.42f + kLine, palette::ink);
    c.fillCircle({0.42f, 0.0f}, 0.42f, color);
    for (float y : {-0.3f, 0.0f, 0.3f}) outlinedLine(c, {-0.85f, y}, {-0.15f, y}, 0.13f, color);
}

// `color` tints only the plus; the heart keeps the health colour whatever the caller passes.
void continueIcon(Canvas& c, Color color) {
    // A heart with a plus: back on your feet with full health.
    outlined(c, heartPoints({-0.14f, 0.04f}, 0.8f), palette::health);
    // `a` is half the thickness of the plus's bars and `b` half their length. The twelve corners
    // go round its edge in order, so changing either value keeps the shape closed and even.
    const float a = 0.11f, b = 0.34f;
    const Vec2 o{0.5f, -0.42f};
    outlined(c,
             std::vector<Vec2>{o + Vec2{-a, b}, o + Vec2{a, b}, o + Vec2{a, a}, o + Vec2{b, a}, o + Vec2{b, -a},
                               o + Vec2{a, -a}, o + Vec2{a, -b}, o + Vec2{-a, -b}, o + Vec2{-a, -a}, o + Vec2{-b, -a},
                               o + Vec2{-b, a}, o + Vec2{-a, a}},
             color);
}

void gift(Canvas& c, Color color) {
    const Color ribbon{255, 220, 80, 255};
    outlinedRect(c, {{-0.72f, -0.85f}, {0.72f, 0.2f}}, 0.06f, color);
    outlinedRect(c, {{-0.85f, 0.2f}, {0.85f, 0.5f}}, 0.06f, shade(color, 1.15f));
    c.fillRect({{-0.13f, -0.85f}, {0.13f, 0.5f}}, ribbon);
    // The bow's ink ellipses are 0.08 wider and 0.07 taller in radius than the ribbon ones, a
    // border close to kLine. The knot goes on last to cover where the loops meet.
    c.fillEllipse({-0.3f, 0.66f}, {0.3f, 0.17f}, palette::ink, 25.0f);
    c.fillEllipse({0.3f, 0.66f}, {0.3f, 0.17f}, palette::ink, -25.0f);
    c.fillEllipse({-0.3f, 0.66f}, {0.22f, 0.1f}, ribbon, 25.0f);
    c.fillEllipse({0.3f, 0.66f}, {0.22f, 0.1f}, ribbon, -25.0f);
    c.fillCircle({0.0f, 0.56f}, 0.12f, ribbon);
}

void lock(Canvas& c, Color color) {
    c.fillArc({0.0f, 0.15f}, 0.26f - kLine, 0.46f + kLine, 0.0f, 180.0f, palette::ink);
    c.fillArc({0.0f, 0.15f}, 0.26f, 0.46f, 0.0f, 180.0f, shade(color, 0.85f));
    c.fillRect({{0.26f, 0.0f}, {0.46f, 0.16f}}, shade(color, 0.85f));
    c.fillRect({{-0.46f, 0.0f}, {-0.26f, 0.16f}}, shade(color, 0.85f));
    // The body follows the shackle because its ink, reaching up to 0.175, hides the cut ends of
    // the arc at 0.15.
    outlinedRect(c, {{-0.66f, -0.85f}, {0.66f, 0.1f}}, 0.1f, color);
    c.fillCircle({0.0f, -0.3f}, 0.13f, palette::ink);
    c.fillRect({{-0.05f, -0.6f}, {0.05f, -0.3f}}, palette::ink);
}

void check(Canvas& c, Color color) {
    // A single six-cornered outline, not two crossing strokes, so no ink line cuts through the
    // bend.
    outlined(c,
             std::vector<Vec2>{
                 {-0.85f, 0.05f}, {-0.55f, 0.35f}, {-0.22f, 0.02f}, {0.6f, 0.8f}, {0.88f, 0.5f}, {-0.22f, -0.6f}},
             color);
}

void star(Canvas& c, Color color) {
    outlined(c, starPoints({0.0f, -0.05f}, 0.92f, 0.4f), color);
    // Lightens the left half of the top point. The 90 and 126 degree corners repeat the first two
    // that starPoints makes, so the centre and both radii must match the call above.
    c.fillPolygon(std::vector<Vec2>{polar(90, 0.92f, {0.0f, -0.05f}), polar(126, 0.4f, {0.0f, -0.05f}), {0.0f, -0.05f}},
                  Color{255, 255, 255, 110});
}

void flag(Canvas& c, Color color) {
    // The pole comes first so that the cloth and its outline overlap it.
    outlinedLine(c, {-0.6f, -0.9f}, {-0.6f, 0.85f}, 0.12f, Color{230, 230, 236, 255});
    outlined(c, std::vector<Vec2>{{-0.55f, 0.85f}, {0.8f, 0.6f}, {0.35f, 0.32f}, {0.8f, 0.05f}, {-0.55f, 0.1f}}, color);
}

void heart(Canvas& c, Color color) {
    // At 0.92 the tip plus its outline ends near -0.985, so a noticeably larger heart would leave
    // the box.
    outlined(c, heartPoints({0.0f, 0.0f}, 0.92f), color);
    c.fillEllipse({-0.38f, 0.36f}, {0.16f, 0.1f}, Color{255, 255, 255, 120}, 40.0f);
}

// A soft highlight on a button's upper half and a darker lip along its bottom; darker while pressed.
class ButtonGloss : public platform::Visual {
public:
    // Works from the UiRect's present size and draws nothing without one. At a height of 100 the
    // inset is 10, the lip covers -40 to -26 and the highlight 2 to 40. The 0.3 and 28 corner rule
    // is the one styleButton uses, less the inset here so the curves run parallel; change them
    // together.
    void draw(Canvas& canvas) const override {
        const auto* rect = gameObject().get<platform::UiRect>();
        if (!rect) return;
        const float w = rect->size.x, h = rect->size.y;
        const float inset = std::min(10.0f, h * 0.1f);
        const float radius = std::max(0.0f, std::min(h * 0.3f, 28.0f) - inset);
        canvas.fillRoundedRect(
            {{-w * 0.5f + inset, -h * 0.5f + inset}, {w * 0.5f - inset, -h * 0.5f + inset + h * 0.14f}},
            std::min(radius, h * 0.07f), Color{0, 0, 0, 46});
        canvas.fillRoundedRect({{-w * 0.5f + inset, h * 0.02f}, {w * 0.5f - inset, h * 0.5f - inset}}, radius,
                               Color{255, 255, 255, 40});
        const auto* control = gameObject().get<platform::Control>();
        // The null test matters: without it, an object with no Control would count as pressed
        // whenever pressedControl() was null too. The overlay spans the full rect, so it darkens
        // the lip and highlight as well.
        if (control && engine().pressedControl() == control)
            canvas.fillRoundedRect({{-w * 0.5f, -h * 0.5f}, {w * 0.5f, h * 0.5f}}, std::min(h * 0.3f, 28.0f),
                                   Color{0, 0, 0, 70});
    }
    // Falls back to a unit square when there is no UiRect, although draw then paints nothing.
    Rect localBounds() const override {
        const auto* rect = gameObject().get<platform::UiRect>();
        const Vec2 half = rect ? rect->size * 0.5f : Vec2{0.5f, 0.5f};
        return {-half, half};
    }
};

// A thin gold frame inside a panel's edge and a sheen across its top.
class PanelFrame : public platform::Visual {
public:
    void draw(Canvas& canvas) const override {
        const auto* rect = gameObject().get<platform::UiRect>();
        if (!rect) return;
        const float w = rect->size.x, h = rect->size.y;
        const float inset = 18.0f;
        // With a side of 54 or less, the 18 unit inset on both edges would leave at most 18 units
        // inside, so such panels get neither frame nor sheen.
        if (w <= inset * 3 || h <= inset * 3) return;
        // The sheen hangs from the inset top edge and is a fifth of the height, up to 90. On a
        // panel 400 high it is 80 deep, from 102 to 182.
        canvas.fillRoundedRect(
            {{-w * 0.5f + inset, h * 0.5f - inset - std::min(90.0f, h * 0.2f)}, {w * 0.5f - inset, h * 0.5f - inset}},
            20.0f, Color{255, 255, 255, 18});
        const float x0 = -w * 0.5f + inset, x1 = w * 0.5f - inset, y0 = -h * 0.5f + inset, y1 = h * 0.5f - inset;
        // Corners are listed in order round the rectangle, since the polyline joins neighbours;
        // swapping two would draw a crossed frame.
        const Vec2 frame[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        canvas.strokePolyline(frame, 3.0f, palette::panelEdge.fade(0.35f), true);
    }
    Rect localBounds() const override {
        const auto* rect = gameObject().get<platform::UiRect>();
        const Vec2 half = rect ? rect->size * 0.5f : Vec2{0.5f, 0.5f};
        return {-half, half};
    }
};

}  // namespace

// The one-argument IconVisual constructor takes its colour from here. Some icons use it for only
// part of the picture, such as the ring of a city badge.
Color defaultIconColor(Icon icon) {
    switch (icon) {
        case Icon::Coin:
            return palette::coin;
        case Icon::Tokyo:
            return Color{255, 90, 150, 255};
        case Icon::Moscow:
            return Color{240, 70, 60, 255};
        case Icon::Washington:
            return Color{90, 160, 255, 255};
        case Icon::Survive:
            return palette::accent;
        case Icon::SuperKick:
            return palette::gold;
        case Icon::SlowMotion:
            return palette::ultimate;
        case Icon::Restart:
        case Icon::Next:
        case Icon::Menu:
        case Icon::Play:
        case Icon::Continue:
            return palette::textLight;
        case Icon::Gift:
            return Color{230, 60, 110, 255};
        case Icon::Lock:
            return palette::locked;
        case Icon::Check:
            return palette::success;
        case Icon::Star:
            return palette::gold;
        case Icon::Flag:
            return palette::danger;
        case Icon::Heart:
            return palette::health;
        case Icon::Back:
            return palette::textLight;
        case Icon::Pause:
        case Icon::Gear:
        case Icon::Speaker:
        case Icon::Mute:
        case Icon::Fullscreen:
            return palette::textLight;
        case Icon::Drop:
            return palette::health;
        case Icon::Spark:
            return palette::gold;
        case Icon::Vibration:
        case Icon::Motion:
            return palette::textLight;
    }
    // Reached only by a value outside the enumerators. With no default case in the switch, a
    // compiler can warn when a new icon is not handled.
    return palette::textLight;
}

void drawIcon(Canvas& canvas, Icon icon, Color color, float size) {
    // Returns before the push, so the canvas transform stack stays balanced; a negative size would
    // otherwise flip the icon.
    if (size <= 0.0f) return;
    // Half the size, because the box is 2 units across: at size 64 one unit becomes 32, and the
    // 0.075 outline becomes 2.4.
    canvas.push(Affine2::scale({size * 0.5f, size * 0.5f}));
    switch (icon) {
        case Icon::Coin:
            coin(canvas, color);
            break;
        case Icon::Tokyo:
            tokyoIcon(canvas, color);
            break;
        case Icon::Moscow:
            moscowIcon(canvas, color);
            break;
        case Icon::Washington:
            washingtonIcon(canvas, color);
            break;
        case Icon::Survive:
            survive(canvas, color);
            break;
        case Icon::SuperKick:
            superKick(canvas, color);
            break;
        case Icon::SlowMotion:
            slowMotion(canvas, color);
            break;
        case Icon::Restart:
            restart(canvas, color);
            break;
        case Icon::Next:
            next(canvas, color);
            break;
        case Icon::Menu:
            menu(canvas, color);
            break;
        case Icon::Play:
            play(canvas, color);
            break;
        case Icon::Continue:
            continueIcon(canvas, color);
            break;
        case Icon::Gift:
            gift(canvas, color);
            break;
        case Icon::Lock:
            lock(canvas, color);
            break;
        case Icon::Check:
            check(canvas, color);
            break;
        case Icon::Star:
            star(canvas, color);
            break;
        case Icon::Flag:
            flag(canvas, color);
            break;
        case Icon::Heart:
            heart(canvas, color);
            break;
        case Icon::Back:
            // The next arrow, pointing the other way.
            canvas.push(Affine2::scale({-1.0f, 1.0f}));
            // Mirrored inside the size scale, so the tip at 0.8 lands at -0.8. This inner push
            // needs its own pop before the shared one below the switch.
            next(canvas, color);
            canvas.pop();
            break;
        case Icon::Pause:
            pause(canvas, color);
            break;
        case Icon::Gear:
            gear(canvas, color);
            break;
        case Icon::Speaker:
            speaker(canvas, color);
            break;
        case Icon::Mute:
            mute(canvas, color);
            break;
        case Icon::Fullscreen:
            fullscreen(canvas, color);
            break;
        case Icon::Drop:
            drop(canvas, color);
            break;
        case Icon::Spark:
            spark(canvas, color);
            break;
        case Icon::Vibration:
            vibration(canvas, color);
            break;
        case Icon::Motion:
            motion(canvas, color);
            break;
    }
    // Undoes the size scale for every case, so a case must leave by break; returning early would
    // leave the scale on the canvas for later drawing.
    canvas.pop();
}

void IconVisual::draw(Canvas& canvas) const {
    const auto* rect = gameObject().get<platform::UiRect>();
    // The shorter side keeps the icon square: a 100 by 40 rect gives an icon of 40, centred.
    const float size = rect ? std::min(rect->size.x, rect->size.y) : 1.0f;
    drawIcon(canvas, icon, color, size);
}

// Reports the whole rect, which on an oblong object is larger than the square icon drawn in it.
Rect IconVisual::localBounds() const {
    const auto* rect = gameObject().get<platform::UiRect>();
    const Vec2 half = rect ? rect->size * 0.5f : Vec2{0.5f, 0.5f};
    return {-half, half};
}

// Can be called again to recolour a button: the existing image is reused and the gloss is added
// only once. Any colour, shape, corner radius or outline set on that image before is overwritten.
void styleButton(platform::GameObject& button, Color base) {
    auto* image = button.get<platform::ImageWidget>();
    if (!image) image = &button.add<platform::ImageWidget>(base, platform::ImageWidget::Shape::RoundedRect);
    image->color = base;
    image->shape = platform::ImageWidget::Shape::RoundedRect;
    const auto* rect = button.get<platform::UiRect>();
    // Read once here, so set the button's size first; a later resize moves the gloss but leaves
    // this corner radius as it was. A height of 80 gives 24, and from about 94 up, as with the
    // fallback of 100, it stays at 28.
    const float height = rect ? rect->size.y : 100.0f;
    image->cornerRadius = std::min(height * 0.3f, 28.0f);
    image->outlineColor = shade(base, 0.45f);
    image->outlineWidth = 6.0f;
    if (!button.get<ButtonGloss>()) button.add<ButtonGloss>();
}

// Like styleButton, it restyles an existing image and adds its overlay once, but the colours and
// the radius of 36 are fixed, so size does not matter at the time of the call.
void stylePanel(platform::GameObject& panel) {
    auto* image = panel.get<platform::ImageWidget>();
    if (!image) image = &panel.add<platform::ImageWidget>(palette::panel, platform::ImageWidget::Shape::RoundedRect);
    image->color = palette::panel;
    image->shape = platform::ImageWidget::Shape::RoundedRect;
    image->cornerRadius = 36.0f;
    image->outlineColor = palette::panelEdge;
    image->outlineWidth = 6.0f;
    if (!panel.get<PanelFrame>()) panel.add<PanelFrame>();
}

}  // namespace content
