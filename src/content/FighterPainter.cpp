/*
 * Paints one posed fighter as layered flat shapes, working from the back of the picture to the
 * front. paintFighter builds a short-lived Painter over the caller's canvas, look and skeleton,
 * and its paint() enters the body's frame and draws aura, far limbs, torso, near leg, coat tails,
 * head and near arm in that order. Limbs go through LimbSpan, which turns a fraction of limb
 * length into a point, radius or direction, so skin, cloth, stripes and cuffs share one measure.
 * Shapes gathered in a Group get a common outline, while details go straight onto the canvas on
 * top. The figure faces negative x with y pointing up, and each canvas push has to be matched by a
 * pop.
 */
#include "content/FighterPainter.h"

#include "content/ColorShades.h"
#include "content/HairAndHats.h"
#include "content/OutlinedShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {

using platform::Affine2;
using platform::Canvas;
using platform::Color;
using platform::Vec2;

namespace {

// Reaches limb colours through col() only, so a colour passed straight to the canvas does not
// darken on the far side.
constexpr float kFarShade = 0.76f;

// A quarter turn counterclockwise with y up: {1, 0} becomes {0, 1}. Length is kept, so a unit
// vector stays one.
Vec2 perpendicular(Vec2 v) { return {-v.y, v.x}; }
// t is not clamped here; values outside 0 to 1 run past the ends.
Vec2 along(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
// In degrees, from -180 to 180, to suit the rotation arguments it is passed to.
float angleOf(Vec2 v) { return std::atan2(v.y, v.x) * 180.0f / platform::kPi; }

// A sub-segment [from, to] (fractions of the whole limb a -> b -> c) of a two-bone limb.
struct LimbSpan {
    Vec2 a, b, c;
    // Nominal bone lengths handed in by the caller, not measured from a, b and c. Both must be
    // above zero, because point() and radius() divide by them.
    float lenAB, lenBC;
    float ra, rb, rc;  // radii at a, b, c

    // Turns f into a distance from a, then picks the bone that holds it. With two bones of 0.4 and
    // f = 0.75, d is 0.6, which is 0.2 past b and so halfway from b to c. The clamp stops at c
    // when f exceeds 1 or rounding overshoots; there is no matching clamp below 0.
    Vec2 point(float f) const {
        const float d = f * (lenAB + lenBC);
        if (d <= lenAB) return along(a, b, d / lenAB);
        return along(b, c, std::min(1.0f, (d - lenAB) / lenBC));
    }
    // Splits at the middle joint exactly as point() does, so the two agree on where f lies. The
    // taper is linear on each bone: radii 0.15 and 0.118 give 0.134 halfway along the first.
    float radius(float f) const {
        const float d = f * (lenAB + lenBC);
        if (d <= lenAB) return ra + (rb - ra) * (d / lenAB);
        return rb + (rc - rb) * std::min(1.0f, (d - lenAB) / lenBC);
    }
    // Fraction at which the middle joint sits; arms use it for the elbow.
    float knee() const { return lenAB / (lenAB + lenBC); }
    // The joint itself counts as part of the first bone, so a band ending exactly there lines up
    // with a to b.
    Vec2 direction(float f) const { return f * (lenAB + lenBC) <= lenAB ? (b - a).normalized() : (c - b).normalized(); }
    // A flat band across the limb ending at `f` (a hem, a cuff, a wrap), `width` long along the limb.
    void band(Canvas& canvas, float f, float width, float grow, Color color) const {
        // The band runs back from f towards a. Here f is a fraction but width is in canvas units,
        // and the quad takes its direction and radius from f alone, so it stays a straight
        // rectangle even if it reaches back over the joint.
        const Vec2 p = point(f);
        const Vec2 dir = direction(f);
        const Vec2 side{-dir.y, dir.x};
        const float r = radius(f) + grow;
        const Vec2 quad[4] = {p + side * r, p - side * r, p - side * r - dir * width, p + side * r - dir * width};
        canvas.fillPolygon(quad, color);
    }
    // Capsules covering the limb from `from` to `to`, thickened by `grow`.
    void cover(Group& g, float from, float to, float grow, Color color, float flare = 0.0f) const {
        // An empty or reversed span adds nothing. Otherwise shapes are only added to g, and the
        // caller must draw the group to see them.
        if (to <= from) return;
        const float k = knee();
        // The span is cut at the joint so the cloth bends with the limb. Flare belongs to the far
        // end alone: with the joint at 0.5, a span ending at 0.4 gets one flared capsule, while
        // one ending at 0.9 gets a plain capsule to 0.5 and a flared one after it.
        if (from < k) {
            const float end = std::min(to, k);
            g.capsule(point(from), point(end), radius(from) + grow, radius(end) + grow + (to <= k ? flare : 0.0f),
                      color);
        }
        if (to > k) {
            // Starts from the same point and radius where the first capsule ended, so no step
            // shows at the joint.
            const float start = std::max(from, k);
            g.capsule(point(start), point(to), radius(start) + grow, radius(to) + grow + flare, color);
        }
    }
};

// Holds references, so it must not outlive the call that supplies them. It is filled by aggregate
// initialisation in paintFighter, which makes the order of these members significant.
struct Painter {
    Canvas& canvas;
    const FighterLook& look;
    const rig::Skeleton& s;
    const PaintOptions& options;
    // Scales thickness: limb radii and the torso's x coordinates. Bone lengths and heights up the
    // torso are left alone, so a heavier fighter is wider but no taller.
    float bulk;

    // Far limbs: darker and a touch cooler, so even white cloth reads as being in shadow.
    Color col(Color c, bool far) const {
        if (!far) return c;
        const Color d = shade(c, kFarShade);
        // Moves a channel 14% of the way to its target, so the result stays between the two and
        // fits a byte. A shaded grey of 190 becomes 170, 171 and 180: blue loses least, which
        // gives the cool cast.
        auto mixTo = [](std::uint8_t v, int target) { return static_cast<std::uint8_t>(v + (target - v) * 0.14f); };
        // Alpha comes from the original colour, so translucent details such as the shoe gloss and
        // the tattoo stay translucent on far limbs.
        return {mixTo(d.r, 50), mixTo(d.g, 60), mixTo(d.b, 120), c.a};
    }

    // ---- Legs ----
    void leg(const rig::Skeleton::Leg& leg, bool far) {
        // Layers go skin, footwear, wraps, then trousers, so a long trouser leg falls over the
        // boot top and the wraps instead of being tucked into them.
        LimbSpan span{leg.hip,    leg.knee,     leg.ankle,     rig::kThigh,
                      rig::kShin, 0.15f * bulk, 0.118f * bulk, 0.085f * bulk};
        const Color skin = col(look.skin, far);
        // Divided by the rig's foot length instead of normalized, so it is a unit vector only
        // while the rig keeps the toe exactly kFoot from the ankle. The footwear offsets below
        // rely on that.
        const Vec2 footDir = (leg.toe - leg.ankle) * (1.0f / rig::kFoot);
        // For a foot pointing along {-1, 0} this gives {0, -1}, straight down. The sign depends on
        // the figure facing negative x.
        const Vec2 soleSide{-footDir.y, footDir.x};  // points out of the sole

        // Bare skin wherever the trousers do not reach.
        const bool tallBoot = look.feet == Footwear::FeltBoot || look.feet == Footwear::Boot;
        // When skin is needed it is painted for the whole leg and the trousers then cover the
        // upper part, so no gap can open at the hem. It is skipped when trousers reach the ankle,
        // or pass 0.8 of the leg above a tall boot.
        if (look.legCover < 0.99f && !(tallBoot && look.legCover > 0.8f)) {
            Group g;
            span.cover(g, 0.0f, 1.0f, 0.0f, skin);
            g.draw(canvas);
        }

        // Feet and footwear.
        {
            Group g;
            const Vec2 heel = leg.ankle - footDir * 0.05f + soleSide * 0.015f;
            const Vec2 toe = leg.toe + soleSide * 0.02f;
            // Styles differ in how far the capsule ends are pushed out along the foot and in its
            // radii, with the heel end the thicker one throughout.
            switch (look.feet) {
                case Footwear::Bare:
                    g.capsule(heel, toe, 0.068f, 0.058f, skin);
                    break;
                case Footwear::Slipper:
                    g.capsule(heel, toe + footDir * 0.015f, 0.078f, 0.066f, col(look.footColor, far));
                    break;
                case Footwear::Sneaker:
                    g.capsule(heel - footDir * 0.02f, toe + footDir * 0.025f, 0.092f, 0.08f, col(look.footColor, far));
                    break;
                case Footwear::Shoe:
                    g.capsule(heel - footDir * 0.01f, toe + footDir * 0.03f, 0.074f, 0.062f, col(look.footColor, far));
                    break;
                case Footwear::Boot:
                case Footwear::FeltBoot: {
                    // Share of the shin the boot covers, measured upwards from the ankle.
                    const float up = look.feet == Footwear::FeltBoot ? 0.55f : 0.32f;
                    const Vec2 shinTop = along(leg.ankle, leg.knee, up);
                    const Color boot = col(look.footColor, far);
                    // radius() counts from the hip over the whole leg, so the shin share has to be
                    // converted. With thigh and shin equal, a share of 0.55 is 0.275 of the leg,
                    // which gives 1 - 0.275 = 0.725. The extra 0.03 keeps the boot wider than the
                    // leg inside it.
                    g.capsule(shinTop, leg.ankle,
                              span.radius(1.0f - up * rig::kShin / (rig::kThigh + rig::kShin)) + 0.03f, 0.1f * bulk,
                              boot);
                    g.capsule(heel - footDir * 0.02f, toe + footDir * 0.03f, 0.095f, 0.08f, boot);
                    break;
                }
            }
            g.draw(canvas);
            // Soles and details, inside the outline.
            if (look.feet == Footwear::Slipper || look.feet == Footwear::Sneaker) {
                // Slightly under the heel radii used above (0.092 and 0.078). Three quarters of it
                // sets the centre of the sole stroke, 0.0675 from the foot's axis for a sneaker.
                const float r = look.feet == Footwear::Sneaker ? 0.09f : 0.076f;
                canvas.strokeLine(heel + soleSide * (r * 0.75f) - footDir * 0.02f,
                                  toe + soleSide * (r * 0.75f) + footDir * 0.02f, 0.045f, col(look.soleColor, far));
                if (look.feet == Footwear::Sneaker)
                    canvas.strokeLine(along(heel, toe, 0.25f) - soleSide * 0.01f,
                                      along(heel, toe, 0.7f) + soleSide * 0.03f, 0.03f, col(look.soleColor, far));
            } else if (look.feet == Footwear::Shoe) {
                canvas.fillEllipse(along(heel, toe, 0.6f) - soleSide * 0.03f, {0.06f, 0.02f},
                                   col(Color{255, 255, 255, 110}, far), angleOf(footDir));
            } else if (look.feet == Footwear::Bare) {
                canvas.fillCircle(toe - soleSide * 0.005f + footDir * 0.03f, 0.03f, shade(skin, 0.9f));
            }
            if (look.ankleWraps) {
                span.band(canvas, 0.99f, 0.13f, 0.012f, col(look.wrapColor, far));
                span.band(canvas, 0.93f, 0.015f, 0.012f, col(shade(look.wrapColor, 0.8f), far));
            }
        }

        // Trousers or shorts.
        if (look.legCover > 0.0f) {
            Group g;
            const bool baggy = look.top == TopStyle::BikerCoat || look.top == TopStyle::Gi;
            const bool shorts = look.legCover < 0.5f;
            // Shorts take precedence over a baggy top, so legCover 0.4 flares by 0.07 even with a
            // gi.
            const float flare = shorts ? 0.07f : baggy ? 0.03f : 0.0f;
            // The skin was covered with no growth, so the added 0.028 puts the cloth outside it on
            // both sides.
            span.cover(g, 0.0f, look.legCover, 0.028f, col(look.legColor, far), flare);
            g.draw(canvas);
            if (look.legStripe) {
                // Pulled in at both ends so the stripe stops short of the hip and the hem.
                const float from = 0.03f, to = look.legCover - 0.03f;
                const Color stripe = col(*look.legStripe, far);
                const float k = span.knee();
                auto stripeSeg = [&](float f0, float f1) {
                    const Vec2 a = span.point(f0), b = span.point(f1);
                    // Each piece works out its own side, since thigh and shin can point in
                    // different directions.
                    Vec2 side = perpendicular((b - a).normalized());
                    if (side.x < 0) side = -side;  // the outer side of the leg faces the back in our view
                    canvas.strokeLine(a + side * (span.radius(f0) * 0.45f), b + side * (span.radius(f1) * 0.45f), 0.03f,
                                      stripe);
                };
                // One straight stroke per bone; a single stroke from hip to hem would cut across a
                // bent knee.
                if (from < k) stripeSeg(from, std::min(to, k));
                if (to > k) stripeSeg(std::max(from, k), to);
            }
            // Grows 0.01 less than the trousers do, so the trim stays just inside their edge and
            // leaves the outline showing.
            if (look.legTrim) span.band(canvas, look.legCover, 0.045f, 0.018f + flare, col(*look.legTrim, far));
        }
    }

    // ---- Arms ----
    void arm(const rig::Skeleton::Arm& arm, bool far, bool holdsWeapon) {
        // Layers go skin, wraps, sleeve, weapon, then hand. The sleeve hides wraps it reaches, and
        // the hand comes last so the fist closes over the weapon's grip.
        LimbSpan span{arm.shoulder,  arm.elbow,     arm.hand,      rig::kUpperArm,
                      rig::kForearm, 0.105f * bulk, 0.088f * bulk, 0.074f * bulk};
        const Color skin = col(look.skin, far);
        const Vec2 foreDir = (arm.hand - arm.elbow).normalized();

        if (look.sleeve < 0.99f) {
            Group g;
            span.cover(g, 0.0f, 1.0f, 0.0f, skin);
            g.draw(canvas);
            if (look.tattoo && look.sleeve < 0.5f) {
                // Turned to the upper arm's angle. The sleeve is painted later, so one that
                // reaches beyond 0.38 of the arm covers the tattoo.
                const Vec2 p = span.point(0.38f);
                canvas.fillEllipse(p, {0.05f, 0.035f}, col(Color{40, 90, 110, 220}, far),
                                   angleOf(arm.elbow - arm.shoulder));
                canvas.fillCircle(p, 0.018f, col(Color{200, 40, 50, 220}, far));
            }
        }
        if (look.wristWraps) {
            span.band(canvas, 0.97f, 0.16f, 0.012f, col(look.wrapColor, far));
            span.band(canvas, 0.88f, 0.015f, 0.012f, col(shade(look.wrapColor, 0.8f), far));
        }
        if (look.sleeve > 0.0f) {
            Group g;
            const float flare = look.top == TopStyle::Gi ? 0.035f : 0.0f;
            span.cover(g, 0.0f, look.sleeve, 0.026f, col(look.sleeveColor, far), flare);
            g.draw(canvas);
            if (look.sleeveStripe) {
                const Color stripe = col(*look.sleeveStripe, far);
                auto stripeSeg = [&](Vec2 a, Vec2 b, float ra, float rb) {
                    Vec2 side = perpendicular((b - a).normalized());
                    if (side.x < 0) side = -side;
                    canvas.strokeLine(a + side * (ra * 0.55f), b + side * (rb * 0.55f), 0.028f, stripe);
                };
                const float k = span.knee();
                // Keeps the stripe clear of the cuff. With the elbow at 0.5, a full sleeve gives
                // pieces from 0.05 to 0.5 and from 0.5 to 0.96, while a sleeve of 0.4 gives one
                // piece ending at 0.36.
                const float end = look.sleeve - 0.04f;
                stripeSeg(span.point(0.05f), span.point(std::min(k, end)), span.radius(0.05f),
                          span.radius(std::min(k, end)));
                if (end > k) stripeSeg(span.point(k), span.point(end), span.radius(k), span.radius(end));
            }
            if (look.cuff) span.band(canvas, look.sleeve, 0.06f, 0.02f + flare, col(*look.cuff, far));
        }

        // Both conditions matter: paint() passes holdsWeapon for the near arm only, and the option
        // may be empty.
        if (holdsWeapon && options.weapon) {
            const WeaponKind kind = *options.weapon;
            // The transform is read from right to left: the grip moves to the origin, the art
            // turns, then it moves to a point just beyond the hand. Subtracting 90 degrees lines
            // the weapon's y axis up with the forearm, which leaves its x axis lying across the
            // fist.
            const Vec2 grip = weaponGrip(kind);
            // Held across the fist like a stick: the business end out on the thumb side.
            canvas.push(Affine2::translate(arm.hand + foreDir * 0.03f) * Affine2::rotate(angleOf(foreDir) - 90.0f) *
                        Affine2::translate(-grip));
            drawWeapon(canvas, kind);
            canvas.pop();
        }

        Group hand;
        if (look.gloves) {
            const Vec2 c = arm.hand + foreDir * 0.05f;
            hand.capsule(arm.hand - foreDir * 0.04f, arm.hand + foreDir * 0.01f, 0.1f * bulk, 0.11f * bulk,
                         col(look.gloveColor, far));
            hand.circle(c, 0.155f * bulk, col(look.gloveColor, far));
            hand.draw(canvas);
            // The offset is in the body's frame and not along the forearm, so the shine keeps to
            // the upper left of the glove however the arm turns.
            canvas.fillEllipse(c + Vec2{-0.04f, 0.05f}, {0.06f, 0.035f}, Color{255, 255, 255, 90}, 30.0f);
            canvas.strokeLine(arm.hand - foreDir * 0.045f + perpendicular(foreDir) * 0.09f,
                              arm.hand - foreDir * 0.045f - perpendicular(foreDir) * 0.09f, 0.035f,
                              col(Color{250, 250, 250, 255}, far));
        } else {
            hand.circle(arm.hand + foreDir * 0.035f, 0.098f * bulk, skin);
            hand.draw(canvas);
            canvas.fillCircle(arm.hand + foreDir * 0.06f + perpendicular(foreDir) * 0.03f, 0.035f, shade(skin, 0.9f));
        }
    }

    // ---- Torso ----
    void torso() {
        const float w = bulk;
        // From here until the pop, the origin is the pelvis, y runs up the spine and negative x is
        // the front. Hips and waistband go first so that the top overlaps them.
        canvas.push(Affine2::translate(s.pelvis) * Affine2::rotate(s.torsoAngle));
        const Color top = look.top == TopStyle::BareChest ? look.skin : look.topColor;
        const bool longTop = look.top == TopStyle::Gi || look.top == TopStyle::BikerCoat ||
                             look.top == TopStyle::PaddedCoat || look.top == TopStyle::LeatherJacket;
        // Long tops start their lower capsule at 0.04 instead of 0.16, so they hang further over
        // the hips.
        const float bottom = longTop ? -0.06f : 0.06f;

        // Hips in the trousers' colour, under the top.
        {
            Group g;
            const bool shorts = look.legCover < 0.5f;
            g.ellipse({0.01f, shorts ? -0.02f : 0.0f}, {(shorts ? 0.26f : 0.22f) * w, shorts ? 0.2f : 0.17f},
                      look.legColor);
            g.draw(canvas);
        }
        if (look.waistband) {
            Group g;
            g.capsule({-0.2f * w, 0.06f}, {0.2f * w, 0.06f}, 0.055f, 0.055f, *look.waistband);
            g.draw(canvas);
        }

        Group body;
        if (look.top == TopStyle::Vest) {
            body.capsule({0.0f, 0.12f}, {0.0f, 0.6f}, 0.23f * w, 0.265f * w, look.shirtColor);
            // Set towards the back and slightly narrower than the shirt capsule under it, which
            // leaves a strip of shirt showing down the front.
            body.capsule({0.06f * w, bottom + 0.08f}, {0.05f * w, 0.6f}, 0.2f * w, 0.25f * w, look.topColor);
        } else {
            body.capsule({0.0f, bottom + 0.1f}, {0.0f, 0.6f}, 0.23f * w, 0.27f * w, top);
        }
        // Added to the body's group so that chest and belly share one outline. The belly value
        // changes only the height: 1.0 gives 0.28, while the width depends on bulk.
        if (look.belly > 0.0f)
            body.ellipse({-0.09f * w, 0.22f}, {0.25f * w, 0.23f * look.belly + 0.05f},
                         look.top == TopStyle::Vest ? look.shirtColor : top);
        body.draw(canvas);
        // Light from the upper left: a soft highlight on the chest and shade along the back.
        canvas.fillEllipse({-0.08f * w, 0.44f}, {0.12f * w, 0.14f}, Color{255, 255, 255, 40});
        canvas.fillCapsule({0.2f * w, 0.16f}, {0.21f * w, 0.56f}, 0.04f, 0.05f, Color{0, 0, 0, 36});

        const Color trim = look.topTrim;
        // These details are drawn directly on the finished body, so they get no outline and later
        // strokes cover earlier ones. Fastenings and lapels use negative x, and emblems on the
        // back use positive x.
        switch (look.top) {
            case TopStyle::Gi: {
                // Crossed lapels and the shadowed inner panel.
                const std::vector<Vec2> inner{{-0.22f * w, 0.56f}, {-0.05f * w, 0.7f}, {-0.18f * w, 0.12f}};
                canvas.fillPolygon(inner, shade(look.topColor, 0.88f));
                canvas.strokeLine({0.04f * w, 0.72f}, {-0.2f * w, 0.1f}, 0.07f, trim);
                // Retraces the lapel with a thinner, darker stroke, which leaves a line down the
                // middle of it.
                canvas.strokeLine({0.04f * w, 0.72f}, {-0.2f * w, 0.1f}, 0.02f, shade(trim, 0.8f));
                break;
            }
            case TopStyle::SilkJacket: {
                canvas.strokeLine({-0.16f * w, 0.68f}, {-0.19f * w, 0.04f}, 0.045f, trim);
                for (float y : {0.52f, 0.4f, 0.28f}) canvas.strokeLine({-0.26f * w, y}, {-0.1f * w, y}, 0.035f, trim);
                canvas.fillCapsule({-0.14f * w, 0.7f}, {0.16f * w, 0.7f}, 0.05f, 0.05f, trim);
                // An embroidered medallion on the back.
                canvas.fillCircle({0.1f * w, 0.42f}, 0.08f, shade(trim, 0.95f));
                // Painting the jacket's colour over the middle turns the disc into a ring 0.03
                // wide.
                canvas.fillCircle({0.1f * w, 0.42f}, 0.05f, look.topColor);
                break;
            }
            case TopStyle::BareChest: {
                const Color line = shade(look.skin, 0.78f);
                canvas.fillArc({-0.12f * w, 0.5f}, 0.12f, 0.145f, 200.0f, 110.0f, line);
                canvas.strokeLine({-0.19f * w, 0.3f}, {-0.09f * w, 0.3f}, 0.022f, line);
                canvas.strokeLine({-0.19f * w, 0.2f}, {-0.09f * w, 0.2f}, 0.022f, line);
                canvas.strokeLine({-0.14f * w, 0.34f}, {-0.14f * w, 0.12f}, 0.022f, line);
                break;
            }
            case TopStyle::Suit: {
                const std::vector<Vec2> shirt{{-0.25f * w, 0.64f}, {0.02f * w, 0.72f}, {-0.17f * w, 0.3f}};
                canvas.fillPolygon(shirt, look.shirtColor);
                // Painted after the shirt but before the lapels, so the lapels overlap the edges
                // of the tie.
                if (look.tie) {
                    const std::vector<Vec2> tie{
                        {-0.14f * w, 0.66f}, {-0.08f * w, 0.64f}, {-0.13f * w, 0.3f}, {-0.19f * w, 0.34f}};
                    canvas.fillPolygon(tie, *look.tie);
                    canvas.fillCircle({-0.11f * w, 0.65f}, 0.035f, *look.tie);
                }
                if (look.chain)
                    canvas.fillArc({-0.12f * w, 0.66f}, 0.14f, 0.165f, 215.0f, 95.0f, Color{250, 200, 50, 255});
                // These two strokes follow the long edges of the shirt triangle and hide its bare
                // sides.
                canvas.strokeLine({0.02f * w, 0.72f}, {-0.17f * w, 0.3f}, 0.05f, trim);
                canvas.strokeLine({-0.25f * w, 0.64f}, {-0.17f * w, 0.3f}, 0.035f, trim);
                canvas.fillCircle({-0.21f * w, 0.22f}, 0.025f, shade(trim, 0.7f));
                canvas.fillCircle({-0.21f * w, 0.12f}, 0.025f, shade(trim, 0.7f));
                break;
            }
            case TopStyle::BikerCoat: {
                const std::vector<Vec2> shirt{{-0.25f * w, 0.62f}, {-0.06f * w, 0.7f}, {-0.2f * w, 0.38f}};
                canvas.fillPolygon(shirt, look.shirtColor);
                canvas.strokeLine({-0.06f * w, 0.7f}, {-0.22f * w, 0.0f}, 0.05f, trim);
                canvas.fillCapsule({-0.06f * w, 0.74f}, {0.2f * w, 0.7f}, 0.06f, 0.06f, trim);
                // Embroidered characters down the back.
                for (int i = 0; i < 3; ++i) {
                    // Rows centre on 0.56, 0.40 and 0.24. Each reaches from 0.05 above to 0.07
                    // below, so the 0.16 step leaves a gap of 0.04 between characters.
                    const float y = 0.56f - i * 0.16f;
                    canvas.strokeLine({0.06f * w, y}, {0.18f * w, y}, 0.03f, trim);
                    canvas.strokeLine({0.12f * w, y + 0.05f}, {0.12f * w, y - 0.07f}, 0.03f, trim);
                    canvas.strokeLine({0.07f * w, y - 0.06f}, {0.17f * w, y - 0.05f}, 0.025f, trim);
                }
                break;
            }
            case TopStyle::Tracksuit: {
                canvas.strokeLine({-0.2f * w, 0.7f}, {-0.22f * w, 0.04f}, 0.03f, trim);
                canvas.fillCapsule({-0.18f * w, 0.72f}, {0.14f * w, 0.7f}, 0.055f, 0.055f, shade(look.topColor, 0.85f));
                canvas.strokeLine({-0.16f * w, 0.75f}, {0.13f * w, 0.73f}, 0.025f, trim);
                canvas.fillCapsule({-0.2f * w, 0.04f}, {0.2f * w, 0.04f}, 0.05f, 0.05f, shade(look.topColor, 0.8f));
                canvas.fillCircle({-0.1f * w, 0.5f}, 0.035f, trim);
                break;
            }
            case TopStyle::LeatherJacket: {
                const std::vector<Vec2> tee{{-0.25f * w, 0.62f}, {-0.02f * w, 0.72f}, {-0.18f * w, 0.42f}};
                canvas.fillPolygon(tee, look.shirtColor);
                const std::vector<Vec2> collar{
                    {-0.02f * w, 0.74f}, {0.16f * w, 0.7f}, {-0.02f * w, 0.5f}, {-0.1f * w, 0.56f}};
                canvas.fillPolygon(collar, shade(look.topColor, 1.4f));
                canvas.strokeLine({-0.02f * w, 0.72f}, {-0.2f * w, 0.0f}, 0.03f, trim);
                canvas.fillCapsule({0.04f * w, 0.2f}, {-0.04f * w, 0.56f}, 0.03f, 0.03f, Color{255, 255, 255, 50});
                break;
            }
            case TopStyle::PaddedCoat: {
                // Gives six quilting seams, from 0 up to about 0.65, each rising slightly towards
                // the back.
                for (float y = 0.0f; y < 0.66f; y += 0.13f)
                    canvas.strokeLine({-0.24f * w, y}, {0.24f * w, y + 0.02f}, 0.022f, trim);
                canvas.strokeLine({-0.16f * w, 0.7f}, {-0.24f * w, -0.02f}, 0.03f, trim);
                canvas.fillEllipse({0.0f, 0.72f}, {0.22f * w, 0.09f}, Color{120, 92, 64, 255});
                break;
            }
            case TopStyle::Hoodie: {
                const std::vector<Vec2> pocket{
                    {-0.26f * w, 0.3f}, {-0.02f * w, 0.32f}, {0.04f * w, 0.1f}, {-0.24f * w, 0.08f}};
                canvas.fillPolygon(pocket, shade(look.topColor, 0.82f));
                canvas.strokeLine({-0.16f * w, 0.68f}, {-0.2f * w, 0.46f}, 0.022f, trim);
                canvas.strokeLine({-0.08f * w, 0.68f}, {-0.1f * w, 0.48f}, 0.022f, trim);
                canvas.fillCapsule({-0.22f * w, 0.06f}, {0.22f * w, 0.06f}, 0.05f, 0.05f, shade(look.topColor, 0.85f));
                break;
            }
            case TopStyle::Vest: {
                canvas.strokeLine({-0.14f * w, 0.7f}, {-0.15f * w, 0.02f}, 0.03f, look.topTrim);
                canvas.fillCircle({0.1f * w, 0.42f}, 0.09f, Color{200, 160, 40, 255});
                canvas.fillCircle({0.1f * w, 0.42f}, 0.05f, look.topColor);
                break;
            }
        }

        // With coat tails the belt waits for coatTails(); drawn here, it would be covered by the
        // near leg and the tails.
        if (look.belt && !hasCoatTails()) belt(w);
        canvas.pop();
    }

    // Coats and the gi hang over the tops of the thighs (drawn after the near leg).
    bool hasCoatTails() const { return look.top == TopStyle::Gi || look.top == TopStyle::PaddedCoat; }

    // In the torso's frame.
    void belt(float w) {
        // Dereferences look.belt, so callers must check it first, as torso() and coatTails() do.
        // Both also set up the same pelvis frame before calling.
        Group g;
        g.polygon({{-0.255f * w, 0.03f}, {0.25f * w, 0.05f}, {0.25f * w, 0.14f}, {-0.255f * w, 0.13f}}, *look.belt);
        if (look.beltTails) {
            g.capsule({-0.2f * w, 0.08f}, {-0.27f * w, -0.2f}, 0.04f, 0.045f, *look.belt);
            g.capsule({-0.2f * w, 0.08f}, {-0.17f * w, -0.22f}, 0.04f, 0.045f, *look.belt);
            // The knot is added after the two tails so that it sits over the place where they
            // meet.
            g.circle({-0.2f * w, 0.09f}, 0.065f, *look.belt);
        }
        g.draw(canvas);
    }

    // ---- Head ----
    void head() {
        // The origin is now the head's centre, turned by the head's own angle. The face and the
        // hair are positioned in this frame too.
        canvas.push(Affine2::translate(s.headCenter) * Affine2::rotate(s.headAngle));
        const Vec2 neckLocal = {0.0f, -rig::kNeck};
        const Color skin = look.skin;
        const Color hair = look.hair;

        // Things behind the head.
        if (look.headwear == Headwear::Headband) {
            Group g;
            g.capsule({0.24f, 0.08f}, {0.46f, -0.12f}, 0.035f, 0.05f, look.headwearColor);
            g.capsule({0.24f, 0.06f}, {0.42f, -0.24f}, 0.035f, 0.05f, look.headwearColor);
            g.draw(canvas);
        }
        if (look.headwear == Headwear::Bandana) {
            Group g;
            g.capsule({0.26f, 0.08f}, {0.44f, -0.08f}, 0.04f, 0.06f, look.headwearColor);
            g.capsule({0.26f, 0.06f}, {0.36f, -0.18f}, 0.04f, 0.055f, look.headwearColor);
            g.draw(canvas);
        }
        if (look.headwear == Headwear::Hood) {
            Group g;
            g.ellipse({0.06f, 0.02f}, {0.4f, 0.41f}, shade(look.headwearColor, 0.85f));
            g.capsule({0.12f, -0.1f}, {0.2f, -0.4f}, 0.2f, 0.16f, shade(look.headwearColor, 0.85f));
            g.draw(canvas);
        }
        if (hairShowsBehindHead(look.hairStyle)) {
            Group g;
            // A little larger than the skull and shifted back and up, so a rim of hair is left
            // showing once the head is painted over it.
            g.circle({0.05f, 0.03f}, rig::kHeadRadius + 0.015f, hair);
            g.draw(canvas);
        }

        // The head itself: skull, jaw, nose and neck as one outlined piece.
        {
            // One group keeps outlines from appearing where neck, jaw and nose meet the skull.
            Group g;
            g.capsule(neckLocal + Vec2{0.03f, -0.05f}, {0.02f, -0.1f}, 0.095f * bulk, 0.1f * bulk, skin);
            g.circle({0.0f, 0.0f}, rig::kHeadRadius, skin);
            g.ellipse({-0.06f, -0.11f}, {0.23f, 0.2f}, skin);
            g.circle({-0.285f, -0.01f}, 0.055f, skin);
            g.draw(canvas);
        }
        canvas.fillEllipse({-0.1f, 0.14f}, {0.1f, 0.07f}, Color{255, 255, 255, 45}, -20.0f);

        // Ear.
        if (look.headwear != Headwear::Hood && look.headwear != Headwear::Ushanka) {
            // A separate group, so the ear has its own thin outline on top of the head. Since the
            // earpiece is nested here, a hood or ushanka hides it as well.
            Group g;
            g.ellipse({0.1f, -0.04f}, {0.045f, 0.068f}, skin, -10.0f);
            g.draw(canvas, 0.025f);
            canvas.fillArc({0.1f, -0.04f}, 0.012f, 0.028f, 60.0f, 200.0f, shade(skin, 0.75f));
            if (look.earpiece) {
                canvas.fillCircle({0.09f, -0.05f}, 0.028f, Color{30, 30, 34, 255});
                canvas.strokeLine({0.1f, -0.07f}, {0.14f, -0.28f}, 0.015f, Color{200, 200, 210, 220});
            }
        }

        // Comes before face() so that brows, eyes and glasses end up on top of fringes and hat
        // brims.
        paintHairAndHats(canvas, look);
        face();
        canvas.pop();
    }

    // Relies on the frame pushed by head(). Pain above 0.5 switches to the hurt eyes, brow and
    // open mouth, but sunglasses replace the eyes and brow altogether, and a mask ends the method
    // before the beard and mouth.
    void face() {
        const bool hurt = s.pain > 0.5f;
        const Color ink{30, 22, 30, 255};
        // A shaved head takes its brow colour from the skin, and bleached hair is darkened more
        // than other styles so the brow still stands out.
        const Color brow = look.hairStyle == HairStyle::BleachedSpikes ? shade(look.hair, 0.6f)
                           : look.hairStyle == HairStyle::Shaved       ? shade(look.skin, 0.5f)
                                                                       : shade(look.hair, 0.8f);
        if (look.sunglasses) {
            Group g;
            g.polygon({{-0.31f, 0.1f}, {-0.04f, 0.11f}, {-0.07f, -0.02f}, {-0.27f, -0.03f}}, Color{18, 18, 24, 255});
            g.draw(canvas, 0.015f);
            canvas.strokeLine({-0.05f, 0.1f}, {0.08f, 0.06f}, 0.03f, Color{18, 18, 24, 255});
            canvas.strokeLine({-0.26f, 0.07f}, {-0.17f, 0.08f}, 0.025f, Color{140, 180, 255, 160});
        } else if (hurt) {
            // The two strokes meet at {-0.13, 0.03} and form a screwed-up eye shaped like ">".
            canvas.strokeLine({-0.24f, 0.08f}, {-0.13f, 0.03f}, 0.035f, ink);
            canvas.strokeLine({-0.24f, 0.0f}, {-0.13f, 0.03f}, 0.035f, ink);
        } else {
            canvas.fillEllipse({-0.17f, 0.04f}, {0.062f, 0.075f}, Color{255, 255, 255, 255});
            // Set forward of the white's centre, so the fighter looks the way it faces.
            canvas.fillCircle({-0.2f, 0.035f}, 0.036f, ink);
            canvas.fillCircle({-0.21f, 0.05f}, 0.012f, Color{255, 255, 255, 255});
        }
        if (!look.sunglasses) {
            if (hurt) canvas.strokeLine({-0.27f, 0.14f}, {-0.1f, 0.17f}, 0.045f, brow);
            else canvas.strokeLine({-0.27f, 0.11f}, {-0.09f, 0.17f}, 0.05f, brow);
        }

        if (look.mask) {
            Group g;
            g.polygon({{-0.33f, -0.02f}, {-0.04f, 0.0f}, {0.02f, -0.2f}, {-0.1f, -0.3f}, {-0.3f, -0.22f}},
                      Color{246, 246, 250, 255});
            g.draw(canvas, 0.02f);
            canvas.strokeLine({-0.04f, -0.02f}, {0.07f, 0.0f}, 0.018f, Color{230, 230, 236, 255});
            // Beard, mustache and mouth would otherwise be painted over the mask.
            return;
        }
        if (look.beard) {
            // Along the jaw from the sideburn round the chin, leaving the mouth clear.
            Group g;
            g.polygon({{0.06f, -0.04f},
                       {0.1f, -0.14f},
                       {0.02f, -0.28f},
                       {-0.12f, -0.35f},
                       {-0.25f, -0.3f},
                       {-0.29f, -0.2f},
                       {-0.24f, -0.2f},
                       {-0.16f, -0.24f},
                       {-0.06f, -0.2f},
                       {0.0f, -0.1f}},
                      look.hair);
            g.draw(canvas, 0.022f);
        }
        // A beard brings a mustache with it even when the mustache flag is off.
        if (look.mustache || look.beard) canvas.fillEllipse({-0.2f, -0.11f}, {0.085f, 0.03f}, look.hair, -4.0f);
        if (hurt) {
            canvas.fillEllipse({-0.2f, -0.17f}, {0.055f, 0.05f}, Color{120, 20, 30, 255});
            canvas.fillEllipse({-0.2f, -0.19f}, {0.035f, 0.02f}, Color{230, 90, 100, 255});
        } else {
            canvas.strokeLine({-0.25f, -0.16f}, {-0.13f, -0.17f}, 0.03f, look.beard ? Color{60, 30, 30, 255} : ink);
        }
    }

    // Repaints the lower end of the coat over the top of the near thigh, so it must run after the
    // near leg. It then draws the belt that torso() left out.
    void coatTails() {
        if (!hasCoatTails()) return;
        canvas.push(Affine2::translate(s.pelvis) * Affine2::rotate(s.torsoAngle));
        Group g;
        g.capsule({0.0f, 0.1f}, {0.0f, -0.04f}, 0.23f * bulk, 0.22f * bulk, look.topColor);
        g.draw(canvas);
        if (look.belt) belt(bulk);
        canvas.pop();
    }

    void aura() {
        // Below this level the glow would be practically invisible, so the work is skipped.
        if (s.aura <= 0.01f) return;
        // Speed streaks behind the body and a flare of rays round the striking foot.
        for (int i = 0; i < 5; ++i) {
            const float y = -0.5f + i * 0.32f;
            // The remainders run 0, 1, 2, 0, 1, giving lengths 1.2, 1.7, 2.2, 1.2 and 1.7 before
            // scaling by the aura, so the streaks end unevenly.
            const float len = 1.2f + 0.5f * ((i * 7) % 3);
            const Vec2 a{0.35f, y}, b{0.35f + len * s.aura, y + 0.1f};
            // The last two corners coincide, which narrows the streak to a point. The colours
            // match the corners by index, so it also fades to clear at that tip.
            const Vec2 quad[4] = {a + Vec2{0, 0.035f}, a - Vec2{0, 0.035f}, b, b};
            const Color colours[4] = {look.auraColor.fade(0.55f * s.aura), look.auraColor.fade(0.55f * s.aura),
                                      look.auraColor.fade(0.0f), look.auraColor.fade(0.0f)};
            canvas.fillPolygonColored(quad, colours);
        }
        if (s.aura > 0.5f) {
            // Stretches the upper half of the aura range to 0 to 1, so the rays grow from nothing:
            // an aura of 0.75 gives 0.5.
            const float flare = (s.aura - 0.5f) * 2.0f;
            for (int i = 0; i < 8; ++i) {
                const float ang = (i * 45.0f + 10.0f) * platform::kPi / 180.0f;
                const Vec2 d{std::cos(ang), std::sin(ang)};
                const Vec2 side{-d.y, d.x};
                // Odd rays reach 0.70 and even ones 0.45 at full flare, which makes a spiky star.
                const Vec2 tip = s.nearLeg.toe + d * (0.45f + 0.25f * (i % 2)) * flare;
                const Vec2 tri[3] = {s.nearLeg.toe + side * 0.06f, s.nearLeg.toe - side * 0.06f, tip};
                canvas.fillPolygon(tri, Color{255, 250, 200, 255}.fade(0.75f * flare));
            }
        }
        const Color glow = look.auraColor.fade(0.35f * s.aura);
        const float g = 0.16f * s.aura;
        // Widens each limb by g as two capsules. For legs the second runs from knee straight to
        // toe, passing over the ankle joint.
        auto limb = [&](const auto& a, const auto& b, const auto& c, float r) {
            canvas.fillCapsule(a, b, r + g, r + g, glow);
            canvas.fillCapsule(b, c, r + g, r + g * 0.8f, glow);
        };
        limb(s.farLeg.hip, s.farLeg.knee, s.farLeg.toe, 0.13f);
        limb(s.nearLeg.hip, s.nearLeg.knee, s.nearLeg.toe, 0.13f);
        limb(s.farArm.shoulder, s.farArm.elbow, s.farArm.hand, 0.1f);
        limb(s.nearArm.shoulder, s.nearArm.elbow, s.nearArm.hand, 0.1f);
        canvas.fillCapsule(s.pelvis, s.neck, 0.3f + g, 0.3f + g, glow);
        canvas.fillCircle(s.headCenter, rig::kHeadRadius + g * 1.2f, glow);
        canvas.fillCircle(s.nearLeg.toe, 0.18f + 0.2f * s.aura, look.auraColor.fade(0.5f * s.aura));
        canvas.fillCircle(s.nearLeg.toe, 0.08f + 0.08f * s.aura, Color{255, 255, 240, 255}.fade(0.8f * s.aura));
    }

    // The order of calls is the depth order. The aura comes first so the body covers its middle,
    // the tails must follow the near leg, and the near arm is last so that a raised fist passes in
    // front of the face.
    void paint() {
        canvas.push(s.body);
        aura();
        arm(s.farArm, true, false);
        leg(s.farLeg, true);
        torso();
        leg(s.nearLeg, false);
        coatTails();
        head();
        arm(s.nearArm, false, true);
        canvas.pop();
    }
};

}  // namespace

// The Painter is gone before this returns, so the default options temporary outlives the reference
// to it.
void paintFighter(Canvas& canvas, const FighterLook& look, const rig::Skeleton& skeleton, const PaintOptions& options) {
    Painter painter{canvas, look, skeleton, options, look.bulk};
    painter.paint();
}

void paintGroundShadow(Canvas& canvas, float groundLocalY, float heightAboveGround, float bulk) {
    // Fades linearly to nothing at 3 units up, and the clamp treats heights below zero as
    // standing. At 1.5 the fade is 0.5, giving a width of 0.675 times bulk, a height of 0.08 and
    // an opacity of 0.16.
    const float fade = std::clamp(1.0f - heightAboveGround / 3.0f, 0.0f, 1.0f);
    if (fade <= 0.0f) return;
    const float width = (0.55f + 0.25f * fade) * bulk;
    canvas.fillEllipse({0.05f, groundLocalY}, {width, 0.1f * (0.6f + 0.4f * fade)},
                       Color{0, 0, 0, 255}.fade(0.32f * fade));
}

}  // namespace content
