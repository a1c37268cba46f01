/*
 * Makes the pictures of the house advertisement cards from code: a city street, a fighter kicking
 * over and over, and a dark band with an icon and four texts. The function at the end returns a
 * callback that picks one of three designs by the card's showing number and adds the objects under
 * the art object it is given. The street and the fighter are visuals that take their time from the
 * engine's real time at each draw, so they hold no animation state of their own.
 */
#include "scenes/HouseAdCards.h"

#include <array>
#include <cmath>
#include <string>

#include "content/BackgroundArt.h"
#include "content/FighterClips.h"
#include "content/FighterLook.h"
#include "content/FighterVisual.h"
#include "content/UiArt.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Visual.h"
#include "platform/Widgets.h"
#include "scenes/UiBuilding.h"

namespace scenes {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
namespace palette = content::palette;

// A city street filling its rectangle.
class CityPicture final : public platform::Visual {
public:
    CityPicture(content::City city, int variant) : city_(city), variant_(variant) {}
    void draw(platform::Canvas& canvas) const override {
        const auto* rect = gameObject().get<platform::UiRect>();
        if (!rect) return;
        // The tile is kTileWidth wide and twice kTileHalfHeight high in its own units. Each axis
        // is scaled by itself to fill the rectangle, so the street is stretched when the
        // proportions differ.
        canvas.push(platform::Affine2::scale(
            {rect->size.x / content::kTileWidth, rect->size.y / (2.0f * content::kTileHalfHeight)}));
        content::drawBackgroundTile(canvas, city_, variant_, engine().time().realTime());
        canvas.pop();
    }

private:
    content::City city_;
    int variant_;
};

// A fighter kicking over and over, as tall as its rectangle, feet on its bottom edge.
class KickingFighter final : public platform::Visual {
public:
    KickingFighter(content::PlayerStyle style, std::string kick, bool facingLeft)
        : look_(content::lookFor(style)), kick_(std::move(kick)), facingLeft_(facingLeft) {}
    void draw(platform::Canvas& canvas) const override {
        const auto* rect = gameObject().get<platform::UiRect>();
        // The clips are looked up by name at each draw. Both must exist, since the cycle below
        // needs the kick's length and the idle pose; otherwise nothing is drawn.
        const content::RigClip* clip = content::playerClips().find(kick_);
        const content::RigClip* idle = content::playerClips().find("_Idle1");
        if (!rect || !clip || !idle) return;
        // A kick, then a breath in the guard.
        constexpr float kGuardSeconds = 0.7f;
        // With a kick of 1 second the cycle lasts 1.7 seconds: t below 1 shows the kick, and the
        // rest shows the guard.
        const float cycle = clip->length() + kGuardSeconds;
        // The remainder is taken in double and only then narrowed, so the motion stays smooth when
        // the real time has grown large.
        const float t = static_cast<float>(std::fmod(engine().time().realTime(), static_cast<double>(cycle)));
        const bool kicking = t < clip->length();
        // The fighter's figure spans about 4.3 units, feet 1.35 units below its origin.
        const float scale = rect->size.y / 4.3f;
        // The origin goes 1.7 units above the bottom edge, which puts the feet 0.35 units above
        // it. A rectangle 430 high gives a scale of 100, so the origin is at -215 + 170 = -45 and
        // the feet at -180. A negative x scale mirrors the figure to face left.
        canvas.push(platform::Affine2::translate({0.0f, -rect->size.y * 0.5f + 1.7f * scale}) *
                    platform::Affine2::scale({facingLeft_ ? -scale : scale, scale}));
        content::paintGroundShadow(canvas, -1.35f, 0.0f, look_.bulk);
        // Subtracting the kick's length makes the idle clip start from 0 when the kick ends.
        content::drawFighterFrame(canvas, look_, kicking ? clip : idle, kicking ? t : t - clip->length(),
                                  kicking ? clip->sample(t) : idle->sample(t - clip->length()));
        canvas.pop();
    }

private:
    content::FighterLook look_;
    std::string kick_;
    bool facingLeft_;
};

// The content of one card. The texts are pointers to literals, which lets the table below be
// constexpr. The kick must name one of the player clips, or the card shows no fighter.
struct CardDesign {
    content::City city;
    content::PlayerStyle fighter;
    const char* kick;
    const char* title;
    const char* line;
    content::Icon icon;
};

// The modes a player can try, one card after another.
constexpr std::array<CardDesign, 3> kDesigns{{
    {content::City::Tokyo, content::PlayerStyle::Karate, "_Kick_2", "STORY MODE",
     "Thirty zones from Tokyo\nto Moscow and Washington", content::Icon::Tokyo},
    {content::City::Moscow, content::PlayerStyle::Kungfu, "_Kick_3", "TRY SURVIVE MODE",
     "Endless rounds, rising speed:\nhow far can you go?", content::Icon::Survive},
    {content::City::Washington, content::PlayerStyle::Kickbox, "_Kick_4", "TAKE A CHALLENGE",
     "Survive past round 10\nand win up to 200 coins", content::Icon::Star},
}};

// Adds a left-aligned text placed from the parent's top left corner, so a negative y moves it
// down.
platform::TextWidget& text(platform::Scene& scene, std::string name, GameObject* parent, Vec2 size, Vec2 position,
                           std::string value, float fontSize, Color color) {
    GameObject& object = uiObject(scene, std::move(name), parent, size, {0.0f, 1.0f}, {0.0f, 1.0f}, position);
    auto& widget = object.add<platform::TextWidget>(std::move(value), fontSize, color);
    widget.align = platform::TextAlign::Left;
    return widget;
}

}  // namespace

platform::HouseAdCardArt houseAdCardArt() {
    return [](platform::Scene& overlay, GameObject& art, const platform::HouseAdCard& card) {
        // The remainder keeps the index inside the table: showing 4 picks entry 1, the Moscow
        // card.
        const CardDesign& design = kDesigns[card.showing % kDesigns.size()];
        // The art object must already have a UiRect with its final size, because the whole layout
        // is worked out from this copy once.
        const Vec2 size = art.get<platform::UiRect>()->size;

        GameObject& city = uiObject(overlay, "adCity", &art, size, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
        // With three designs and three variants, a showing number from 0 up gives a city the same
        // variant each time.
        city.add<CityPicture>(design.city, static_cast<int>(card.showing % 3));

        // A dark band on the left carries the words.
        const float bandWidth = size.x * 0.56f;
        GameObject& band = uiObject(overlay, "adBand", &art, {bandWidth, size.y}, {0.0f, 0.5f}, {0.0f, 0.5f}, {});
        band.add<platform::ImageWidget>(palette::ink.withAlpha(200), platform::ImageWidget::Shape::Rect);

        // The band covers 0.56 of the width, so 0.78 is the middle of the part it leaves free.
        GameObject& fighter = uiObject(overlay, "adFighter", &art, {size.y * 0.7f, size.y * 0.86f}, {0.78f, 0.0f},
                                       {0.5f, 0.0f}, {0.0f, 20.0f});
        fighter.add<KickingFighter>(design.fighter, design.kick, false);

        // The column kept for the icon. Texts start at its right side and end at the band's edge:
        // on a card 1920 wide the band is 1075.2 and the texts are 900.2.
        const float left = 175.0f;
        // The icon's centre is at x 92.5, so it spans 37.5 to 147.5 and stays clear of the texts
        // at 175.
        GameObject& icon = uiObject(overlay, "adIcon", &art, {110.0f, 110.0f}, {0.0f, 1.0f}, {0.5f, 0.5f},
                                    {left * 0.5f + 5.0f, -222.0f});
        icon.add<content::IconVisual>(design.icon);
        text(overlay, "adGame", &art, {bandWidth - left, 80.0f}, {left, -60.0f}, "SIDEKICK", 64.0f, palette::gold);
        text(overlay, "adTitle", &art, {bandWidth - left, 140.0f}, {left, -150.0f}, design.title, 104.0f,
             palette::textLight);
        text(overlay, "adLine", &art, {bandWidth - left, 200.0f}, {left, -330.0f}, design.line, 58.0f,
             palette::textMuted);
        // This line is placed by the card's height: its top is 130 units above the lower edge, and
        // 50 units stay free beneath its box.
        text(overlay, "adOffer", &art, {bandWidth - left, 80.0f}, {left, -size.y + 130.0f},
             card.kind == platform::AdKind::Rewarded ? "Watch to the end for your reward" : "Free to play on your phone",
             46.0f, palette::gold);
    };
}

}  // namespace scenes
