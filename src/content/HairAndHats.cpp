/*
 * Paints a fighter's hair and then its headwear onto the head. Both are chosen independently from
 * the look, so a hat goes over whatever hair is there, and neither switch changes the other's
 * shapes. Most styles build a closed outline from an arc around the skull plus a few hand-placed
 * points, collect it in a group and draw that, then put highlights and trim straight on the
 * canvas. Those details must follow the group's draw or the shape would cover them.
 */
#include "content/HairAndHats.h"

#include <cmath>
#include <vector>

#include "content/FighterPainter.h"
#include "content/OutlinedShapes.h"
#include "content/RigPose.h"

namespace content {

using platform::Canvas;
using platform::Color;
using platform::Vec2;

// Expects the canvas to be in the head's own space: the origin at the head's centre, the face
// towards negative x and y pointing up. Sizes are written as the head radius plus a margin, while
// the hairline points are fixed coordinates, so a change of head radius means revisiting those
// points.
void paintHairAndHats(Canvas& canvas, const FighterLook& look) {
    const Color hair = look.hair;
    const float r = rig::kHeadRadius;
    // Gives steps + 1 points along an arc, both ends included, with angles in degrees: 0 is the
    // back of the head, 90 the crown, 180 the face. From 165 to -30 in 10 steps the points lie
    // 19.5 degrees apart, running front to back. Steps must not be zero, as it is a divisor.
    auto arcPoints = [](float from, float to, float radius, int steps, Vec2 center = {}) {
        std::vector<Vec2> pts;
        for (int i = 0; i <= steps; ++i) {
            const float a = (from + (to - from) * i / steps) * platform::kPi / 180.0f;
            pts.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
        }
        return pts;
    };
    switch (look.hairStyle) {
        case HairStyle::None: break;
        case HairStyle::ShortSpiky: {
            Group g;
            std::vector<Vec2> pts;
            // Spikes from the forehead over the crown to the nape.
            const float angles[] = {165, 145, 125, 105, 85, 65, 45, 25, 5, -15, -35};
            for (int i = 0; i < 11; ++i) {
                const float a = angles[i] * platform::kPi / 180.0f;
                // Even entries are tips and odd ones the valleys between them. With 11 angles the
                // row both starts and ends on a tip; adding one angle means changing the loop
                // bound as well.
                const float rr = (i % 2 == 0) ? r + 0.1f : r + 0.015f;
                pts.push_back(Vec2{std::cos(a), std::sin(a)} * rr + Vec2{0.02f, 0.02f});
            }
            // The spikes end at the nape, so these points run back along the hairline to the
            // forehead. Listed in another order they would make the outline cross itself. The
            // other caps close the same way.
            pts.push_back({0.25f, -0.16f});
            pts.push_back({0.14f, 0.04f});
            pts.push_back({0.02f, 0.12f});
            pts.push_back({-0.12f, 0.12f});
            pts.push_back({-0.2f, 0.08f});
            pts.push_back({-0.28f, 0.12f});
            g.polygon(pts, hair);
            g.draw(canvas);
            break;
        }
        case HairStyle::TopKnot: {
            Group g;
            std::vector<Vec2> cap = arcPoints(165, -30, r + 0.02f, 10);
            cap.push_back({0.2f, -0.14f});
            cap.push_back({0.1f, 0.08f});
            cap.push_back({-0.12f, 0.15f});
            cap.push_back({-0.28f, 0.12f});
            g.polygon(cap, look.hair);
            g.circle({0.1f, r + 0.1f}, 0.11f, look.hair);
            g.draw(canvas);
            // The tie around the knot takes the headwear colour, even when the look has no
            // headwear.
            canvas.fillEllipse({0.08f, r + 0.01f}, {0.07f, 0.035f}, look.headwearColor);
            canvas.fillEllipse({0.06f, r + 0.13f}, {0.04f, 0.03f}, Color{255, 255, 255, 50});
            break;
        }
        case HairStyle::Buzz: {
            std::vector<Vec2> cap = arcPoints(160, -25, r + 0.012f, 10);
            cap.push_back({0.2f, -0.12f});
            cap.push_back({0.1f, 0.1f});
            cap.push_back({-0.1f, 0.17f});
            cap.push_back({-0.27f, 0.13f});
            // Filled directly instead of through a group, and only 0.012 beyond the skull, so it
            // reads as a close crop lying on the head.
            canvas.fillPolygon(cap, look.hair);
            break;
        }
        case HairStyle::SlickBack: {
            Group g;
            // The centre is moved slightly towards the back, which leaves more hair behind the
            // head than over the brow.
            std::vector<Vec2> cap = arcPoints(160, -40, r + 0.04f, 10, {0.02f, 0.0f});
            cap.push_back({0.2f, -0.16f});
            cap.push_back({0.12f, 0.1f});
            cap.push_back({-0.1f, 0.19f});
            cap.push_back({-0.27f, 0.16f});
            g.polygon(cap, look.hair);
            g.draw(canvas);
            canvas.strokeLine({-0.12f, 0.26f}, {0.14f, 0.24f}, 0.025f, Color{255, 255, 255, 70});
            canvas.strokeLine({-0.05f, 0.3f}, {0.2f, 0.18f}, 0.02f, Color{255, 255, 255, 50});
            break;
        }
        case HairStyle::Pompadour: {
            Group g;
            std::vector<Vec2> cap = arcPoints(150, -40, r + 0.03f, 9);
            cap.push_back({0.2f, -0.16f});
            cap.push_back({0.1f, 0.1f});
            cap.push_back({-0.1f, 0.16f});
            cap.push_back({-0.28f, 0.16f});
            g.polygon(cap, look.hair);
            // The quiff: a big roll jutting out over the forehead.
            g.ellipse({-0.2f, 0.3f}, {0.26f, 0.13f}, look.hair, 12.0f);
            g.draw(canvas);
            canvas.strokeLine({-0.38f, 0.32f}, {-0.06f, 0.39f}, 0.025f, Color{255, 255, 255, 70});
            break;
        }
        case HairStyle::BleachedSpikes: {
            Group g;
            std::vector<Vec2> pts;
            const float angles[] = {175, 155, 135, 115, 95, 75, 55, 35, 15, -5, -25};
            for (int i = 0; i < 11; ++i) {
                const float a = angles[i] * platform::kPi / 180.0f;
                // Tips stand 0.14 above the valleys, against 0.085 in the short spiky style, which
                // makes these spikes clearly longer.
                const float rr = (i % 2 == 0) ? r + 0.16f : r + 0.02f;
                pts.push_back(Vec2{std::cos(a), std::sin(a)} * rr + Vec2{0.03f, 0.03f});
            }
            pts.push_back({0.24f, -0.16f});
            pts.push_back({0.12f, 0.06f});
            pts.push_back({-0.1f, 0.13f});
            pts.push_back({-0.3f, 0.1f});
            g.polygon(pts, look.hair);
            g.draw(canvas);
            canvas.fillEllipse({0.0f, 0.28f}, {0.12f, 0.04f}, Color{255, 255, 255, 80});
            break;
        }
        case HairStyle::Shaved:
            // No hair shape at all, just a translucent shine on the bare scalp; the hair colour is
            // not used.
            canvas.fillEllipse({-0.04f, 0.2f}, {0.09f, 0.05f}, Color{255, 255, 255, 70}, -15.0f);
            break;
    }

    // Runs after the hair so that the headwear lies on top of it.
    switch (look.headwear) {
        case Headwear::None: break;
        case Headwear::Headband: {
            Group g;
            g.polygon({{-0.3f, 0.12f}, {0.29f, 0.17f}, {0.3f, 0.06f}, {-0.29f, 0.02f}}, look.headwearColor);
            g.draw(canvas, 0.03f);
            break;
        }
        case Headwear::Bandana: {
            Group g;
            std::vector<Vec2> cap = arcPoints(170, -10, r + 0.04f, 10);
            // Two points, back then front, close the cap with a nearly straight lower edge across
            // the brow.
            cap.push_back({0.26f, 0.02f});
            cap.push_back({-0.29f, 0.06f});
            g.polygon(cap, look.headwearColor);
            // The knot sits at positive x, at the back of the head.
            g.circle({0.28f, 0.06f}, 0.06f, look.headwearColor);
            g.draw(canvas);
            for (Vec2 p : {Vec2{-0.12f, 0.22f}, Vec2{0.06f, 0.26f}, Vec2{0.2f, 0.16f}, Vec2{-0.02f, 0.12f}, Vec2{0.14f, 0.06f}})
                canvas.fillCircle(p, 0.022f, look.headwearTrim);
            break;
        }
        case Headwear::FlatCap: {
            Group g;
            std::vector<Vec2> cap = arcPoints(175, -5, r + 0.035f, 10, {0.03f, 0.02f});
            cap.push_back({0.33f, 0.04f});
            cap.push_back({-0.3f, 0.09f});
            g.polygon(cap, look.headwearColor);
            // The peak reaches forward to x -0.48, well past the cap's front edge, and is darkened
            // to stand apart from the cap.
            g.polygon({{-0.2f, 0.14f}, {-0.48f, 0.08f}, {-0.45f, 0.04f}, {-0.2f, 0.06f}}, shade(look.headwearColor, 0.8f));
            g.draw(canvas);
            canvas.strokeLine({-0.1f, 0.32f}, {0.22f, 0.24f}, 0.018f, shade(look.headwearColor, 0.7f));
            break;
        }
        case Headwear::Ushanka: {
            Group g;
            const Color fur = look.headwearColor;
            // Ear flap hanging down over the ear, the fabric crown, and the fur brim turned up in front.
            g.capsule({0.1f, 0.02f}, {0.13f, -0.24f}, 0.13f, 0.1f, shade(fur, 0.92f));
            // A half circle raised by 0.08. Its ends are level, so the polygon closes with a flat
            // base and needs no extra points; the brim added next lies across that base.
            std::vector<Vec2> crown = arcPoints(180, 0, r + 0.06f, 10, {0.02f, 0.08f});
            g.polygon(crown, look.headwearTrim);
            g.ellipse({-0.02f, 0.15f}, {0.4f, 0.13f}, fur);
            g.draw(canvas);
            // Short slanted strokes suggest fur; each leans 0.04 towards the back at its top.
            for (float x : {-0.3f, -0.15f, 0.0f, 0.15f, 0.28f})
                canvas.strokeLine({x, 0.06f}, {x + 0.04f, 0.22f}, 0.02f, shade(fur, 0.8f));
            canvas.strokeLine({0.1f, -0.05f}, {0.13f, -0.2f}, 0.02f, shade(fur, 0.78f));
            canvas.fillCircle({-0.12f, 0.16f}, 0.05f, Color{240, 200, 80, 255});
            // The smaller red disc shares the centre of the one before and must come second to
            // leave a ring showing.
            canvas.fillCircle({-0.12f, 0.16f}, 0.028f, Color{220, 40, 40, 255});
            break;
        }
        case Headwear::Hood: {
            Group g;
            // The hood's rim around the face.
            std::vector<Vec2> rim = arcPoints(200, -50, r + 0.1f, 12, {0.04f, 0.02f});
            // The inner arc runs the opposite way to the outer one, so joining the lists traces a
            // single band, open at the bottom between 200 and 310 degrees. With both arcs in the
            // same direction the edges would cross the face.
            std::vector<Vec2> inner = arcPoints(-50, 200, r - 0.02f, 12, {-0.03f, 0.0f});
            // The arcs have different centres, which makes the band uneven: about 0.05 thick in
            // front of the face and about 0.19 at the back of the head.
            rim.insert(rim.end(), inner.begin(), inner.end());
            g.polygon(rim, look.headwearColor);
            g.draw(canvas);
            break;
        }
    }
}

}  // namespace content
