#include "scenes/HouseAdCards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "content/BackgroundArt.h"
#include "content/FighterClips.h"
#include "content/FighterLook.h"
#include "content/FighterVisual.h"
#include "content/UiArt.h"
#include "match/StateNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Visual.h"
#include "platform/core/Widgets.h"
#include "platform/drawing/Canvas.h"
#include "progress/SavedKeys.h"
#include "progress/SceneNames.h"
#include "scenes/shared/UiBuilding.h"

namespace scenes {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
namespace palette = content::palette;

// A city street filling its rectangle. Its weather (Moscow's snow) moves for the first seconds from the
// moment the card shows (`shownAt`, seconds of real time) and then holds, a picture, so that a card left
// alone stops changing.
class CityPicture final : public platform::Visual {
public:
    CityPicture(content::City city, int variant, double shownAt) : city_(city), variant_(variant), shownAt_(shownAt) {}
    void draw(platform::Canvas& canvas) const override {
        const auto* rect = gameObject().get<platform::UiRect>();
        if (!rect) return;
        constexpr double kMovingSeconds = 6.0;
        const double clock = shownAt_ + std::min(engine().time().realTime() - shownAt_, kMovingSeconds);
        canvas.push(platform::Affine2::scale(
            {rect->size.x / content::kTileWidth, rect->size.y / (2.0f * content::kTileHalfHeight)}));
        content::drawBackgroundTile(canvas, city_, variant_, clock);
        canvas.pop();
    }

private:
    content::City city_;
    int variant_;
    double shownAt_;
};

// A fighter kicking, as tall as its rectangle, feet on its bottom edge: a few kicks from the moment the card
// shows (`shownAt`, seconds of real time), each followed by a breath in the guard, and then it stands in its
// guard, so a card left alone stops changing.
class KickingFighter final : public platform::Visual {
public:
    KickingFighter(content::PlayerStyle style, std::string kick, bool facingLeft, double shownAt)
        : look_(content::lookFor(style)), kick_(std::move(kick)), facingLeft_(facingLeft), shownAt_(shownAt) {}
    void draw(platform::Canvas& canvas) const override {
        const auto* rect = gameObject().get<platform::UiRect>();
        const content::RigClip* clip = content::playerClips().find(kick_);
        const content::RigClip* idle = content::playerClips().find(std::string(match::state::kPlayerIdle));
        if (!rect || !clip || !idle) return;
        constexpr float kGuardSeconds = 0.7f;
        constexpr int kKicks = 3;
        const float cycle = clip->length() + kGuardSeconds;
        const double shown = std::max(0.0, engine().time().realTime() - shownAt_);
        // Past the last kick: the end of the last breath, held.
        const float t = shown >= kKicks * static_cast<double>(cycle)
                            ? cycle
                            : static_cast<float>(std::fmod(shown, static_cast<double>(cycle)));
        const bool kicking = t < clip->length();
        // The fighter's figure spans about 4.3 units, feet 1.35 units below its origin.
        const float scale = rect->size.y / 4.3f;
        canvas.push(platform::Affine2::translate({0.0f, -rect->size.y * 0.5f + 1.7f * scale}) *
                    platform::Affine2::scale({facingLeft_ ? -scale : scale, scale}));
        content::paintGroundShadow(canvas, -1.35f, 0.0f, look_.bulk);
        content::drawFighterFrame(canvas, look_, kicking ? clip : idle, kicking ? t : t - clip->length(),
                                  kicking ? clip->sample(t) : idle->sample(t - clip->length()));
        canvas.pop();
    }

private:
    content::FighterLook look_;
    std::string kick_;
    bool facingLeft_;
    double shownAt_;
};

struct CardDesign {
    content::City city;
    content::PlayerStyle fighter;
    std::string_view kick;
    const char* title;
    const char* line;
    content::Icon icon;
};

// The modes a player can try, one card after another: story, survive, a challenge.
constexpr std::size_t kStoryCard = 0, kSurviveCard = 1, kChallengeCard = 2;
constexpr std::array<CardDesign, 3> kDesigns{{
    {content::City::Tokyo, content::PlayerStyle::Karate, match::state::kPlayerKick2, "STORY MODE",
     "Thirty zones from Tokyo\nto Moscow and Washington", content::Icon::Tokyo},
    {content::City::Moscow, content::PlayerStyle::Kungfu, match::state::kPlayerKick3, "TRY SURVIVE MODE",
     "Endless rounds, rising speed:\nhow far can you go?", content::Icon::Survive},
    {content::City::Washington, content::PlayerStyle::Kickbox, match::state::kPlayerKick4, "TAKE A CHALLENGE",
     "Survive past round 10\nand win up to 200 coins", content::Icon::Star},
}};

// The card's picture is laid out this wide (the widest card, on a 16:9 screen or wider) and shrinks to fit.
constexpr float kArtWidth = 1860.0f;
constexpr float kBandShare = 0.6f;  // of the width: the dark band on the left that carries the words

// Adds a left-aligned text placed from the parent's top left corner, so a negative y moves it
// down.
platform::TextWidget& text(platform::Scene& scene, std::string name, GameObject* parent, Vec2 size, Vec2 position,
                           std::string value, float fontSize, Color color) {
    GameObject& object = uiObject(scene, std::move(name), parent, size, {0.0f, 1.0f}, {0.0f, 1.0f}, position);
    auto& widget = object.add<platform::TextWidget>(std::move(value), fontSize, color);
    widget.align = platform::TextAlign::Left;
    return widget;
}

// The card of the mode the player is playing now (a card never offers it), or none outside a fight.
std::optional<std::size_t> cardOfThePlayersMode(platform::Engine& engine) {
    const platform::Scene* running = engine.activeScene();
    if (!running || running->name() != progress::scene::kFight) return std::nullopt;
    const platform::SettingsStore& store = engine.store();
    if (progress::readString(store, progress::key::mode, progress::defaults::mode) == progress::kStoryMode)
        return kStoryCard;
    return progress::readInt(store, progress::key::challenges, progress::defaults::challenges) != 0 ? kChallengeCard
                                                                                                    : kSurviveCard;
}

}  // namespace

platform::HouseAdCardArt houseAdCardArt() {
    return [](platform::Scene& overlay, GameObject& art,
              const platform::HouseAdCard& card) -> platform::HouseAdArtFollow {
        std::size_t shown = card.showing % kDesigns.size();
        if (shown == cardOfThePlayersMode(overlay.engine())) shown = (shown + 1) % kDesigns.size();
        const CardDesign& design = kDesigns[shown];
        // The card is laid out as wide as the widest screen shows it, and shrinks to fit a narrower one, so
        // the words always stay on their band, clear of the picture.
        const Vec2 size{kArtWidth, art.get<platform::UiRect>()->size.y};
        GameObject& page = uiObject(overlay, "adPage", &art, size, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
        page.get<platform::UiRect>()->shrinkToFit = true;

        GameObject& city = uiObject(overlay, "adCity", &page, size, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
        const double shownAt = overlay.engine().time().realTime();
        city.add<CityPicture>(design.city, static_cast<int>(card.showing % 3), shownAt);

        // A dark band on the left carries the words.
        const float bandWidth = size.x * kBandShare;
        GameObject& band = uiObject(overlay, "adBand", &page, {bandWidth, size.y}, {0.0f, 0.5f}, {0.0f, 0.5f}, {});
        band.add<platform::ImageWidget>(palette::ink.withAlpha(200), platform::ImageWidget::Shape::Rect);

        GameObject& fighter = uiObject(overlay, "adFighter", &page, {size.y * 0.7f, size.y * 0.86f}, {0.8f, 0.0f},
                                       {0.5f, 0.0f}, {0.0f, 20.0f});
        fighter.add<KickingFighter>(design.fighter, std::string(design.kick), false, shownAt);

        const float left = 175.0f;
        const float wordsWidth = bandWidth - left - 30.0f;
        GameObject& icon = uiObject(overlay, "adIcon", &page, {110.0f, 110.0f}, {0.0f, 1.0f}, {0.5f, 0.5f},
                                    {left * 0.5f + 5.0f, -212.0f});
        icon.add<content::IconVisual>(design.icon);
        text(overlay, "adGame", &page, {wordsWidth, 80.0f}, {left, -50.0f}, "SIDEKICK", 64.0f, palette::gold);
        text(overlay, "adTitle", &page, {wordsWidth, 120.0f}, {left, -150.0f}, design.title, 88.0f, palette::textLight);
        text(overlay, "adLine", &page, {wordsWidth, 150.0f}, {left, -310.0f}, design.line, 56.0f, palette::textMuted);
        platform::TextWidget& offer = text(
            overlay, "adOffer", &page, {wordsWidth, 80.0f}, {left, -size.y + 110.0f},
            card.kind == platform::AdKind::Rewarded ? "Watch to the end for your reward" : "Free to play on your phone",
            56.0f, palette::gold);
        // Once the reward is earned the card no longer asks to be watched: its footer says the reward is in.
        return {[&offer] { offer.gameObject().setActive(false); }};
    };
}

}  // namespace scenes
