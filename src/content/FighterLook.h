#pragma once
// What a fighter wears: colours and the pieces of its outfit. The painter draws any combination.

#include <optional>

#include "content/FighterStyles.h"
#include "platform/drawing/Math.h"

namespace content {

enum class HairStyle { None, ShortSpiky, TopKnot, Buzz, SlickBack, Pompadour, BleachedSpikes, Shaved };
enum class Headwear { None, Headband, FlatCap, Ushanka, Hood, Bandana };
enum class TopStyle { Gi, SilkJacket, BareChest, Suit, BikerCoat, Tracksuit, LeatherJacket, PaddedCoat, Hoodie, Vest };
enum class Footwear { Bare, Slipper, Sneaker, Boot, Shoe, FeltBoot };

struct FighterLook {
    platform::Color skin{238, 190, 150, 255};
    platform::Color hair{40, 30, 28, 255};
    HairStyle hairStyle = HairStyle::ShortSpiky;
    Headwear headwear = Headwear::None;
    platform::Color headwearColor{200, 30, 40, 255};
    platform::Color headwearTrim{250, 210, 80, 255};
    bool sunglasses = false;
    bool beard = false;
    bool mustache = false;
    bool mask = false;  // a white surgical mask
    bool earpiece = false;

    TopStyle top = TopStyle::Gi;
    platform::Color topColor{245, 245, 240, 255};
    platform::Color topTrim{40, 40, 40, 255};        // lapels, piping, embroidery
    platform::Color shirtColor{250, 250, 250, 255};  // shirt or tee under the top
    std::optional<platform::Color> tie{};
    bool chain = false;   // a gold chain on the chest
    bool tattoo = false;  // on bare upper arms
    float sleeve = 1.0f;  // fraction of the arm covered, from the shoulder
    platform::Color sleeveColor{245, 245, 240, 255};
    std::optional<platform::Color> sleeveStripe{};  // tracksuit stripes
    std::optional<platform::Color> cuff{};          // band at the sleeve's end

    std::optional<platform::Color> belt{};
    bool beltTails = false;

    platform::Color legColor{245, 245, 240, 255};
    float legCover = 0.92f;  // fraction of thigh + shin covered, from the hip (shorts ~0.25)
    std::optional<platform::Color> legStripe{};
    std::optional<platform::Color> legTrim{};  // band at the trouser or shorts' hem
    std::optional<platform::Color> waistband{};

    Footwear feet = Footwear::Bare;
    platform::Color footColor{30, 30, 30, 255};
    platform::Color soleColor{240, 240, 240, 255};

    bool gloves = false;
    platform::Color gloveColor{210, 30, 35, 255};
    bool wristWraps = false;
    bool ankleWraps = false;
    platform::Color wrapColor{245, 245, 245, 255};

    float bulk = 1.0f;   // limb and body thickness
    float belly = 0.0f;  // 0..1

    platform::Color trailColor{255, 255, 255, 255};
    platform::Color auraColor{255, 210, 70, 255};
};

FighterLook lookFor(PlayerStyle style);
FighterLook lookFor(EnemyStyle style);

}  // namespace content
