// The level chooser: the open-level item, three level cards showing their city, each with ten
// zone cards (its ZoneCards; three looks each: open, chosen, locked), the arrows that switch levels, and the
// back and start controls.

#include <string>

#include "content/MenuArt.h"
#include "menus/main/CardLooks.h"
#include "menus/main/MenuManager.h"
#include "menus/main/ZoneCards.h"
#include "platform/core/Engine.h"
#include "scenes/mainmenu/MainMenuBuild.h"
#include "scenes/shared/MenuButtons.h"

using menus::MenuManager;

namespace scenes::mainmenu {

namespace {

constexpr Vec2 kLevelCardSize{1120.0f, 560.0f};  // two to one, as a street tile
constexpr float kLevelCardY = 0.0f;              // on the stage
constexpr Vec2 kZoneSize{184.0f, 150.0f};
constexpr float kZoneSpacingX = 210.0f;
constexpr float kZoneRowTopY = 60.0f;  // in the card
constexpr float kZoneRowBottomY = -125.0f;
constexpr float kArrowSize = 170.0f;
constexpr float kArrowX = kLevelCardSize.x * 0.5f + 120.0f;
constexpr float kStageWidth = 2.0f * (kArrowX + kArrowSize * 0.5f) + 40.0f;
constexpr int kZones = progress::kZonesPerLevel;

constexpr Color kOpenZone{40, 140, 232, 255};
constexpr Color kLockedZone{58, 56, 72, 235};
constexpr Color kGridShade{8, 6, 20, 150};

struct LevelCard {
    const char* objectName;
    const char* shownName;
    content::City city;
    content::Icon emblem;
    const char* unlockHint;
};

constexpr LevelCard kLevels[] = {
    {"level1", "LEVEL 1: TOKYO", content::City::Tokyo, content::Icon::Tokyo, ""},
    {"level2", "LEVEL 2: MOSCOW", content::City::Moscow, content::Icon::Moscow, "WIN ZONE 10 OF TOKYO\nTO OPEN"},
    {"level3", "LEVEL 3: WASHINGTON", content::City::Washington, content::Icon::Washington,
     "WIN ZONE 10 OF MOSCOW\nTO OPEN"},
};

// A dark band behind the zone grid, so the numbers read on the busy street.
class GridShade : public platform::Visual {
public:
    void draw(platform::Canvas& canvas) const override {
        canvas.fillRoundedRect({{-kLevelCardSize.x * 0.5f + 40.0f, kZoneRowBottomY - 105.0f},
                                {kLevelCardSize.x * 0.5f - 40.0f, kZoneRowTopY + 100.0f}},
                               30.0f, kGridShade);
    }
};

// Over a level none of whose zones is open: a lock and what opens the level. The level's first zone card
// tells: its locked look is active exactly while the level has no open zone.
class LockedLevelNote : public platform::Visual {
public:
    LockedLevelNote(std::string hint, const GameObject* firstZoneLocked)
        : hint_(std::move(hint)), firstZoneLocked_(firstZoneLocked) {}
    void draw(platform::Canvas& canvas) const override {
        if (!firstZoneLocked_ || !firstZoneLocked_->activeSelf()) return;
        canvas.fillRoundedRect({{-450.0f, -130.0f}, {450.0f, 130.0f}}, 30.0f, Color{10, 8, 18, 225});
        canvas.push(platform::Affine2::translate({-340.0f, 0.0f}));
        content::drawIcon(canvas, content::Icon::Lock, palette::textLight, 120.0f);
        canvas.pop();
        canvas.drawText("LOCKED", {80.0f, 68.0f}, 66.0f, palette::textLight);
        canvas.drawText(hint_, {80.0f, -40.0f}, kSmallFontSize, palette::textMuted);
    }

private:
    std::string hint_;
    const GameObject* firstZoneLocked_;  // the level's first zone card's locked look: shown while no zone is open
};

// Over the start control while the shown level has nothing to start (the open-level item is hidden then):
// a dark wash that makes it read as unavailable.
class StartUnavailableWash : public platform::Visual {
public:
    explicit StartUnavailableWash(const GameObject& openLevelItem) : item_(openLevelItem) {}
    void draw(platform::Canvas& canvas) const override {
        if (item_.activeSelf()) return;
        const auto* rect = gameObject().get<platform::UiRect>();
        if (!rect) return;
        canvas.fillRoundedRect({-rect->size * 0.5f, rect->size * 0.5f}, 28.0f, Color{20, 16, 30, 170});
    }

private:
    const GameObject& item_;
};

// A zone card with its looks (its CardLooks): open, chosen, locked (the start look).
GameObject& zoneCard(platform::Scene& scene, GameObject& level, int zone, Vec2 position, MenuManager* menu) {
    const std::string name = "ChooseZone" + std::to_string(zone);
    GameObject& card = box(scene, name, &level, kZoneSize, position);
    const std::string number = std::to_string(zone);
    // Only an open zone can be chosen; a touch on a locked one does nothing.
    GameObject* cardObject = &card;
    card.add<platform::Control>([menu, zone, cardObject] {
        const auto* looks = cardObject->get<menus::CardLooks>();
        if (looks && looks->locked && looks->locked->activeSelf()) return;
        menu->ChooseZone(zone);
    });

    GameObject& open = box(scene, name + "Open", &card, kZoneSize, {0.0f, 0.0f});
    content::styleButton(open, kOpenZone);
    label(scene, name + "OpenNumber", &open, kZoneSize, {0.0f, 4.0f}, number, 84.0f);

    GameObject& chosen = box(scene, name + "Chosen", &card, kZoneSize + Vec2{16.0f, 16.0f}, {0.0f, 0.0f});
    content::styleButton(chosen, palette::gold);
    chosen.get<platform::ImageWidget>()->outlineColor = palette::textLight;
    chosen.get<platform::ImageWidget>()->outlineWidth = 8.0f;
    label(scene, name + "ChosenNumber", &chosen, kZoneSize, {0.0f, -10.0f}, number, 88.0f, palette::textDark).shadow =
        false;
    icon(scene, name + "ChosenStar", &chosen, 54.0f, {kZoneSize.x * 0.5f - 14.0f, kZoneSize.y * 0.5f - 10.0f},
         content::Icon::Star);

    GameObject& locked = box(scene, name + "Locked", &card, kZoneSize, {0.0f, 0.0f});
    plate(locked, kLockedZone, palette::locked, 4.0f, 28.0f);
    icon(scene, name + "LockedIcon", &locked, 56.0f, {0.0f, 34.0f}, content::Icon::Lock, palette::textMuted);
    label(scene, name + "LockedNumber", &locked, {kZoneSize.x, 64.0f}, {0.0f, -34.0f}, number, kSmallFontSize,
          palette::textMuted);

    auto& looks = card.add<menus::CardLooks>();
    looks.open = &open;
    looks.selected = &chosen;
    looks.locked = &locked;
    open.setActive(false);
    chosen.setActive(false);
    return card;
}

GameObject& levelCard(platform::Scene& scene, GameObject& chooser, const LevelCard& entry, int variant,
                      MenuManager* menu) {
    GameObject& card = box(scene, entry.objectName, &chooser, kLevelCardSize, {0.0f, kLevelCardY});
    card.add<platform::GroupAlpha>();
    card.add<content::CityPictureVisual>(entry.city, variant);
    card.add<GridShade>();
    auto& zones = card.add<menus::ZoneCards>();
    for (int zone = 1; zone <= kZones; ++zone) {
        const int column = (zone - 1) % 5;
        const bool top = zone <= 5;
        zones.cards[static_cast<std::size_t>(zone - 1)] =
            &zoneCard(scene, card, zone, {(column - 2) * kZoneSpacingX, top ? kZoneRowTopY : kZoneRowBottomY}, menu);
    }
    const GameObject* firstZoneLocked = zones.card(1)->get<menus::CardLooks>()->locked;
    // Over the zones: the frame and the level's name with its emblem.
    GameObject& frame = box(scene, std::string(entry.objectName) + "Frame", &card, kLevelCardSize, {0.0f, 0.0f});
    plate(frame, Color{0, 0, 0, 0}, palette::panelEdge, 8.0f, 20.0f);
    GameObject& banner = box(scene, std::string(entry.objectName) + "Name", &frame, {860.0f, 100.0f},
                             {0.0f, kLevelCardSize.y * 0.5f - 75.0f});
    plate(banner, palette::panel, palette::panelEdge, 5.0f, 50.0f);
    icon(scene, std::string(entry.objectName) + "Emblem", &banner, 84.0f, {-370.0f, 0.0f}, entry.emblem);
    label(scene, std::string(entry.objectName) + "Title", &banner, {720.0f, 70.0f}, {40.0f, 0.0f}, entry.shownName,
          58.0f);
    // Over everything: shown over a level that is still locked.
    GameObject& note =
        box(scene, std::string(entry.objectName) + "LockedNote", &card, {860.0f, 190.0f}, {0.0f, -30.0f});
    note.add<LockedLevelNote>(entry.unlockHint, firstZoneLocked);
    return card;
}

}  // namespace

void buildLevelChooser(MainMenuBuild& build) {
    platform::Scene& scene = build.scene;
    MenuManager* menu = build.menu;
    GameObject& chooser = panel(scene, "chooseLevel", build.root);
    menu->chooseLevel = &chooser;

    // The open-level item, shown while the shown level has a zone to choose.
    GameObject& openItem = box(scene, "openLevelItem", &chooser, {1300.0f, 90.0f}, {0.0f, kTitleY});
    menu->openLevelItem = &openItem;
    label(scene, "openLevelItemText", &openItem, {1300.0f, 90.0f}, {0.0f, 0.0f}, "CHOOSE A ZONE", kTitleFontSize,
          palette::gold);

    // A soft shadow lifts the card off the street behind it.
    GameObject& cards = stage(scene, "levelCards", &chooser, kStageWidth);
    GameObject& shadow =
        box(scene, "levelCardShadow", &cards, kLevelCardSize + Vec2{24.0f, 24.0f}, {0.0f, kLevelCardY - 8.0f});
    plate(shadow, Color{0, 0, 0, 110}, Color{0, 0, 0, 0}, 0.0f, 40.0f);

    menu->level1 = &levelCard(scene, cards, kLevels[0], 1, menu);
    menu->level2 = &levelCard(scene, cards, kLevels[1], 0, menu);
    menu->level3 = &levelCard(scene, cards, kLevels[2], 2, menu);
    menu->level2->setActive(false);
    menu->level3->setActive(false);

    GameObject& left = box(scene, "SwitchLevelsLeft", &cards, {kArrowSize, kArrowSize}, {-kArrowX, kLevelCardY});
    left.add<platform::ImageWidget>(palette::action, platform::ImageWidget::Shape::Circle);
    left.get<platform::ImageWidget>()->outlineColor = palette::textLight;
    left.get<platform::ImageWidget>()->outlineWidth = 7.0f;
    left.add<platform::Control>([menu] { menu->SwitchLevelsLeft(); });
    icon(scene, "SwitchLevelsLeftIcon", &left, kArrowSize * 0.55f, {-6.0f, 0.0f}, content::Icon::Back,
         palette::textLight);
    GameObject& right = box(scene, "SwitchLevelsRight", &cards, {kArrowSize, kArrowSize}, {kArrowX, kLevelCardY});
    right.add<platform::ImageWidget>(palette::action, platform::ImageWidget::Shape::Circle);
    right.get<platform::ImageWidget>()->outlineColor = palette::textLight;
    right.get<platform::ImageWidget>()->outlineWidth = 7.0f;
    right.add<platform::Control>([menu] { menu->SwitchLevelsRight(); });
    icon(scene, "SwitchLevelsRightIcon", &right, kArrowSize * 0.55f, {6.0f, 0.0f}, content::Icon::Next,
         palette::textLight);

    backButton(scene, "BackToChoosePlayerMenu", &chooser, [menu] { menu->BackToChoosePlayerMenu(); });
    GameObject& start = forwardButton(scene, "PlayStoryMode", &chooser, "FIGHT!", content::Icon::Play, [menu] {
                            menu->PlayStoryMode();
                        }).object;
    focusFirst(start);
    const platform::Vec2 startSize = start.get<platform::UiRect>()->size;
    box(scene, "PlayStoryModeUnavailable", &start, startSize, {0.0f, 0.0f}).add<StartUnavailableWash>(openItem);
}

}  // namespace scenes::mainmenu
