/*
 * Paints the street backdrop of one of three cities out of filled shapes, one tile at a time, in
 * three variants per city. The still picture is built from back to front: sky, far skyline,
 * landmark if the variant has one, nearer buildings, street, then lamps and street furniture, and
 * each layer covers part of the one before. The moving part is drawn on top of it and consists of
 * Moscow's snow alone. Each city painter seeds its own generator and hands it by reference to its
 * helpers, so adding, dropping or reordering a random draw changes everything drawn from it
 * afterwards. The visual at the end passes its city, variant and clock to these functions.
 */
#include "content/BackgroundArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/ColorShades.h"
#include "platform/core/Engine.h"

namespace content {

using platform::Canvas;
using platform::Color;
using platform::Rect;
using platform::Vec2;

namespace {

// Tiles are centred on x = 0, so the painted area runs from -kHalf to kHalf, the same span that
// localBounds reports.
constexpr float kHalf = kTileWidth * 0.5f;
constexpr float kBuildingBase = -2.55f;  // where the buildings meet the back of the sidewalk
// Heights are in tile units with y upwards. The pavement fills -2.55 down to -3.85, the kerb face
// the next 0.17, and the road everything below -4.02.
constexpr float kKerbTop = -3.85f;
constexpr float kKerbBottom = -4.02f;

// A small deterministic generator, so a tile looks the same every frame and every run.
class TileRandom {
public:
    // The multiplication spreads small neighbouring seeds over the whole 32 bits, and unsigned
    // overflow simply wraps. A seed must not lead to a state of zero, because the shifts and xors
    // in next would then return zero for good.
    explicit TileRandom(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    // One xorshift step, then the low 24 bits divided by 2^24. A float holds 24 bits exactly, so
    // the largest result is 16777215/16777216 and 1 is never returned; the grid calculations with
    // floor rely on that.
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ & 0xFFFFFF) / float(0x1000000);
    }
    // Runs from a towards b. With b below a it runs downwards instead of failing, which the window
    // rows of a very low skyline block make use of.
    float range(float a, float b) { return a + (b - a) * next(); }

private:
    std::uint32_t state_;
};

// The order of these fields is the order of the values in coloursOf, which fills them by position.
// Inserting or moving a field means changing all three city tables with it.
struct CityColours {
    Color skyTop, skyHorizon;
    Color far, farWindow;
    Color mid, midEdge, midWindow;
    Color sidewalk, joint, kerb, kerbTop, road, roadLine;
    Color lampPost, lampLight;
};

CityColours coloursOf(City city) {
    switch (city) {
        case City::Tokyo:
            return {{22, 16, 54, 255},    {142, 56, 120, 255},  {62, 42, 96, 255},    {255, 214, 140, 255},
                    {34, 26, 56, 255},    {56, 44, 84, 255},    {255, 200, 120, 255}, {96, 88, 116, 255},
                    {76, 70, 96, 255},    {130, 124, 150, 255}, {168, 162, 188, 255}, {40, 36, 54, 255},
                    {220, 210, 160, 255}, {40, 38, 52, 255},    {255, 240, 210, 255}};
        case City::Moscow:
            return {{60, 78, 130, 255},   {214, 170, 168, 255}, {126, 132, 164, 255}, {255, 226, 150, 255},
                    {98, 100, 120, 255},  {128, 130, 150, 255}, {255, 214, 130, 255}, {214, 222, 234, 255},
                    {176, 186, 204, 255}, {150, 154, 170, 255}, {240, 244, 250, 255}, {74, 78, 92, 255},
                    {200, 200, 210, 255}, {34, 34, 40, 255},    {255, 230, 170, 255}};
        case City::Washington:
            return {{52, 84, 164, 255},   {250, 176, 106, 255}, {150, 112, 130, 255}, {255, 230, 170, 255},
                    {120, 62, 52, 255},   {150, 84, 70, 255},   {255, 220, 150, 255}, {176, 166, 158, 255},
                    {146, 136, 130, 255}, {196, 190, 184, 255}, {226, 222, 216, 255}, {58, 58, 66, 255},
                    {240, 220, 120, 255}, {30, 32, 36, 255},    {255, 246, 220, 255}};
    }
    // Reached only for a value that is none of the three cities. It falls back to Tokyo's table,
    // and the second call returns from its case at once, so the recursion is one level deep.
    return coloursOf(City::Tokyo);
}

// A low-polygon disc: glows and foliage are soft or lumpy anyway, and the tile's triangle budget is small.
void softDisc(Canvas& c, Vec2 centre, Vec2 radii, Color color, int points = 12) {
    std::vector<Vec2> pts;
    pts.reserve(points);
    for (int i = 0; i < points; ++i) {
        // Points start at the right and go round counter-clockwise, 30 degrees apart with the
        // default 12. The loop stops before the full turn, so the first corner is not repeated.
        const float a = 2.0f * platform::kPi * i / points;
        pts.push_back(centre + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y});
    }
    c.fillPolygon(pts, color);
}

// A radial glow: full `color` at the centre fading to nothing at the rim, one triangle per segment.
void glow(Canvas& c, Vec2 centre, Vec2 radii, Color color, int segments = 12) {
    // The rim is the same colour with no opacity, so the blend across each triangle changes only
    // how much shows through and does not drift towards another hue.
    const Color rim = color.withAlpha(0);
    const Color colours[3] = {color, rim, rim};
    for (int i = 0; i < segments; ++i) {
        // The end angle of one segment is computed by the same expression as the start angle of
        // the next, so neighbouring triangles share their edge exactly and leave no seam.
        const float a0 = 2.0f * platform::kPi * i / segments, a1 = 2.0f * platform::kPi * (i + 1) / segments;
        const Vec2 tri[3] = {centre, centre + Vec2{std::cos(a0) * radii.x, std::sin(a0) * radii.y},
                             centre + Vec2{std::cos(a1) * radii.x, std::sin(a1) * radii.y}};
        c.fillPolygonColored(tri, colours);
    }
}

// ---- Shared layers ----

void sky(Canvas& c, const CityColours& k) {
    // Starts at the foot of the buildings and not at the tile's bottom, because street later fills
    // everything below that line. Between them the two cover the whole tile.
    c.fillRectGradient({{-kHalf, kBuildingBase}, {kHalf, kTileHalfHeight}}, k.skyHorizon, k.skyTop);
}

// Distant blocks with a scatter of lit windows, kept inside the tile.
void farSkyline(Canvas& c, const CityColours& k, TileRandom& rnd, float minH, float maxH) {
    // Walks from left to right, one block at a time. A block may start only while at least 0.8 is
    // left and is cut to end 0.1 before the edge: one that starts 1.0 short of the edge becomes at
    // most 0.9 wide. A cut block is therefore still wider than 0.7, enough for a window column.
    float x = -kHalf + rnd.range(0.0f, 0.4f);
    int windows = 0;
    while (x < kHalf - 0.8f) {
        float w = rnd.range(1.1f, 2.3f);
        if (x + w > kHalf - 0.1f) w = kHalf - 0.1f - x;
        const float h = rnd.range(minH, maxH);
        const Rect r{{x, kBuildingBase}, {x + w, kBuildingBase + h}};
        c.fillRect(r, k.far);
        // At most two windows per block and 14 per tile, so the first seven blocks use up the
        // allowance and later ones stay dark. A window dropped by the height test below still
        // counts.
        for (int i = 0; i < 2 && windows < 14; ++i, ++windows) {
            // Snaps the window to a column 0.3 apart. A block 1.1 wide gives a span of 2.5, so
            // columns 0 to 2, and the last window ends 0.89 from the block's left side.
            const float wx = x + 0.15f + std::floor(rnd.range(0.0f, (w - 0.35f) / 0.3f)) * 0.3f;
            // Rows are 0.4 apart, the first 1.0 above the base. A block 2.0 high has a span of
            // 1.75, so rows 0 and 1. Below a height of 1.3, possible only in Washington, the span
            // is negative and floors to row -1, which is 0.6 above the base and still inside the
            // block.
            const float wy = kBuildingBase + 1.0f + std::floor(rnd.range(0.0f, (h - 1.3f) / 0.4f)) * 0.4f;
            if (wy + 0.18f < r.max.y) c.fillRect({{wx, wy}, {wx + 0.14f, wy + 0.18f}}, k.farWindow.fade(0.75f));
        }
        x += w + rnd.range(0.05f, 0.5f);
    }
}

// Fills the pavement first and then works down to the tile's bottom. Each thin shadow or highlight
// strip lies inside the band filled just before it, so swapping the two would hide the strip.
void street(Canvas& c, const CityColours& k) {
    c.fillRect({{-kHalf, kKerbTop}, {kHalf, kBuildingBase}}, k.sidewalk);
    c.fillRect({{-kHalf, kBuildingBase - 0.06f}, {kHalf, kBuildingBase}}, shade(k.sidewalk, 0.8f));
    // Paving joints at odd x: the same rhythm across tile edges.
    for (int i = -11; i <= 11; i += 2) {
        const float x = static_cast<float>(i);
        // Each joint leans right and widens from 0.04 at the wall to 0.06 at the kerb, which makes
        // the flat pavement seem to come towards the viewer.
        c.fillPolygon(
            std::vector<Vec2>{
                {x - 0.02f, kBuildingBase}, {x + 0.02f, kBuildingBase}, {x + 0.32f, kKerbTop}, {x + 0.26f, kKerbTop}},
            k.joint);
    }
    c.fillRect({{-kHalf, kKerbBottom}, {kHalf, kKerbTop}}, k.kerb);
    c.fillRect({{-kHalf, kKerbTop - 0.04f}, {kHalf, kKerbTop}}, k.kerbTop);
    c.fillRect({{-kHalf, -kTileHalfHeight}, {kHalf, kKerbBottom}}, k.road);
    c.fillRect({{-kHalf, kKerbBottom - 0.12f}, {kHalf, kKerbBottom}}, shade(k.road, 0.7f));
    for (int i = 0; i < 8; ++i) {
        // Dash centres run from -10.5 to 10.5, each dash 1.5 long with a gap of 1.5. The next
        // centre would be 13.5, which is -10.5 plus 24, so the line goes on evenly where tiles are
        // placed 24 apart.
        const float cx = -10.5f + 3.0f * i;
        c.fillRect({{cx - 0.75f, -5.2f}, {cx + 0.75f, -5.08f}}, k.roadLine);
    }
}

// A light pool on the pavement and a glow round the lamp head.
void lampGlow(Canvas& c, Vec2 head, Color light) {
    // The cone, the pool and the wide halo use this fixed warm tone in every city; only the small
    // core takes the city's lamp colour. The lamp painters call this before they draw the post and
    // the bulb, so that the light stays behind them.
    const Color warm{255, 214, 120, 255};
    c.fillPolygonColored(
        std::vector<Vec2>{
            {head.x - 0.15f, head.y}, {head.x + 0.15f, head.y}, {head.x + 1.4f, -3.4f}, {head.x - 1.4f, -3.4f}},
        std::vector<Color>{warm.fade(0.16f), warm.fade(0.16f), warm.fade(0.03f), warm.fade(0.03f)});
    // Flat and wide, 1.5 by 0.3, so that it reads as light lying on the pavement. It covers y from
    // -3.6 to -3.0, inside the pavement band.
    glow(c, {head.x, -3.3f}, {1.5f, 0.3f}, warm.fade(0.22f));
    glow(c, head, {0.85f, 0.85f}, warm.fade(0.3f));
    glow(c, head, {0.35f, 0.35f}, light.fade(0.5f), 8);
}

// ---- Tokyo ----

void tokyoTower(Canvas& c, float x) {
    // The two legs mirror each other about x and taper from 0.5 wide at the ground to 0.18 at 5.6
    // above it, where the mast begins. The braces come after the white decks and run over their
    // edges.
    const Color red{214, 74, 60, 255}, white{236, 226, 222, 255};
    const float base = kBuildingBase;
    c.fillPolygon(
        std::vector<Vec2>{{x - 1.4f, base}, {x - 0.9f, base}, {x - 0.12f, base + 5.6f}, {x - 0.3f, base + 5.6f}}, red);
    c.fillPolygon(
        std::vector<Vec2>{{x + 1.4f, base}, {x + 0.9f, base}, {x + 0.12f, base + 5.6f}, {x + 0.3f, base + 5.6f}}, red);
    c.fillPolygon(
        std::vector<Vec2>{
            {x - 0.9f, base + 1.6f}, {x + 0.9f, base + 1.6f}, {x + 0.62f, base + 2.0f}, {x - 0.62f, base + 2.0f}},
        red);
    c.fillRect({{x - 0.75f, base + 2.6f}, {x + 0.75f, base + 3.0f}}, white);
    c.fillRect({{x - 0.45f, base + 4.3f}, {x + 0.45f, base + 4.6f}}, white);
    c.fillPolygon(
        std::vector<Vec2>{
            {x - 0.3f, base + 5.6f}, {x + 0.3f, base + 5.6f}, {x + 0.06f, base + 7.4f}, {x - 0.06f, base + 7.4f}},
        white);
    c.strokeLine({x - 1.0f, base + 0.6f}, {x + 0.62f, base + 2.0f}, 0.05f, red);
    c.strokeLine({x + 1.0f, base + 0.6f}, {x - 0.62f, base + 2.0f}, 0.05f, red);
    c.strokeLine({x - 0.5f, base + 3.0f}, {x + 0.28f, base + 4.3f}, 0.04f, red);
    c.strokeLine({x + 0.5f, base + 3.0f}, {x - 0.28f, base + 4.3f}, 0.04f, red);
    c.fillCircle({x, base + 7.45f}, 0.08f, {255, 80, 80, 255});
}

// Here y and w carry over from tier to tier. Each tier rises 0.87, and the half-width shrinks by
// 0.84 a time: 1.5, 1.26, 1.06, 0.89, 0.75. After five tiers y is 4.35 above the base, and the
// spire starts there.
void pagoda(Canvas& c, float x, Color body, Color light) {
    float y = kBuildingBase;
    float w = 1.5f;
    for (int i = 0; i < 5; ++i) {
        const float h = 0.55f;
        c.fillRect({{x - w * 0.6f, y}, {x + w * 0.6f, y + h}}, body);
        c.fillRect({{x - w * 0.45f, y + 0.12f}, {x + w * 0.45f, y + 0.3f}}, light.fade(0.55f));
        // Roof with upturned eaves.
        c.fillPolygon(std::vector<Vec2>{{x - w - 0.25f, y + h + 0.12f},
                                        {x - w, y + h},
                                        {x + w, y + h},
                                        {x + w + 0.25f, y + h + 0.12f},
                                        {x + w * 0.6f, y + h + 0.32f},
                                        {x - w * 0.6f, y + h + 0.32f}},
                      shade(body, 0.7f));
        y += h + 0.32f;
        w *= 0.84f;
    }
    c.fillRect({{x - 0.04f, y}, {x + 0.04f, y + 1.1f}}, shade(body, 0.7f));
    for (int i = 0; i < 4; ++i)
        c.fillRect({{x - 0.14f, y + 0.2f + i * 0.2f}, {x + 0.14f, y + 0.26f + i * 0.2f}}, shade(body, 0.7f));
}

// A narrow shop-house with a vertical neon sign.
void tokyoShop(Canvas& c, const CityColours& k, TileRandom& rnd, float x0, float x1, float h, Color neon) {
    const Rect body{{x0, kBuildingBase}, {x1, kBuildingBase + h}};
    c.fillRect(body, k.mid);
    c.fillRect({{x0, body.max.y - 0.12f}, {x1, body.max.y}}, k.midEdge);
    // Upper-floor windows in rows.
    for (float y = kBuildingBase + 1.2f; y < body.max.y - 0.5f; y += 0.75f) {
        for (float x = x0 + 0.25f; x < x1 - 0.45f; x += 0.65f) {
            // Each cell takes one random number to decide whether it is lit, about 42 in 100, and
            // a lit one takes a second for its brightness. The count of numbers used thus depends
            // on the shop's size and on the outcomes, and it shifts every shop that follows.
            if (rnd.next() < 0.42f)
                c.fillRect({{x, y}, {x + 0.36f, y + 0.4f}}, k.midWindow.fade(rnd.range(0.5f, 0.9f)));
        }
    }
    // Lit shop front and awning at street level.
    c.fillRect({{x0 + 0.15f, kBuildingBase}, {x1 - 0.15f, kBuildingBase + 0.75f}}, Color{255, 226, 170, 200});
    c.fillRect({{x0 + 0.1f, kBuildingBase + 0.75f}, {x1 - 0.1f, kBuildingBase + 0.95f}}, neon);
    // Vertical sign with character strokes.
    const float sx = x1 - 0.55f;
    const float sy = kBuildingBase + 1.2f;
    // The sign starts 1.2 above the base and must end below the roof. A shop 3.0 high gets a sign
    // of 1.5, and from 4.1 upwards the length stays at 2.6.
    const float sh = std::min(2.6f, h - 1.5f);
    if (sh > 1.0f) {
        // The translucent neon rectangle is larger than the dark board drawn over it, so only a
        // glowing border of about 0.1 remains visible.
        c.fillRect({{sx - 0.3f, sy - 0.1f}, {sx + 0.3f, sy + sh + 0.1f}}, neon.fade(0.25f));
        c.fillRect({{sx - 0.22f, sy}, {sx + 0.22f, sy + sh}}, Color{20, 14, 30, 255});
        // Rounds down, so only whole characters are placed: a sign of 2.6 holds 4. They are set
        // from the top downwards, 0.55 apart.
        const int glyphs = static_cast<int>(sh / 0.55f);
        for (int i = 0; i < glyphs; ++i) {
            const float gy = sy + sh - 0.3f - i * 0.55f;
            c.strokePolyline(
                std::vector<Vec2>{{sx - 0.14f, gy + 0.14f}, {sx + 0.14f, gy + 0.14f}, {sx + 0.02f, gy - 0.02f}}, 0.05f,
                neon);
            // Even and odd characters end in different strokes, so the column does not look like
            // one sign repeated.
            if (i % 2 == 0) c.strokeLine({sx - 0.14f, gy - 0.16f}, {sx + 0.12f, gy - 0.06f}, 0.05f, neon);
            else c.strokeLine({sx - 0.02f, gy - 0.02f}, {sx - 0.02f, gy - 0.2f}, 0.05f, neon);
        }
    }
}

void tokyoLamp(Canvas& c, const CityColours& k, float x) {
    // The head hangs 0.5 to the left of the post. Both lamps of a tile reach the same way, so
    // their heads, at -6.5 and 5.5, keep the distance of 12 between the posts.
    const Vec2 head{x - 0.5f, 1.05f};
    lampGlow(c, head, k.lampLight);
    c.fillRect({{x - 0.06f, kBuildingBase - 0.2f}, {x + 0.06f, 1.1f}}, k.lampPost);
    c.strokeLine({x, 1.1f}, {x - 0.5f, 1.25f}, 0.1f, k.lampPost);
    c.fillRect({{x - 0.75f, 1.0f}, {x - 0.25f, 1.2f}}, k.lampPost);
    c.fillRect({{x - 0.7f, 0.98f}, {x - 0.3f, 1.04f}}, k.lampLight);
}

void tokyo(Canvas& c, int variant) {
    const CityColours k = coloursOf(City::Tokyo);
    // Seeds 11, 18 and 25 for the three variants. The variant has to be 0 to 2 by now, which the
    // public drawing functions see to.
    TileRandom rnd(11u + variant * 7u);
    sky(c, k);
    // Drawn before the skyline, so that tall blocks can stand in front of the disc. The larger
    // glow goes under it.
    if (variant == 2) {
        glow(c, {4.5f, 4.2f}, {1.5f, 1.5f}, Color{255, 236, 210, 90}, 16);
        softDisc(c, {4.5f, 4.2f}, {0.62f, 0.62f}, Color{255, 240, 220, 255}, 28);
    }
    farSkyline(c, k, rnd, 2.0f, 5.5f);
    const Color neons[] = {{255, 60, 170, 255}, {60, 230, 255, 255}, {255, 220, 60, 255}, {120, 255, 140, 255}};
    switch (variant % 3) {
        // Landmarks come between the far skyline and the shops: they hide the distant blocks, and
        // the shops drawn later may cover their lower parts.
        case 0:
            tokyoTower(c, -3.0f);
            break;
        case 1:
            pagoda(c, 3.5f, Color{58, 34, 66, 255}, Color{255, 120, 90, 255});
            break;
        default: {
            // A billboard tower.
            c.fillRect({{-4.5f, kBuildingBase}, {-1.5f, 5.0f}}, shade(k.far, 0.8f));
            c.fillRectGradient({{-4.2f, 2.6f}, {-1.8f, 4.4f}}, Color{255, 70, 160, 255}, Color{90, 200, 255, 255});
            softDisc(c, {-3.0f, 3.5f}, {0.45f, 0.45f}, Color{255, 255, 255, 200}, 16);
            break;
        }
    }
    // Mid-ground shop-houses; gaps let the skyline show through.
    float x = -kHalf + 0.3f;
    // Starting at the variant shifts both the neon colours and the place of the gap: slot 2 is
    // open in variant 0, slot 1 in variant 1 and slot 3 in variant 2, then every third slot after
    // it.
    int i = variant;
    while (x < kHalf - 1.5f) {
        float w = rnd.range(2.2f, 3.4f);
        // The last slot is cut to end 0.3 before the tile's edge. If less than 1.6 remains the row
        // ends there: a slot starting 1.7 before the edge would be 1.4 wide, so no shop is built.
        if (x + w > kHalf - 0.3f) w = kHalf - 0.3f - x;
        if (w < 1.6f) break;
        const bool gap = (i % 3 == 1);
        // An open slot skips the draw for the height and those for the windows, so the shops after
        // it take different numbers than they would after a built one.
        if (!gap) tokyoShop(c, k, rnd, x, x + w, rnd.range(2.6f, 4.4f), neons[i % 4]);
        x += w + (gap ? 0.0f : 0.2f);
        ++i;
    }
    // Paper lanterns strung between the lamps.
    for (int j = 0; j < 5; ++j) {
        const float lx = -4.0f + j * 2.0f;
        // The height varies with the lantern's index and not with a clock, between about -0.77 and
        // -1.05. The lanterns hang unevenly yet belong to the still picture.
        softDisc(c, {lx, -0.9f - 0.15f * std::sin(j * 1.3f)}, {0.16f, 0.21f}, Color{255, 80, 60, 255}, 10);
        c.fillRect({{lx - 0.1f, -0.7f}, {lx + 0.1f, -0.64f}}, Color{40, 30, 30, 255});
    }
    c.strokePolyline(std::vector<Vec2>{{-5.0f, -0.6f}, {-2.0f, -0.8f}, {2.0f, -0.8f}, {5.0f, -0.6f}}, 0.03f,
                     Color{30, 24, 40, 255});
    // The street must follow the buildings, and the lamps must follow the street, because the feet
    // of the posts stand 0.2 below the wall line, on the pavement.
    street(c, k);
    tokyoLamp(c, k, -6.0f);
    tokyoLamp(c, k, 6.0f);
    // A glowing vending machine by the wall.
    const float vx = variant == 1 ? -9.0f : 8.7f;
    // Its foot is 0.1 below the wall line, so it too has to be painted after the street.
    c.fillRoundedRect({{vx, kBuildingBase - 0.1f}, {vx + 0.8f, kBuildingBase + 1.5f}}, 0.06f,
                      Color{230, 236, 246, 255});
    c.fillRect({{vx + 0.1f, kBuildingBase + 0.55f}, {vx + 0.7f, kBuildingBase + 1.35f}}, Color{120, 200, 255, 255});
    c.fillRect({{vx + 0.1f, kBuildingBase + 0.1f}, {vx + 0.7f, kBuildingBase + 0.3f}}, Color{50, 50, 60, 255});
}

// ---- Moscow ----

void onionDome(Canvas& c, Vec2 base, float r, Color dome, Color band) {
    // The base point is where the bulb meets its drum: the drum hangs 0.9 r below it, the bulb's
    // tip is 2 r above and the finial ends at 2.5 r. With r = 0.5 that is 0.45 down, 1.0 up and
    // 1.25 up.
    c.fillRect({{base.x - r * 0.6f, base.y - 0.9f * r}, {base.x + r * 0.6f, base.y}}, Color{230, 206, 170, 255});
    c.fillPolygon(std::vector<Vec2>{{base.x - r, base.y + r * 0.5f},
                                    {base.x - r * 0.7f, base.y},
                                    {base.x + r * 0.7f, base.y},
                                    {base.x + r, base.y + r * 0.5f},
                                    {base.x + r * 0.55f, base.y + r * 1.3f},
                                    {base.x, base.y + r * 2.0f},
                                    {base.x - r * 0.55f, base.y + r * 1.3f}},
                  dome);
    c.strokeLine({base.x - r * 0.8f, base.y + r * 0.7f}, {base.x + r * 0.8f, base.y + r * 0.7f}, r * 0.22f, band);
    c.strokeLine({base.x, base.y + r * 2.0f}, {base.x, base.y + r * 2.5f}, 0.05f, Color{240, 200, 90, 255});
}

void stBasil(Canvas& c, float x) {
    const Color wall{176, 80, 64, 255};
    c.fillRect({{x - 2.6f, kBuildingBase}, {x + 2.6f, kBuildingBase + 1.6f}}, wall);
    c.fillRect({{x - 0.5f, kBuildingBase + 1.6f}, {x + 0.5f, kBuildingBase + 3.6f}}, wall);
    c.fillPolygon(
        std::vector<Vec2>{
            {x - 0.55f, kBuildingBase + 3.6f}, {x + 0.55f, kBuildingBase + 3.6f}, {x, kBuildingBase + 5.6f}},
        Color{80, 140, 90, 255});
    onionDome(c, {x - 1.8f, kBuildingBase + 2.2f}, 0.5f, Color{60, 150, 90, 255}, Color{250, 230, 120, 255});
    onionDome(c, {x + 1.8f, kBuildingBase + 2.2f}, 0.5f, Color{220, 60, 60, 255}, Color{250, 250, 250, 255});
    onionDome(c, {x - 0.95f, kBuildingBase + 2.7f}, 0.42f, Color{60, 110, 200, 255}, Color{250, 250, 250, 255});
    onionDome(c, {x + 0.95f, kBuildingBase + 2.7f}, 0.42f, Color{250, 190, 60, 255}, Color{60, 150, 90, 255});
    for (float wx : {-2.2f, -1.4f, 1.4f, 2.2f})
        c.fillRoundedRect({{x + wx - 0.12f, kBuildingBase + 0.5f}, {x + wx + 0.12f, kBuildingBase + 1.1f}}, 0.1f,
                          Color{255, 220, 150, 255});
}

void kremlinWall(Canvas& c, float x0, float x1) {
    const Color brick{166, 52, 44, 255};
    const float top = kBuildingBase + 1.6f;
    c.fillRect({{x0, kBuildingBase}, {x1, top}}, brick);
    // The swallow-tail merlons: one crenellated outline along the wall top.
    std::vector<Vec2> merlons{{x0, top - 0.01f}};
    // Adds five points per merlon: up, down into the notch, up and down again, over a width of
    // 0.3. The test lets a merlon begin only if it fits whole. From -10 to 10 the first starts at
    // -9.9 and the last at 9.65, ending 0.05 before the end of the wall.
    for (float x = x0 + 0.1f; x + 0.3f < x1; x += 0.85f) {
        merlons.insert(merlons.end(),
                       {{x, top}, {x, top + 0.32f}, {x + 0.15f, top + 0.2f}, {x + 0.3f, top + 0.32f}, {x + 0.3f, top}});
    }
    // The outline begins and ends 0.01 below the wall's top. Between merlons the polygon therefore
    // keeps a thin strip with some area instead of folding onto a single line.
    merlons.push_back({x1, top - 0.01f});
    c.fillPolygon(merlons, brick);
    c.fillRect({{x0, top - 0.06f}, {x1, top}}, Color{240, 244, 250, 255});
}

void spasskaya(Canvas& c, float x) {
    const Color red{176, 58, 48, 255};
    const float b = kBuildingBase;
    c.fillRect({{x - 0.8f, b}, {x + 0.8f, b + 3.0f}}, red);
    c.fillRect({{x - 0.6f, b + 3.0f}, {x + 0.6f, b + 4.1f}}, red);
    // A light disc with a smaller dark one on it leaves a ring 0.08 wide as the clock's rim.
    c.fillCircle({x, b + 3.55f}, 0.38f, Color{240, 230, 200, 255});
    c.fillCircle({x, b + 3.55f}, 0.3f, Color{30, 40, 60, 255});
    c.strokeLine({x, b + 3.55f}, {x + 0.18f, b + 3.7f}, 0.04f, Color{240, 200, 90, 255});
    c.fillPolygon(std::vector<Vec2>{{x - 0.6f, b + 4.1f}, {x + 0.6f, b + 4.1f}, {x, b + 6.4f}},
                  Color{60, 110, 80, 255});
    // The red star.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, take turns between radius 0.32 and 0.13, which gives five
        // points. Starting at 90 degrees puts an outer corner straight up.
        const float a = (90.0f + i * 36.0f) * platform::kPi / 180.0f;
        const float r = i % 2 == 0 ? 0.32f : 0.13f;
        star.push_back({x + std::cos(a) * r, b + 6.65f + std::sin(a) * r});
    }
    glow(c, {x, b + 6.65f}, {0.7f, 0.7f}, Color{255, 80, 80, 110}, 12);
    c.fillPolygon(star, Color{230, 40, 40, 255});
    c.fillPolygon(std::vector<Vec2>{{x - 0.28f, b},
                                    {x + 0.28f, b},
                                    {x + 0.28f, b + 0.75f},
                                    {x + 0.14f, b + 0.95f},
                                    {x - 0.14f, b + 0.95f},
                                    {x - 0.28f, b + 0.75f}},
                  Color{60, 30, 30, 255});
}

void stalinTower(Canvas& c, float x, Color body) {
    const float b = kBuildingBase;
    c.fillRect({{x - 2.2f, b}, {x + 2.2f, b + 2.4f}}, body);
    c.fillRect({{x - 1.4f, b + 2.4f}, {x + 1.4f, b + 4.2f}}, body);
    c.fillRect({{x - 0.8f, b + 4.2f}, {x + 0.8f, b + 5.6f}}, body);
    c.fillPolygon(
        std::vector<Vec2>{{x - 0.5f, b + 5.6f}, {x + 0.5f, b + 5.6f}, {x + 0.08f, b + 7.6f}, {x - 0.08f, b + 7.6f}},
        body);
    c.fillCircle({x, b + 7.75f}, 0.15f, Color{240, 200, 90, 255});
    const Color snow{236, 240, 248, 255};
    // Each snow strip lies across the ledge of a step, 0.06 above and below it, and sticks out 0.1
    // on either side, so it also hides the joint between two blocks.
    c.fillRect({{x - 2.3f, b + 2.34f}, {x + 2.3f, b + 2.46f}}, snow);
    c.fillRect({{x - 1.5f, b + 4.14f}, {x + 1.5f, b + 4.26f}}, snow);
    c.fillRect({{x - 0.9f, b + 5.54f}, {x + 0.9f, b + 5.66f}}, snow);
    // Eight windows, at offsets from -1.9 to 1.6; the next would start at 2.1, past the limit.
    for (float wx = x - 1.9f; wx < x + 1.9f; wx += 0.5f)
        c.fillRect({{wx, b + 0.6f}, {wx + 0.22f, b + 1.8f}}, Color{255, 226, 160, 120});
}

// Works like the shop windows, with about 32 cells in 100 lit and a second number drawn for a lit
// one. The height passed in therefore also decides how many numbers later blocks find used up.
void panelBlock(Canvas& c, const CityColours& k, TileRandom& rnd, float x0, float x1, float h) {
    const Rect body{{x0, kBuildingBase}, {x1, kBuildingBase + h}};
    c.fillRect(body, k.mid);
    c.fillRect({{x0 - 0.05f, body.max.y}, {x1 + 0.05f, body.max.y + 0.16f}}, Color{242, 246, 252, 255});
    for (float y = kBuildingBase + 0.5f; y < body.max.y - 0.4f; y += 0.62f)
        for (float x = x0 + 0.22f; x < x1 - 0.4f; x += 0.6f)
            if (rnd.next() < 0.32f)
                c.fillRect({{x, y}, {x + 0.3f, y + 0.36f}}, k.midWindow.fade(rnd.range(0.55f, 0.95f)));
}

void moscowLamp(Canvas& c, const CityColours& k, float x) {
    // The glow sits between the two side globes and the middle one, so a single halo serves all
    // three. They are drawn last, over the crossbar.
    lampGlow(c, {x, 1.35f}, k.lampLight);
    c.fillRect({{x - 0.07f, kBuildingBase - 0.3f}, {x + 0.07f, 1.2f}}, k.lampPost);
    c.fillRect({{x - 0.16f, kBuildingBase - 0.3f}, {x + 0.16f, kBuildingBase + 0.1f}}, k.lampPost);
    c.strokeLine({x - 0.45f, 1.15f}, {x + 0.45f, 1.15f}, 0.07f, k.lampPost);
    softDisc(c, {x - 0.45f, 1.33f}, {0.17f, 0.17f}, k.lampLight, 10);
    softDisc(c, {x + 0.45f, 1.33f}, {0.17f, 0.17f}, k.lampLight, 10);
    softDisc(c, {x, 1.45f}, {0.2f, 0.2f}, k.lampLight, 12);
}

void moscow(Canvas& c, int variant) {
    const CityColours k = coloursOf(City::Moscow);
    TileRandom rnd(23u + variant * 13u);
    sky(c, k);
    farSkyline(c, k, rnd, 1.5f, 3.8f);
    switch (variant % 3) {
        case 0:
            // Enlarges the cathedral by 1.35 about the point (1, kBuildingBase), so its foot stays
            // on the wall line while it grows. The half-width goes from 2.6 to 3.51, that is x
            // from -2.51 to 4.51, clear of the panel blocks at -5.6 and 5.4. The pop has to match
            // this push, or everything after it would be enlarged too.
            c.push(platform::Affine2::translate({1.0f, kBuildingBase}) * platform::Affine2::scale({1.35f, 1.35f}) *
                   platform::Affine2::translate({-1.0f, -kBuildingBase}));
            stBasil(c, 1.0f);
            c.pop();
            break;
        case 1:
            kremlinWall(c, -10.0f, 10.0f);
            spasskaya(c, -1.5f);
            break;
        default:
            stalinTower(c, -2.5f, Color{150, 140, 150, 255});
            break;
    }
    // Panel blocks at the sides, leaving the landmark in view.
    const float left[][3] = {{-11.7f, -8.2f, 3.4f}, {-8.0f, -5.6f, 2.4f}};
    // Each row holds the left edge, the right edge and the height. With the rows for the left
    // side, the middle from -5.6 to 5.4 stays open.
    const float right[][3] = {{5.4f, 8.4f, 2.8f}, {8.6f, 11.7f, 3.8f}};
    // Variant 1 has a wall only 1.6 high, so the blocks in front of it are 1.2 lower: 3.4 becomes
    // 2.2 and 2.4 becomes 1.2.
    for (const auto& b : left) panelBlock(c, k, rnd, b[0], b[1], b[2] - (variant == 1 ? 1.2f : 0.0f));
    for (const auto& b : right) panelBlock(c, k, rnd, b[0], b[1], b[2] - (variant == 1 ? 1.2f : 0.0f));
    street(c, k);
    // Snowbanks along the kerb, inside the tile.
    for (float x : {-9.0f, -2.5f, 4.0f, 10.0f})
        softDisc(c, {x, kKerbTop + 0.02f}, {1.2f, 0.2f}, Color{246, 248, 252, 255}, 14);
    moscowLamp(c, k, -6.0f);
    moscowLamp(c, k, 6.0f);
}

// Falling snow: flakes drift down and wrap inside the tile, so the edges still join.
void moscowSnow(Canvas& c, int variant, double clock) {
    // The remainder is taken in double precision before narrowing. A float that kept growing with
    // the clock would in time be too coarse for smooth movement; below 1000 its steps are under
    // 0.0001 seconds.
    const float t = static_cast<float>(std::fmod(clock, 1000.0));
    for (int i = 0; i < 28; ++i) {
        // Spreads the flakes over -11.6 to 11.6 by index, without a generator, so each flake keeps
        // its column from frame to frame. For flake 4 in variant 0, 29.24 wraps to 6.04, which
        // gives x = -5.56. The variant shifts the whole pattern.
        const float fx = -11.6f + std::fmod(i * 7.31f + variant * 2.3f, 23.2f);
        const float speed = 0.45f + 0.25f * std::fmod(i * 0.37f, 1.0f);
        // A flake falls from 6.0 to -4.0, about the height of the kerb, and then starts again at
        // the top. Flake 1 falls 0.5425 a second and so needs about 18 seconds for the 10 units.
        const float fy = 6.0f - std::fmod(i * 3.17f + t * speed, 10.0f);
        const float sway = 0.15f * std::sin(t * 1.3f + i);
        const float r = 0.035f + 0.03f * std::fmod(i * 0.61f, 1.0f);
        // With a sway of at most 0.15 the flakes stay within 11.75 either way, so this limit takes
        // effect only if the spread or the sway is made larger.
        const Vec2 p{std::clamp(fx + sway, -11.9f, 11.9f), fy};
        c.fillPolygon(std::vector<Vec2>{{p.x, p.y + r}, {p.x + r, p.y}, {p.x, p.y - r}, {p.x - r, p.y}},
                      Color{255, 255, 255, 220});
    }
}

// ---- Washington ----

void capitol(Canvas& c, float x) {
    const Color stone{236, 232, 224, 255}, shadow{200, 194, 190, 255};
    const float b = kBuildingBase;
    c.fillRect({{x - 4.5f, b}, {x + 4.5f, b + 1.3f}}, stone);
    c.fillRect({{x - 4.6f, b + 1.3f}, {x + 4.6f, b + 1.45f}}, shadow);
    // The limit is 4.25 although the last column stands at 4.2. The slack absorbs the rounding
    // that builds up from adding 0.42 twenty times, which could otherwise drop the last of the 21
    // columns.
    for (float cx = x - 4.2f; cx <= x + 4.25f; cx += 0.42f)
        c.fillRect({{cx, b + 0.15f}, {cx + 0.12f, b + 1.2f}}, shadow);
    c.fillPolygon(std::vector<Vec2>{{x - 1.3f, b + 1.45f}, {x + 1.3f, b + 1.45f}, {x, b + 2.05f}}, stone);
    c.fillRect({{x - 1.1f, b + 2.0f}, {x + 1.1f, b + 2.9f}}, stone);
    for (float cx = x - 1.0f; cx <= x + 0.95f; cx += 0.25f)
        c.fillRect({{cx, b + 2.08f}, {cx + 0.08f, b + 2.82f}}, shadow);
    softDisc(c, {x, b + 2.9f}, {1.05f, 1.1f}, stone, 24);
    c.fillRect({{x - 1.15f, b + 2.8f}, {x + 1.15f, b + 2.95f}}, shadow);
    c.strokeLine({x - 0.6f, b + 3.3f}, {x - 0.75f, b + 2.95f}, 0.05f, shadow);
    c.strokeLine({x + 0.6f, b + 3.3f}, {x + 0.75f, b + 2.95f}, 0.05f, shadow);
    c.fillRect({{x - 0.18f, b + 3.9f}, {x + 0.18f, b + 4.4f}}, stone);
    c.fillEllipse({x, b + 4.4f}, {0.2f, 0.16f}, stone);
    c.fillRect({{x - 0.04f, b + 4.5f}, {x + 0.04f, b + 4.8f}}, shadow);
}

void obelisk(Canvas& c, float x) {
    const float b = kBuildingBase;
    c.fillPolygon(
        std::vector<Vec2>{{x - 0.5f, b}, {x + 0.5f, b}, {x + 0.36f, b + 6.6f}, {x, b + 7.2f}, {x - 0.36f, b + 6.6f}},
        Color{238, 226, 206, 255});
    // The darker side is laid over the full silhouette and shares its right edge and tip, so the
    // shaft looks like two faces with the ridge near the middle.
    c.fillPolygon(std::vector<Vec2>{{x + 0.05f, b}, {x + 0.5f, b}, {x + 0.36f, b + 6.6f}, {x, b + 7.2f}},
                  Color{214, 196, 176, 255});
    c.fillCircle({x - 0.12f, b + 6.7f}, 0.05f, Color{255, 60, 60, 255});
    c.fillCircle({x + 0.12f, b + 6.7f}, 0.05f, Color{255, 60, 60, 255});
}

void rowhouse(Canvas& c, const CityColours& k, TileRandom& rnd, float x0, float x1, float h, Color brick) {
    const Rect body{{x0, kBuildingBase}, {x1, kBuildingBase + h}};
    c.fillRect(body, brick);
    c.fillRect({{x0 - 0.08f, body.max.y}, {x1 + 0.08f, body.max.y + 0.22f}}, Color{236, 230, 220, 255});
    // Windows start 1.1 above the base, clear of the door, which ends at 0.9. A house 3.1 wide and
    // 3.2 high gets two rows of three.
    for (float y = kBuildingBase + 1.1f; y < body.max.y - 0.6f; y += 1.05f)
        for (float x = x0 + 0.45f; x < x1 - 0.5f; x += 0.85f) {
            c.fillRect({{x - 0.06f, y - 0.06f}, {x + 0.46f, y + 0.66f}}, Color{236, 230, 220, 255});
            // One number is drawn per window whether it ends up lit or dark, so the count depends
            // on the size of the house alone.
            c.fillRect({{x, y}, {x + 0.4f, y + 0.6f}}, rnd.next() < 0.5f ? k.midWindow : Color{70, 70, 90, 255});
        }
    // Door and stoop.
    const float dx = x0 + 0.3f;
    c.fillRect({{dx, kBuildingBase}, {dx + 0.5f, kBuildingBase + 0.9f}}, Color{40, 50, 70, 255});
    c.fillRect({{dx - 0.15f, kBuildingBase - 0.05f}, {dx + 0.65f, kBuildingBase + 0.12f}}, Color{190, 184, 176, 255});
}

void cherryTree(Canvas& c, float x, float scale) {
    const float b = kBuildingBase;
    c.strokeLine({x, b}, {x - 0.1f, b + 1.2f * scale}, 0.16f * scale, Color{80, 50, 40, 255});
    c.strokeLine({x - 0.1f, b + 1.0f * scale}, {x + 0.4f, b + 1.5f * scale}, 0.1f * scale, Color{80, 50, 40, 255});
    const Color pink{250, 176, 200, 255}, light{255, 214, 226, 255};
    // The two pink discs come first and the lighter one, set higher, goes over them, which makes
    // the crown look lit from above. At scale 1 it reaches 2.7 above the base.
    softDisc(c, {x - 0.4f * scale, b + 1.6f * scale}, {0.6f * scale, 0.6f * scale}, pink, 14);
    softDisc(c, {x + 0.4f * scale, b + 1.75f * scale}, {0.55f * scale, 0.55f * scale}, pink, 14);
    softDisc(c, {x, b + 2.1f * scale}, {0.6f * scale, 0.6f * scale}, light, 14);
}

void washingtonLamp(Canvas& c, const CityColours& k, float x) {
    lampGlow(c, {x, 1.1f}, k.lampLight);
    c.fillRect({{x - 0.06f, kBuildingBase - 0.25f}, {x + 0.06f, 0.85f}}, k.lampPost);
    c.fillRect({{x - 0.15f, kBuildingBase - 0.25f}, {x + 0.15f, kBuildingBase + 0.35f}}, k.lampPost);
    c.fillRect({{x - 0.14f, 0.8f}, {x + 0.14f, 0.9f}}, k.lampPost);
    softDisc(c, {x, 1.12f}, {0.2f, 0.26f}, k.lampLight, 12);
    c.fillRect({{x - 0.05f, 1.36f}, {x + 0.05f, 1.46f}}, k.lampPost);
}

void washington(Canvas& c, int variant) {
    const CityColours k = coloursOf(City::Washington);
    TileRandom rnd(37u + variant * 5u);
    sky(c, k);
    // This variant has no landmark; the low disc takes its place. The skyline painted next can
    // reach y = 0.25 and the disc goes down to -0.55, so distant blocks may cover its lower part.
    if (variant == 2) {
        glow(c, {-3.0f, 0.6f}, {2.4f, 2.4f}, Color{255, 220, 130, 140}, 16);
        softDisc(c, {-3.0f, 0.6f}, {1.15f, 1.15f}, Color{255, 200, 110, 255}, 32);
    }
    farSkyline(c, k, rnd, 1.2f, 2.8f);
    switch (variant % 3) {
        case 0:
            capitol(c, 0.0f);
            break;
        case 1:
            obelisk(c, 2.5f);
            break;
        default:
            break;
    }
    const Color bricks[] = {{140, 62, 50, 255}, {120, 76, 60, 255}, {160, 90, 64, 255}, {110, 60, 56, 255}};
    // The wide building in the middle reaches 4.6 to either side, so this variant has just two
    // fixed houses, beyond 8.6, with a tree beside each. The others fill the tile with a row.
    if (variant == 0) {
        rowhouse(c, k, rnd, -11.7f, -8.6f, 3.2f, bricks[0]);
        rowhouse(c, k, rnd, 8.6f, 11.7f, 3.0f, bricks[1]);
        cherryTree(c, -7.0f, 1.0f);
        cherryTree(c, 7.4f, 0.9f);
    } else {
        float x = -11.7f;
        int i = variant;
        while (x < 11.0f) {
            float w = rnd.range(2.6f, 3.4f);
            // The last house is cut to end at 11.7, and the row stops if less than 1.8 would be
            // left: a slot starting at 10.2 would have 1.5, so none is built.
            if (x + w > 11.7f) w = 11.7f - x;
            if (w < 1.8f) break;
            // The test looks at where the slot starts. A skipped slot still moves x and the brick
            // index on, but draws no number for its height or windows.
            const bool skip = variant == 1 && x > 0.4f && x < 4.2f;  // keep the monument in view
            if (!skip) rowhouse(c, k, rnd, x, x + w, rnd.range(2.6f, 3.6f), bricks[i % 4]);
            x += w + 0.08f;
            ++i;
        }
        // In variant 1 the tree stands at 3.6, just right of the monument at 2.5. In variant 2 it
        // stands in front of the houses.
        cherryTree(c, variant == 1 ? 3.6f : -1.0f, 1.1f);
    }
    street(c, k);
    washingtonLamp(c, k, -6.0f);
    washingtonLamp(c, k, 6.0f);
    // A fire hydrant on the pavement.
    const float hx = variant == 1 ? -9.5f : 9.3f;
    // The hydrant reaches 0.45 below the wall line, onto the pavement, so it must come after the
    // street or be painted over.
    c.fillRoundedRect({{hx - 0.15f, kBuildingBase - 0.45f}, {hx + 0.15f, kBuildingBase + 0.15f}}, 0.08f,
                      Color{210, 40, 40, 255});
    c.fillRect({{hx - 0.25f, kBuildingBase - 0.2f}, {hx + 0.25f, kBuildingBase - 0.08f}}, Color{180, 30, 30, 255});
    c.fillCircle({hx, kBuildingBase + 0.16f}, 0.13f, Color{210, 40, 40, 255});
}

}  // namespace

// Takes no clock, so the same city and variant give the same picture each time. A city value
// outside the three draws nothing here.
void drawBackgroundTileStill(Canvas& canvas, City city, int variant) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 2, and 4 gives 1. The painters use the variant in seeds and as an array index, so it
    // must not be negative.
    variant = ((variant % 3) + 3) % 3;
    switch (city) {
        case City::Tokyo:
            tokyo(canvas, variant);
            break;
        case City::Moscow:
            moscow(canvas, variant);
            break;
        case City::Washington:
            washington(canvas, variant);
            break;
    }
}

// Only Moscow has anything that moves; for the other cities this returns without touching the
// canvas.
void drawBackgroundTileMoving(Canvas& canvas, City city, int variant, double clockSeconds) {
    variant = ((variant % 3) + 3) % 3;
    if (city == City::Moscow) moscowSnow(canvas, variant, clockSeconds);
}

// The still part has to come first, since it fills the whole tile and would wipe out the snow.
void drawBackgroundTile(Canvas& canvas, City city, int variant, double clockSeconds) {
    drawBackgroundTileStill(canvas, city, variant);
    drawBackgroundTileMoving(canvas, city, variant, clockSeconds);
}

BackgroundTileVisual::BackgroundTileVisual(City city, int variant) : city(city), variant(((variant % 3) + 3) % 3) {
    stillLook = true;
}

// An empty clock function means the engine's own time. drawMoving makes the same choice, so
// drawing in one go or in two parts shows the snow at the same moment.
void BackgroundTileVisual::draw(Canvas& canvas) const {
    drawBackgroundTile(canvas, city, variant, clock ? clock() : engine().time().time());
}

void BackgroundTileVisual::drawStill(Canvas& canvas) const { drawBackgroundTileStill(canvas, city, variant); }

void BackgroundTileVisual::drawMoving(Canvas& canvas) const {
    drawBackgroundTileMoving(canvas, city, variant, clock ? clock() : engine().time().time());
}

// Gives each pair of city and variant its own number, and the still picture depends on nothing
// else. City value 1 with variant 2 gives 5. The factor 3 is the number of variants and must grow
// with it, or two pictures would share a number. The variant is brought into range again, so one
// changed after construction still counts correctly.
std::uint64_t BackgroundTileVisual::stillRevision() const {
    return static_cast<std::uint64_t>(city) * 3u + static_cast<std::uint64_t>(((variant % 3) + 3) % 3);
}

// These bounds are the tile's area and are not measured from the drawing, so whatever the painters
// add has to stay inside them.
Rect BackgroundTileVisual::localBounds() const { return {{-kHalf, -kTileHalfHeight}, {kHalf, kTileHalfHeight}}; }

// The clock may be left empty. One that captures references is called on later draws, so what it
// refers to must live as long as the visual does.
BackgroundTileVisual& addBackgroundTileArt(platform::GameObject& tile, City city, int variant,
                                           std::function<double()> clock) {
    auto& visual = tile.add<BackgroundTileVisual>(city, variant);
    visual.sortingOrder = -100;
    visual.clock = std::move(clock);
    return visual;
}

}  // namespace content
