#include "content/HairAndHats.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "content/ColorShades.h"
#include "content/OutlinedShapes.h"
#include "content/RigPose.h"

namespace content {

using platform::Canvas;
using platform::Color;
using platform::Vec2;

namespace {

// Points on a circle round `center`, from `from` to `to` degrees (counter-clockwise from the back of the
// head, +x), `steps` steps apart; every other point (the second, the fourth...) at `otherRadius` instead
// when it is given: spikes.
std::vector<Vec2> arcPoints(float from, float to, float radius, int steps, Vec2 center = {},
                            std::optional<float> otherRadius = {}) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        const float a = (from + (to - from) * i / steps) * platform::kPi / 180.0f;
        const float rr = (i % 2 == 1 && otherRadius) ? *otherRadius : radius;
        pts.push_back(center + Vec2{std::cos(a), std::sin(a)} * rr);
    }
    return pts;
}

// ---- The hairstyles ----

// What colour a mark on the hair takes: the hair's, the headwear's (a top knot's tie) or a white shine of
// that opacity.
struct Paint {
    enum Kind { Hair, HeadwearColor, Shine } kind = Hair;
    std::uint8_t alpha = 255;
};
constexpr Paint kHair{Paint::Hair};
constexpr Paint kTie{Paint::HeadwearColor};
constexpr Paint shine(std::uint8_t alpha) { return {Paint::Shine, alpha}; }

// A shape on the hair in the head's space: a circle (centre `a`, radius `size`), an ellipse (centre `a`,
// radii `b`, turned by `size` degrees) or a line (from `a` to `b`, `size` wide).
struct Mark {
    enum Shape { None, Circle, Ellipse, Line } shape = None;
    Vec2 a{}, b{};
    float size = 0.0f;
    Paint paint{};
};
constexpr Mark circle(Vec2 center, float radius, Paint paint) { return {Mark::Circle, center, {}, radius, paint}; }
constexpr Mark ellipse(Vec2 center, Vec2 radii, Paint paint, float degrees = 0.0f) {
    return {Mark::Ellipse, center, radii, degrees, paint};
}
constexpr Mark line(Vec2 from, Vec2 to, float width, Paint paint) { return {Mark::Line, from, to, width, paint}; }

constexpr float kHead = rig::kHeadRadius;

// One hairstyle. Its outline runs round the crown on an arc (`steps` steps from `from` to `to` degrees,
// `grow` beyond the head's radius; spikes: every other point only `spikeGrow` beyond it; no outline when
// `steps` is 0), then down the nape and back along the hairline to the brow.
struct HairCut {
    HairStyle style;
    bool outlined = true;     // in the fighter's ink, with the marks `inOutline` (a buzz cut is not)
    bool domeBehind = false;  // hair that stands off the skull also shows as a dome behind the head
    float from = 0.0f, to = 0.0f;
    int steps = 0;
    float grow = 0.0f;
    std::optional<float> spikeGrow{};
    Vec2 center{};
    std::array<Vec2, 6> hairline{};
    int hairlinePoints = 0;
    std::array<Mark, 1> inOutline{};  // outlined with the hair as one piece
    std::array<Mark, 2> onTop{};      // drawn over it
};

constexpr HairCut kHairCuts[] = {
    {.style = HairStyle::None},
    // Spikes from the forehead over the crown to the nape.
    {.style = HairStyle::ShortSpiky,
     .domeBehind = true,
     .from = 165.0f,
     .to = -35.0f,
     .steps = 10,
     .grow = 0.1f,
     .spikeGrow = 0.015f,
     .center = {0.02f, 0.02f},
     .hairline = {{{0.25f, -0.16f}, {0.14f, 0.04f}, {0.02f, 0.12f}, {-0.12f, 0.12f}, {-0.2f, 0.08f}, {-0.28f, 0.12f}}},
     .hairlinePoints = 6},
    {.style = HairStyle::TopKnot,
     .domeBehind = true,
     .from = 165.0f,
     .to = -30.0f,
     .steps = 10,
     .grow = 0.02f,
     .hairline = {{{0.2f, -0.14f}, {0.1f, 0.08f}, {-0.12f, 0.15f}, {-0.28f, 0.12f}}},
     .hairlinePoints = 4,
     .inOutline = {circle({0.1f, kHead + 0.1f}, 0.11f, kHair)},
     .onTop = {ellipse({0.08f, kHead + 0.01f}, {0.07f, 0.035f}, kTie),
               ellipse({0.06f, kHead + 0.13f}, {0.04f, 0.03f}, shine(50))}},
    {.style = HairStyle::Buzz,
     .outlined = false,
     .from = 160.0f,
     .to = -25.0f,
     .steps = 10,
     .grow = 0.012f,
     .hairline = {{{0.2f, -0.12f}, {0.1f, 0.1f}, {-0.1f, 0.17f}, {-0.27f, 0.13f}}},
     .hairlinePoints = 4},
    {.style = HairStyle::SlickBack,
     .domeBehind = true,
     .from = 160.0f,
     .to = -40.0f,
     .steps = 10,
     .grow = 0.04f,
     .center = {0.02f, 0.0f},
     .hairline = {{{0.2f, -0.16f}, {0.12f, 0.1f}, {-0.1f, 0.19f}, {-0.27f, 0.16f}}},
     .hairlinePoints = 4,
     .onTop = {line({-0.12f, 0.26f}, {0.14f, 0.24f}, 0.025f, shine(70)),
               line({-0.05f, 0.3f}, {0.2f, 0.18f}, 0.02f, shine(50))}},
    // The quiff: a big roll jutting out over the forehead.
    {.style = HairStyle::Pompadour,
     .domeBehind = true,
     .from = 150.0f,
     .to = -40.0f,
     .steps = 9,
     .grow = 0.03f,
     .hairline = {{{0.2f, -0.16f}, {0.1f, 0.1f}, {-0.1f, 0.16f}, {-0.28f, 0.16f}}},
     .hairlinePoints = 4,
     .inOutline = {ellipse({-0.2f, 0.3f}, {0.26f, 0.13f}, kHair, 12.0f)},
     .onTop = {line({-0.38f, 0.32f}, {-0.06f, 0.39f}, 0.025f, shine(70))}},
    {.style = HairStyle::BleachedSpikes,
     .from = 175.0f,
     .to = -25.0f,
     .steps = 10,
     .grow = 0.16f,
     .spikeGrow = 0.02f,
     .center = {0.03f, 0.03f},
     .hairline = {{{0.24f, -0.16f}, {0.12f, 0.06f}, {-0.1f, 0.13f}, {-0.3f, 0.1f}}},
     .hairlinePoints = 4,
     .onTop = {ellipse({0.0f, 0.28f}, {0.12f, 0.04f}, shine(80))}},
    {.style = HairStyle::Shaved, .onTop = {ellipse({-0.04f, 0.2f}, {0.09f, 0.05f}, shine(70), -15.0f)}},
};

constexpr bool inStyleOrder() {
    for (std::size_t i = 0; i < std::size(kHairCuts); ++i)
        if (kHairCuts[i].style != static_cast<HairStyle>(i)) return false;
    return true;
}
static_assert(inStyleOrder(), "one row per hairstyle, in the order of HairStyle");

const HairCut& hairCut(HairStyle style) { return kHairCuts[static_cast<std::size_t>(style)]; }

Color colorOf(Paint paint, const FighterLook& look) {
    switch (paint.kind) {
        case Paint::Hair:
            return look.hair;
        case Paint::HeadwearColor:
            return look.headwearColor;
        case Paint::Shine:
            return Color{255, 255, 255, paint.alpha};
    }
    return look.hair;
}

void paintHair(Canvas& canvas, const FighterLook& look) {
    const HairCut& cut = hairCut(look.hairStyle);
    Group g;
    if (cut.steps > 0) {
        std::optional<float> spikeRadius;
        if (cut.spikeGrow) spikeRadius = kHead + *cut.spikeGrow;
        std::vector<Vec2> outline = arcPoints(cut.from, cut.to, kHead + cut.grow, cut.steps, cut.center, spikeRadius);
        outline.insert(outline.end(), cut.hairline.begin(), cut.hairline.begin() + cut.hairlinePoints);
        if (cut.outlined) g.polygon(std::move(outline), look.hair);
        else canvas.fillPolygon(outline, look.hair);
    }
    for (const Mark& m : cut.inOutline) {
        const Color color = colorOf(m.paint, look);
        if (m.shape == Mark::Circle) g.circle(m.a, m.size, color);
        else if (m.shape == Mark::Ellipse) g.ellipse(m.a, m.b, color, m.size);
    }
    if (cut.outlined && cut.steps > 0) g.draw(canvas);
    for (const Mark& m : cut.onTop) {
        const Color color = colorOf(m.paint, look);
        switch (m.shape) {
            case Mark::None:
                break;
            case Mark::Circle:
                canvas.fillCircle(m.a, m.size, color);
                break;
            case Mark::Ellipse:
                canvas.fillEllipse(m.a, m.b, color, m.size);
                break;
            case Mark::Line:
                canvas.strokeLine(m.a, m.b, m.size, color);
                break;
        }
    }
}

}  // namespace

bool hairShowsBehindHead(HairStyle style) { return hairCut(style).domeBehind; }

void paintHairAndHats(Canvas& canvas, const FighterLook& look) {
    const float r = rig::kHeadRadius;
    paintHair(canvas, look);

    switch (look.headwear) {
        case Headwear::None:
            break;
        case Headwear::Headband: {
            Group g;
            g.polygon({{-0.3f, 0.12f}, {0.29f, 0.17f}, {0.3f, 0.06f}, {-0.29f, 0.02f}}, look.headwearColor);
            g.draw(canvas, 0.03f);
            break;
        }
        case Headwear::Bandana: {
            Group g;
            std::vector<Vec2> cap = arcPoints(170, -10, r + 0.04f, 10);
            cap.push_back({0.26f, 0.02f});
            cap.push_back({-0.29f, 0.06f});
            g.polygon(cap, look.headwearColor);
            g.circle({0.28f, 0.06f}, 0.06f, look.headwearColor);
            g.draw(canvas);
            for (Vec2 p :
                 {Vec2{-0.12f, 0.22f}, Vec2{0.06f, 0.26f}, Vec2{0.2f, 0.16f}, Vec2{-0.02f, 0.12f}, Vec2{0.14f, 0.06f}})
                canvas.fillCircle(p, 0.022f, look.headwearTrim);
            break;
        }
        case Headwear::FlatCap: {
            Group g;
            std::vector<Vec2> cap = arcPoints(175, -5, r + 0.035f, 10, {0.03f, 0.02f});
            cap.push_back({0.33f, 0.04f});
            cap.push_back({-0.3f, 0.09f});
            g.polygon(cap, look.headwearColor);
            g.polygon({{-0.2f, 0.14f}, {-0.48f, 0.08f}, {-0.45f, 0.04f}, {-0.2f, 0.06f}},
                      shade(look.headwearColor, 0.8f));
            g.draw(canvas);
            canvas.strokeLine({-0.1f, 0.32f}, {0.22f, 0.24f}, 0.018f, shade(look.headwearColor, 0.7f));
            break;
        }
        case Headwear::Ushanka: {
            Group g;
            const Color fur = look.headwearColor;
            // Ear flap hanging down over the ear, the fabric crown, and the fur brim turned up in front.
            g.capsule({0.1f, 0.02f}, {0.13f, -0.24f}, 0.13f, 0.1f, shade(fur, 0.92f));
            std::vector<Vec2> crown = arcPoints(180, 0, r + 0.06f, 10, {0.02f, 0.08f});
            g.polygon(crown, look.headwearTrim);
            g.ellipse({-0.02f, 0.15f}, {0.4f, 0.13f}, fur);
            g.draw(canvas);
            for (float x : {-0.3f, -0.15f, 0.0f, 0.15f, 0.28f})
                canvas.strokeLine({x, 0.06f}, {x + 0.04f, 0.22f}, 0.02f, shade(fur, 0.8f));
            canvas.strokeLine({0.1f, -0.05f}, {0.13f, -0.2f}, 0.02f, shade(fur, 0.78f));
            canvas.fillCircle({-0.12f, 0.16f}, 0.05f, Color{240, 200, 80, 255});
            canvas.fillCircle({-0.12f, 0.16f}, 0.028f, Color{220, 40, 40, 255});
            break;
        }
        case Headwear::Hood: {
            Group g;
            // The hood's rim around the face.
            std::vector<Vec2> rim = arcPoints(200, -50, r + 0.1f, 12, {0.04f, 0.02f});
            std::vector<Vec2> inner = arcPoints(-50, 200, r - 0.02f, 12, {-0.03f, 0.0f});
            rim.insert(rim.end(), inner.begin(), inner.end());
            g.polygon(rim, look.headwearColor);
            g.draw(canvas);
            break;
        }
    }
}

}  // namespace content
