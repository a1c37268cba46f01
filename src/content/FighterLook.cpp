#include "content/FighterLook.h"

namespace content {

using platform::Color;

FighterLook lookFor(PlayerStyle style) {
    FighterLook look;
    switch (style) {
        case PlayerStyle::Karate:
            look.skin = {240, 196, 156, 255};
            look.hair = {30, 24, 24, 255};
            look.hairStyle = HairStyle::ShortSpiky;
            look.top = TopStyle::Gi;
            look.topColor = {248, 248, 244, 255};
            look.topTrim = {196, 200, 210, 255};
            look.sleeve = 0.8f;
            look.sleeveColor = look.topColor;
            look.belt = Color{26, 24, 28, 255};
            look.beltTails = true;
            look.legColor = look.topColor;
            look.legCover = 0.9f;
            look.feet = Footwear::Bare;
            look.trailColor = {190, 236, 255, 255};
            break;
        case PlayerStyle::Kungfu:
            look.skin = {236, 186, 140, 255};
            look.hair = {24, 20, 22, 255};
            look.hairStyle = HairStyle::TopKnot;
            look.headwear = Headwear::Headband;
            look.headwearColor = {250, 196, 40, 255};
            look.top = TopStyle::SilkJacket;
            look.topColor = {214, 28, 36, 255};
            look.topTrim = {255, 200, 50, 255};
            look.sleeve = 1.0f;
            look.sleeveColor = look.topColor;
            look.cuff = Color{255, 200, 50, 255};
            look.belt = Color{255, 200, 50, 255};
            look.legColor = {30, 28, 36, 255};
            look.legCover = 0.95f;
            look.feet = Footwear::Slipper;
            look.footColor = {26, 24, 30, 255};
            look.soleColor = {245, 240, 230, 255};
            look.trailColor = {255, 214, 90, 255};
            break;
        case PlayerStyle::Kickbox:
            look.skin = {196, 134, 92, 255};
            look.hair = {36, 26, 20, 255};
            look.hairStyle = HairStyle::Buzz;
            look.top = TopStyle::BareChest;
            look.sleeve = 0.0f;
            look.legColor = {30, 90, 220, 255};
            look.legCover = 0.3f;
            look.legTrim = Color{255, 255, 255, 255};
            look.legStripe = Color{255, 210, 60, 255};
            look.waistband = Color{255, 210, 60, 255};
            look.feet = Footwear::Bare;
            look.gloves = true;
            look.gloveColor = {222, 28, 34, 255};
            look.wristWraps = true;
            look.ankleWraps = true;
            look.wrapColor = {246, 246, 240, 255};
            look.bulk = 1.05f;
            look.trailColor = {255, 150, 60, 255};
            break;
    }
    return look;
}

FighterLook lookFor(EnemyStyle style) {
    FighterLook look;
    look.trailColor = {255, 236, 170, 255};
    look.sleeve = 1.0f;
    look.legCover = 0.95f;
    switch (style) {
        case EnemyStyle::TokyoYakuza:
            look.skin = {232, 190, 150, 255};
            look.hair = {22, 20, 24, 255};
            look.hairStyle = HairStyle::SlickBack;
            look.sunglasses = true;
            look.top = TopStyle::Suit;
            look.topColor = {226, 222, 206, 255};
            look.topTrim = {170, 164, 146, 255};
            look.shirtColor = {190, 24, 44, 255};
            look.chain = true;
            look.sleeveColor = look.topColor;
            look.legColor = look.topColor;
            look.feet = Footwear::Shoe;
            look.footColor = {36, 28, 26, 255};
            break;
        case EnemyStyle::TokyoBosozoku:
            look.skin = {236, 194, 156, 255};
            look.hair = {30, 22, 40, 255};
            look.hairStyle = HairStyle::Pompadour;
            look.mask = true;
            look.top = TopStyle::BikerCoat;
            look.topColor = {120, 44, 150, 255};
            look.topTrim = {250, 206, 70, 255};
            look.shirtColor = {245, 245, 245, 255};
            look.sleeveColor = look.topColor;
            look.cuff = Color{250, 206, 70, 255};
            look.legColor = {238, 236, 228, 255};
            look.belt = Color{250, 206, 70, 255};
            look.feet = Footwear::Boot;
            look.footColor = {30, 26, 30, 255};
            look.bulk = 0.98f;
            break;
        case EnemyStyle::TokyoDelinquent:
            look.skin = {240, 200, 160, 255};
            look.hair = {250, 222, 100, 255};
            look.hairStyle = HairStyle::BleachedSpikes;
            look.top = TopStyle::Tracksuit;
            look.topColor = {220, 50, 60, 255};
            look.topTrim = {255, 255, 255, 255};
            look.sleeveColor = look.topColor;
            look.sleeveStripe = Color{255, 255, 255, 255};
            look.legColor = {220, 50, 60, 255};
            look.legStripe = Color{255, 255, 255, 255};
            look.feet = Footwear::Sneaker;
            look.footColor = {250, 250, 250, 255};
            look.soleColor = {60, 60, 70, 255};
            look.bulk = 0.92f;
            break;
        case EnemyStyle::MoscowGopnik:
            look.skin = {244, 208, 182, 255};
            look.hair = {120, 90, 60, 255};
            look.hairStyle = HairStyle::Buzz;
            look.headwear = Headwear::FlatCap;
            look.headwearColor = {70, 70, 76, 255};
            look.top = TopStyle::Tracksuit;
            look.topColor = {28, 44, 120, 255};
            look.topTrim = {250, 250, 250, 255};
            look.sleeveColor = look.topColor;
            look.sleeveStripe = Color{250, 250, 250, 255};
            look.legColor = {28, 44, 120, 255};
            look.legStripe = Color{250, 250, 250, 255};
            look.feet = Footwear::Sneaker;
            look.footColor = {30, 30, 34, 255};
            look.soleColor = {240, 240, 240, 255};
            break;
        case EnemyStyle::MoscowBruiser:
            look.skin = {236, 196, 170, 255};
            look.hair = {200, 170, 150, 255};
            look.hairStyle = HairStyle::Shaved;
            look.top = TopStyle::LeatherJacket;
            look.topColor = {34, 30, 34, 255};
            look.topTrim = {90, 84, 92, 255};
            look.shirtColor = {60, 60, 64, 255};
            look.sleeveColor = look.topColor;
            look.legColor = {52, 80, 130, 255};
            look.belt = Color{60, 40, 28, 255};
            look.feet = Footwear::Boot;
            look.footColor = {44, 32, 26, 255};
            look.bulk = 1.12f;
            break;
        case EnemyStyle::MoscowHeavy:
            look.skin = {232, 186, 160, 255};
            look.hair = {110, 70, 44, 255};
            look.hairStyle = HairStyle::None;
            look.headwear = Headwear::Ushanka;
            look.headwearColor = {128, 92, 62, 255};
            look.headwearTrim = {70, 64, 58, 255};
            look.beard = true;
            look.top = TopStyle::PaddedCoat;
            look.topColor = {86, 104, 70, 255};
            look.topTrim = {58, 72, 46, 255};
            look.sleeveColor = look.topColor;
            look.legColor = {60, 62, 66, 255};
            look.feet = Footwear::FeltBoot;
            look.footColor = {128, 124, 120, 255};
            look.bulk = 1.22f;
            look.belly = 1.0f;
            break;
        case EnemyStyle::WashingtonPunk:
            look.skin = {150, 100, 70, 255};
            look.hair = {30, 22, 20, 255};
            look.hairStyle = HairStyle::None;
            look.headwear = Headwear::Hood;
            look.headwearColor = {40, 170, 150, 255};
            look.top = TopStyle::Hoodie;
            look.topColor = {40, 170, 150, 255};
            look.topTrim = {240, 240, 240, 255};
            look.sleeveColor = look.topColor;
            look.legColor = {70, 70, 84, 255};
            look.feet = Footwear::Sneaker;
            look.footColor = {240, 60, 50, 255};
            look.soleColor = {250, 250, 250, 255};
            look.bulk = 0.95f;
            break;
        case EnemyStyle::WashingtonBiker:
            look.skin = {234, 180, 140, 255};
            look.hair = {100, 62, 36, 255};
            look.hairStyle = HairStyle::None;
            look.headwear = Headwear::Bandana;
            look.headwearColor = {200, 36, 40, 255};
            look.headwearTrim = {250, 250, 250, 255};
            look.beard = true;
            look.sunglasses = true;
            look.top = TopStyle::Vest;
            look.topColor = {36, 30, 30, 255};
            look.topTrim = {150, 150, 156, 255};
            look.shirtColor = {244, 244, 238, 255};
            look.sleeve = 0.28f;
            look.sleeveColor = look.shirtColor;
            look.tattoo = true;
            look.legColor = {48, 76, 126, 255};
            look.belt = Color{40, 28, 22, 255};
            look.feet = Footwear::Boot;
            look.footColor = {40, 30, 26, 255};
            look.bulk = 1.15f;
            look.belly = 0.5f;
            break;
        case EnemyStyle::WashingtonAgent:
            look.skin = {226, 180, 150, 255};
            look.hair = {60, 44, 34, 255};
            look.hairStyle = HairStyle::Buzz;
            look.sunglasses = true;
            look.earpiece = true;
            look.top = TopStyle::Suit;
            look.topColor = {28, 30, 38, 255};
            look.topTrim = {12, 12, 16, 255};
            look.shirtColor = {250, 250, 250, 255};
            look.tie = Color{20, 20, 24, 255};
            look.sleeveColor = look.topColor;
            look.legColor = look.topColor;
            look.feet = Footwear::Shoe;
            look.footColor = {16, 16, 18, 255};
            look.bulk = 1.05f;
            break;
    }
    return look;
}

}  // namespace content
