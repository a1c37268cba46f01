/*
 * Holds the outfits of the player fighters and street enemies as two constant tables and hands out
 * one entry per style. Each entry is a FighterLook built with designated initializers, so a field
 * left out keeps the default member value from the struct, and the named fields must follow the
 * struct's declaration order. The two lookFor overloads turn a style into an index into the
 * matching table, which makes the order of the entries part of the contract with the style enums.
 * Compile-time checks tie the table lengths to the expected number of styles. The tables are never
 * written to, and callers receive copies.
 */
#include "content/FighterLook.h"

#include <cstddef>
#include <iterator>

namespace content {

using platform::Color;

namespace {

// The player fighters, in PlayerStyle order.
const FighterLook kPlayerLooks[] = {
    // clang-format off
    // Karate: a white gi, black belt with tails, bare feet.
    {.skin = {240, 196, 156, 255}, .hair = {30, 24, 24, 255}, .hairStyle = HairStyle::ShortSpiky,
     .top = TopStyle::Gi, .topColor = {248, 248, 244, 255}, .topTrim = {196, 200, 210, 255},
     .sleeve = 0.8f, .sleeveColor = {248, 248, 244, 255},
     .belt = Color{26, 24, 28, 255}, .beltTails = true,
     .legColor = {248, 248, 244, 255}, .legCover = 0.9f,
     .feet = Footwear::Bare,
     .trailColor = {190, 236, 255, 255}},
    // Kungfu: a red silk jacket with gold trim, headband, top knot, slippers.
    {.skin = {236, 186, 140, 255}, .hair = {24, 20, 22, 255}, .hairStyle = HairStyle::TopKnot,
     .headwear = Headwear::Headband, .headwearColor = {250, 196, 40, 255},
     .top = TopStyle::SilkJacket, .topColor = {214, 28, 36, 255}, .topTrim = {255, 200, 50, 255},
     .sleeve = 1.0f, .sleeveColor = {214, 28, 36, 255}, .cuff = Color{255, 200, 50, 255},
     .belt = Color{255, 200, 50, 255},
     .legColor = {30, 28, 36, 255}, .legCover = 0.95f,
     .feet = Footwear::Slipper, .footColor = {26, 24, 30, 255}, .soleColor = {245, 240, 230, 255},
     .trailColor = {255, 214, 90, 255}},
    // Kickbox: bare chest, blue shorts, gloves and wraps.
    {.skin = {196, 134, 92, 255}, .hair = {36, 26, 20, 255}, .hairStyle = HairStyle::Buzz,
     .top = TopStyle::BareChest,
     .sleeve = 0.0f,
     .legColor = {30, 90, 220, 255}, .legCover = 0.3f, .legStripe = Color{255, 210, 60, 255},
     .legTrim = Color{255, 255, 255, 255}, .waistband = Color{255, 210, 60, 255},
     .feet = Footwear::Bare,
     .gloves = true, .gloveColor = {222, 28, 34, 255}, .wristWraps = true, .ankleWraps = true,
     .wrapColor = {246, 246, 240, 255},
     .bulk = 1.05f,
     .trailColor = {255, 150, 60, 255}},
    // clang-format on
};

// Every enemy wears long trousers and leaves a pale gold trail.
constexpr float kEnemyLegCover = 0.95f;
// Each enemy entry has to name this colour and the leg cover above explicitly, because an entry
// that omits them falls back to the FighterLook defaults: an opaque white trail and a cover of
// 0.92 instead of 0.95. Changing either constant restyles all the enemies at once, while the
// player entries carry their own values.
constexpr Color kEnemyTrail{255, 236, 170, 255};

// The street enemies, in EnemyStyle order.
const FighterLook kEnemyLooks[] = {
    // clang-format off
    // Tokyo yakuza: pale suit, red shirt, gold chain, shades, slicked hair.
    {.skin = {232, 190, 150, 255}, .hair = {22, 20, 24, 255}, .hairStyle = HairStyle::SlickBack,
     .sunglasses = true,
     .top = TopStyle::Suit, .topColor = {226, 222, 206, 255}, .topTrim = {170, 164, 146, 255},
     .shirtColor = {190, 24, 44, 255}, .chain = true,
     .sleeveColor = {226, 222, 206, 255},
     .legColor = {226, 222, 206, 255}, .legCover = kEnemyLegCover,
     .feet = Footwear::Shoe, .footColor = {36, 28, 26, 255},
     .trailColor = kEnemyTrail},
    // Tokyo bosozoku: embroidered biker coat, pompadour, surgical mask.
    {.skin = {236, 194, 156, 255}, .hair = {30, 22, 40, 255}, .hairStyle = HairStyle::Pompadour,
     .mask = true,
     .top = TopStyle::BikerCoat, .topColor = {120, 44, 150, 255}, .topTrim = {250, 206, 70, 255},
     .shirtColor = {245, 245, 245, 255},
     .sleeveColor = {120, 44, 150, 255}, .cuff = Color{250, 206, 70, 255},
     .belt = Color{250, 206, 70, 255},
     .legColor = {238, 236, 228, 255}, .legCover = kEnemyLegCover,
     .feet = Footwear::Boot, .footColor = {30, 26, 30, 255},
     .bulk = 0.98f,
     .trailColor = kEnemyTrail},
    // Tokyo delinquent: school tracksuit, bleached spiky hair.
    {.skin = {240, 200, 160, 255}, .hair = {250, 222, 100, 255}, .hairStyle = HairStyle::BleachedSpikes,
     .top = TopStyle::Tracksuit, .topColor = {220, 50, 60, 255}, .topTrim = {255, 255, 255, 255},
     .sleeveColor = {220, 50, 60, 255}, .sleeveStripe = Color{255, 255, 255, 255},
     .legColor = {220, 50, 60, 255}, .legCover = kEnemyLegCover, .legStripe = Color{255, 255, 255, 255},
     .feet = Footwear::Sneaker, .footColor = {250, 250, 250, 255}, .soleColor = {60, 60, 70, 255},
     .bulk = 0.92f,
     .trailColor = kEnemyTrail},
    // Moscow gopnik: striped tracksuit and flat cap.
    {.skin = {244, 208, 182, 255}, .hair = {120, 90, 60, 255}, .hairStyle = HairStyle::Buzz,
     .headwear = Headwear::FlatCap, .headwearColor = {70, 70, 76, 255},
     .top = TopStyle::Tracksuit, .topColor = {28, 44, 120, 255}, .topTrim = {250, 250, 250, 255},
     .sleeveColor = {28, 44, 120, 255}, .sleeveStripe = Color{250, 250, 250, 255},
     .legColor = {28, 44, 120, 255}, .legCover = kEnemyLegCover, .legStripe = Color{250, 250, 250, 255},
     .feet = Footwear::Sneaker, .footColor = {30, 30, 34, 255}, .soleColor = {240, 240, 240, 255},
     .trailColor = kEnemyTrail},
    // Moscow bruiser: leather jacket, shaved head.
    {.skin = {236, 196, 170, 255}, .hair = {200, 170, 150, 255}, .hairStyle = HairStyle::Shaved,
     .top = TopStyle::LeatherJacket, .topColor = {34, 30, 34, 255}, .topTrim = {90, 84, 92, 255},
     .shirtColor = {60, 60, 64, 255},
     .sleeveColor = {34, 30, 34, 255},
     .belt = Color{60, 40, 28, 255},
     .legColor = {52, 80, 130, 255}, .legCover = kEnemyLegCover,
     .feet = Footwear::Boot, .footColor = {44, 32, 26, 255},
     .bulk = 1.12f,
     .trailColor = kEnemyTrail},
    // Moscow heavy: padded coat, ushanka, felt boots, beard.
    {.skin = {232, 186, 160, 255}, .hair = {110, 70, 44, 255}, .hairStyle = HairStyle::None,
     .headwear = Headwear::Ushanka, .headwearColor = {128, 92, 62, 255}, .headwearTrim = {70, 64, 58, 255},
     .beard = true,
     .top = TopStyle::PaddedCoat, .topColor = {86, 104, 70, 255}, .topTrim = {58, 72, 46, 255},
     .sleeveColor = {86, 104, 70, 255},
     .legColor = {60, 62, 66, 255}, .legCover = kEnemyLegCover,
     .feet = Footwear::FeltBoot, .footColor = {128, 124, 120, 255},
     .bulk = 1.22f, .belly = 1.0f,
     .trailColor = kEnemyTrail},
    // Washington punk: hoodie with the hood up.
    {.skin = {150, 100, 70, 255}, .hair = {30, 22, 20, 255}, .hairStyle = HairStyle::None,
     .headwear = Headwear::Hood, .headwearColor = {40, 170, 150, 255},
     .top = TopStyle::Hoodie, .topColor = {40, 170, 150, 255}, .topTrim = {240, 240, 240, 255},
     .sleeveColor = {40, 170, 150, 255},
     .legColor = {70, 70, 84, 255}, .legCover = kEnemyLegCover,
     .feet = Footwear::Sneaker, .footColor = {240, 60, 50, 255}, .soleColor = {250, 250, 250, 255},
     .bulk = 0.95f,
     .trailColor = kEnemyTrail},
    // Washington biker: leather vest over a tee, bandana, beard, tattooed arms.
    {.skin = {234, 180, 140, 255}, .hair = {100, 62, 36, 255}, .hairStyle = HairStyle::None,
     .headwear = Headwear::Bandana, .headwearColor = {200, 36, 40, 255}, .headwearTrim = {250, 250, 250, 255},
     .sunglasses = true, .beard = true,
     .top = TopStyle::Vest, .topColor = {36, 30, 30, 255}, .topTrim = {150, 150, 156, 255},
     .shirtColor = {244, 244, 238, 255}, .tattoo = true,
     .sleeve = 0.28f, .sleeveColor = {244, 244, 238, 255},
     .belt = Color{40, 28, 22, 255},
     .legColor = {48, 76, 126, 255}, .legCover = kEnemyLegCover,
     .feet = Footwear::Boot, .footColor = {40, 30, 26, 255},
     .bulk = 1.15f, .belly = 0.5f,
     .trailColor = kEnemyTrail},
    // Washington agent: black suit, tie, shades, earpiece.
    {.skin = {226, 180, 150, 255}, .hair = {60, 44, 34, 255}, .hairStyle = HairStyle::Buzz,
     .sunglasses = true, .earpiece = true,
     .top = TopStyle::Suit, .topColor = {28, 30, 38, 255}, .topTrim = {12, 12, 16, 255},
     .shirtColor = {250, 250, 250, 255}, .tie = Color{20, 20, 24, 255},
     .sleeveColor = {28, 30, 38, 255},
     .legColor = {28, 30, 38, 255}, .legCover = kEnemyLegCover,
     .feet = Footwear::Shoe, .footColor = {16, 16, 18, 255},
     .bulk = 1.05f,
     .trailColor = kEnemyTrail},
    // clang-format on
};
// The array's length is deduced from its initializers, so this catches an entry added or dropped
// by accident. The 3 is a literal: a new PlayerStyle needs its entry in the table and this number
// raised to 4 in the same change. Only the count is checked, not the order.
static_assert(std::size(kPlayerLooks) == 3, "one look per PlayerStyle");
// Here the expected length comes from kEnemyStyleCount, so changing that constant without adding
// or removing an entry stops the build. Order is still up to the editor: swapping two entries
// compiles and gives each of the two styles the other's outfit. The entries sit in threes, with
// Tokyo at indices 0 to 2, Moscow at 3 to 5 and Washington at 6 to 8.
static_assert(std::size(kEnemyLooks) == kEnemyStyleCount, "one look per EnemyStyle");

}  // namespace

// The enumerator's numeric value is the index, so PlayerStyle must count up from 0 without gaps in
// table order. There is no range check: the value must be 0, 1 or 2, since anything else would
// read outside the array. For example, value 1 yields the red silk jacket entry, whose bulk is the
// default 1.0 because the entry doesn't set it. Returning by value lets a caller adjust its copy
// without touching the shared table.
FighterLook lookFor(PlayerStyle style) { return kPlayerLooks[static_cast<std::size_t>(style)]; }

// The argument's type selects the table, so value 0 means the karate look for a PlayerStyle but
// the yakuza look here. The same precondition holds, with kEnemyStyleCount as the exclusive upper
// bound. Value 5, for example, yields the sixth entry, the Moscow heavy with bulk 1.22 and belly
// 1.0; its sleeve isn't set, so it stays at 1.0, the full arm.
FighterLook lookFor(EnemyStyle style) { return kEnemyLooks[static_cast<std::size_t>(style)]; }

}  // namespace content
