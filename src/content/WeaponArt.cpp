/*
 * Paints the enemies' weapons from plain canvas shapes and answers which weapon a style carries
 * and where a hand holds it. An enemy style gives a kind, and that kind selects both the painter
 * and the grip point. The two share one drawing space, so moving a shape in a painter can call for
 * moving its grip too. Nothing is kept between calls: within a painter, later shapes simply cover
 * earlier ones, so the order of calls is the layering. The thrown look wraps the same painters in
 * a scale and a blur.
 */
#include "content/WeaponArt.h"

#include <cmath>
#include <vector>

namespace content {

using platform::Canvas;
using platform::Color;
using platform::Rect;
using platform::Vec2;

namespace {

constexpr Color kInk{24, 18, 30, 255};
constexpr float kLine = 0.03f;
// Used by both draw and localBounds of the thrown look, so the bounds grow along with the picture.
constexpr float kThrownScale = 1.35f;

// Fills with a dark outline around it, like the fighters.
void outlinedCapsule(Canvas& c, Vec2 a, Vec2 b, float ra, float rb, Color color) {
    // The ink goes first and kLine larger, and the colour then covers its middle: a radius of 0.05
    // gets ink out to 0.08, leaving a rim of 0.03.
    c.fillCapsule(a, b, ra + kLine, rb + kLine, kInk);
    c.fillCapsule(a, b, ra, rb, color);
}
void outlinedRoundedRect(Canvas& c, Rect r, float radius, Color color) {
    // The corner radius grows by kLine as well, which keeps the rim equally wide around the
    // corners.
    c.fillRoundedRect({r.min - Vec2{kLine, kLine}, r.max + Vec2{kLine, kLine}}, radius + kLine, kInk);
    c.fillRoundedRect(r, radius, color);
}
void outlinedPolygon(Canvas& c, const std::vector<Vec2>& points, Color color) {
    // The stroke is centred on the edge, hence the doubled width: of its 0.06 the fill covers the
    // inner half, and 0.03 stays visible outside.
    c.strokePolyline(points, kLine * 2.0f, kInk, true);
    c.fillPolygon(points, color);
}

void knife(Canvas& c) {
    outlinedPolygon(c, {{-0.34f, 0.0f}, {-0.22f, 0.06f}, {0.04f, 0.06f}, {0.04f, -0.05f}, {-0.2f, -0.05f}},
                    {214, 222, 232, 255});
    c.strokeLine({-0.26f, 0.035f}, {0.02f, 0.035f}, 0.02f, {255, 255, 255, 200});
    outlinedRoundedRect(c, {{0.04f, -0.08f}, {0.08f, 0.09f}}, 0.015f, {200, 170, 60, 255});
    outlinedCapsule(c, {0.1f, 0.0f}, {0.3f, 0.0f}, 0.045f, 0.05f, {40, 30, 40, 255});
    // Each wrap leans 0.03 to the right on its way up; the last runs from 0.26 to 0.29, still
    // short of the handle's end at 0.3.
    for (float x : {0.14f, 0.2f, 0.26f}) c.strokeLine({x, -0.045f}, {x + 0.03f, 0.045f}, 0.015f, {200, 40, 50, 255});
}

void nunchaku(Canvas& c) {
    const Color wood{150, 90, 40, 255};
    outlinedCapsule(c, {-0.36f, -0.08f}, {-0.06f, 0.0f}, 0.045f, 0.05f, wood);
    outlinedCapsule(c, {0.06f, 0.0f}, {0.36f, 0.06f}, 0.05f, 0.045f, wood);
    // The links must come after the sticks, whose inked ends overlap in the middle: the left one
    // reaches -0.06 + 0.05 + 0.03 = 0.02, past the origin.
    for (float t : {-0.02f, 0.0f, 0.02f}) c.fillCircle({t, 0.0f}, 0.018f, {170, 170, 180, 255});
    c.strokeLine({-0.3f, -0.05f}, {-0.12f, -0.01f}, 0.015f, {255, 220, 170, 120});
    c.strokeLine({0.12f, 0.02f}, {0.3f, 0.05f}, 0.015f, {255, 220, 170, 120});
}

void shuriken(Canvas& c) {
    std::vector<Vec2> star;
    for (int i = 0; i < 8; ++i) {
        // Corners sit 45 degrees apart, turned by 22.5. Even ones are tips and odd ones notches,
        // so the star has four points; the first tip lies at about (0.24, 0.10). The corner count
        // has to stay even for tips and notches to alternate where the outline closes.
        const float a = (i * 45.0f + 22.5f) * platform::kPi / 180.0f;
        const float r = i % 2 == 0 ? 0.26f : 0.08f;
        star.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    outlinedPolygon(c, star, {190, 196, 210, 255});
    c.fillCircle({0.0f, 0.0f}, 0.045f, kInk);
    c.strokeLine({-0.12f, 0.12f}, {-0.04f, 0.04f}, 0.02f, {255, 255, 255, 180});
}

void bottle(Canvas& c) {
    const Color glass{60, 140, 70, 255};
    outlinedCapsule(c, {-0.3f, 0.0f}, {0.02f, 0.0f}, 0.1f, 0.1f, glass);
    outlinedCapsule(c, {0.02f, 0.0f}, {0.26f, 0.0f}, 0.06f, 0.035f, glass);
    c.fillRect({{0.24f, -0.04f}, {0.3f, 0.04f}}, {200, 170, 60, 255});
    // The label is exactly as high as the glass fill, so the ink rim above and below it stays
    // visible.
    c.fillRect({{-0.22f, -0.1f}, {-0.06f, 0.1f}}, {240, 226, 190, 255});
    c.fillRect({{-0.18f, -0.03f}, {-0.1f, 0.03f}}, {200, 40, 40, 255});
    c.strokeLine({-0.34f, 0.05f}, {0.1f, 0.05f}, 0.025f, {255, 255, 255, 130});
}

void brick(Canvas& c) {
    outlinedRoundedRect(c, {{-0.22f, -0.12f}, {0.22f, 0.12f}}, 0.03f, {184, 70, 48, 255});
    c.fillRect({{-0.22f, 0.07f}, {0.22f, 0.12f}}, {214, 100, 70, 255});
    for (float x : {-0.1f, 0.06f}) c.fillCircle({x, -0.02f}, 0.035f, {130, 46, 34, 255});
    c.fillCircle({0.15f, -0.06f}, 0.02f, {130, 46, 34, 255});
}

void wrench(Canvas& c) {
    const Color steel{170, 176, 188, 255};
    outlinedCapsule(c, {-0.2f, 0.0f}, {0.3f, 0.0f}, 0.045f, 0.04f, steel);
    // The open jaw.
    std::vector<Vec2> jaw{{-0.38f, 0.1f},  {-0.3f, 0.13f},  {-0.18f, 0.07f}, {-0.18f, -0.07f},
                          {-0.3f, -0.13f}, {-0.38f, -0.1f}, {-0.3f, -0.05f}, {-0.3f, 0.05f}};
    // Drawn over the shaft's rounded end. The last two points step back from the tips at x -0.38
    // to -0.3, which cuts the mouth and makes the outline concave.
    outlinedPolygon(c, jaw, steel);
    c.strokeLine({-0.12f, 0.02f}, {0.26f, 0.02f}, 0.018f, {255, 255, 255, 150});
}

void sprayCan(Canvas& c) {
    outlinedRoundedRect(c, {{-0.22f, -0.1f}, {0.16f, 0.1f}}, 0.04f, {230, 60, 120, 255});
    c.fillRect({{-0.12f, -0.1f}, {0.0f, 0.1f}}, {250, 220, 60, 255});
    outlinedRoundedRect(c, {{0.16f, -0.07f}, {0.26f, 0.07f}}, 0.03f, {230, 230, 236, 255});
    c.fillRect({{0.26f, -0.02f}, {0.3f, 0.02f}}, kInk);
    c.strokeLine({-0.2f, 0.06f}, {0.14f, 0.06f}, 0.02f, {255, 255, 255, 140});
}

void pipe(Canvas& c) {
    outlinedCapsule(c, {-0.38f, 0.0f}, {0.38f, 0.0f}, 0.05f, 0.05f, {120, 126, 136, 255});
    // The collars stand out past the pipe's 0.05 but stay within its ink at 0.08, so a thin dark
    // edge remains around them.
    c.fillRect({{-0.4f, -0.065f}, {-0.32f, 0.065f}}, {80, 84, 92, 255});
    c.fillRect({{0.32f, -0.065f}, {0.4f, 0.065f}}, {80, 84, 92, 255});
    c.strokeLine({-0.3f, 0.022f}, {0.3f, 0.022f}, 0.02f, {255, 255, 255, 120});
}

void briefcase(Canvas& c) {
    // Held by the handle at the top; drawn with the handle towards +x so it trails behind the hand.
    outlinedRoundedRect(c, {{-0.26f, -0.16f}, {0.14f, 0.16f}}, 0.04f, {60, 40, 30, 255});
    c.strokeLine({-0.26f, 0.0f}, {0.14f, 0.0f}, 0.02f, {30, 20, 16, 255});
    c.fillRect({{0.1f, -0.08f}, {0.15f, -0.02f}}, {220, 190, 80, 255});
    c.fillRect({{0.1f, 0.02f}, {0.15f, 0.08f}}, {220, 190, 80, 255});
    // The same path is stroked twice, wide in ink and then narrower in brown, leaving a rim of
    // 0.0125 on either side.
    c.strokePolyline(std::vector<Vec2>{{0.14f, -0.06f}, {0.22f, -0.05f}, {0.22f, 0.05f}, {0.14f, 0.06f}}, 0.05f, kInk);
    c.strokePolyline(std::vector<Vec2>{{0.14f, -0.06f}, {0.22f, -0.05f}, {0.22f, 0.05f}, {0.14f, 0.06f}}, 0.025f,
                     {40, 30, 24, 255});
}

}  // namespace

WeaponKind weaponFor(EnemyStyle style) {
    switch (style) {
        case EnemyStyle::TokyoYakuza:
            return WeaponKind::Knife;
        case EnemyStyle::TokyoBosozoku:
            return WeaponKind::Nunchaku;
        case EnemyStyle::TokyoDelinquent:
            return WeaponKind::Shuriken;
        case EnemyStyle::MoscowGopnik:
            return WeaponKind::Bottle;
        case EnemyStyle::MoscowBruiser:
            return WeaponKind::Brick;
        case EnemyStyle::MoscowHeavy:
            return WeaponKind::Wrench;
        case EnemyStyle::WashingtonPunk:
            return WeaponKind::SprayCan;
        case EnemyStyle::WashingtonBiker:
            return WeaponKind::Pipe;
        case EnemyStyle::WashingtonAgent:
            return WeaponKind::Briefcase;
    }
    // Reached only by a value that matches no case. With no default label, compilers can warn when
    // a new style is left out above.
    return WeaponKind::Bottle;
}

// Sets no transform of its own, so the caller places, turns and scales the canvas first. A value
// outside the enum draws nothing.
void drawWeapon(Canvas& canvas, WeaponKind kind) {
    switch (kind) {
        case WeaponKind::Knife:
            knife(canvas);
            break;
        case WeaponKind::Nunchaku:
            nunchaku(canvas);
            break;
        case WeaponKind::Shuriken:
            shuriken(canvas);
            break;
        case WeaponKind::Bottle:
            bottle(canvas);
            break;
        case WeaponKind::Brick:
            brick(canvas);
            break;
        case WeaponKind::Wrench:
            wrench(canvas);
            break;
        case WeaponKind::SprayCan:
            sprayCan(canvas);
            break;
        case WeaponKind::Pipe:
            pipe(canvas);
            break;
        case WeaponKind::Briefcase:
            briefcase(canvas);
            break;
    }
}

// These points follow the painters' coordinates: the nunchaku's (0.3, 0.05) lies on its right
// stick, which rises from (0.06, 0) to (0.36, 0.06).
Vec2 weaponGrip(WeaponKind kind) {
    switch (kind) {
        case WeaponKind::Knife:
            return {0.2f, 0.0f};
        case WeaponKind::Nunchaku:
            return {0.3f, 0.05f};
        case WeaponKind::Shuriken:
            return {0.05f, 0.0f};
        case WeaponKind::Bottle:
            return {0.16f, 0.0f};
        case WeaponKind::Brick:
            return {0.0f, 0.0f};
        case WeaponKind::Wrench:
            return {0.24f, 0.0f};
        case WeaponKind::SprayCan:
            return {-0.04f, 0.0f};
        case WeaponKind::Pipe:
            return {0.3f, 0.0f};
        case WeaponKind::Briefcase:
            return {0.2f, 0.0f};
    }
    return {};
}

void ThrownWeaponVisual::draw(Canvas& canvas) const {
    // Bigger in flight than in the hand, so a spinning weapon reads at a glance on a phone.
    canvas.push(platform::Affine2::scale({kThrownScale, kThrownScale}));
    // A spin blur: two faint arcs sweeping behind the weapon's ends (the object spins, so they turn with it).
    const Color blur{255, 255, 255, 70};
    canvas.fillArc({0.0f, 0.0f}, 0.3f, 0.42f, 20.0f, 70.0f, blur);
    canvas.fillArc({0.0f, 0.0f}, 0.3f, 0.42f, 200.0f, 70.0f, blur);
    // The fainter, thinner pair starts where the first pair ends, 20 + 70 = 90 degrees, so the
    // blur tapers off.
    canvas.fillArc({0.0f, 0.0f}, 0.34f, 0.4f, 90.0f, 40.0f, blur.fade(0.5f));
    canvas.fillArc({0.0f, 0.0f}, 0.34f, 0.4f, 270.0f, 40.0f, blur.fade(0.5f));
    drawWeapon(canvas, kind);
    // Matches the push above; without it the scale would carry over to whatever is drawn next.
    canvas.pop();
}

Rect ThrownWeaponVisual::localBounds() const {
    // One square for every kind, 0.45 * 1.35 = 0.6075 to each side, which holds the blur's outer
    // radius of 0.42 before scaling.
    const float r = 0.45f * kThrownScale;
    return {{-r, -r}, {r, r}};
}

void addThrownWeaponArt(platform::GameObject& weapon, WeaponKind kind) {
    auto& visual = weapon.add<ThrownWeaponVisual>(kind);
    // Set here and not in the constructor, so a ThrownWeaponVisual added in another way keeps the
    // order it inherits.
    visual.sortingOrder = 14;
}

}  // namespace content
