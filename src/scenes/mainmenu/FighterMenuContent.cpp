// The fighter menu: three fighter cards, each with its three looks (unselected, selected, locked with its
// price), the action control that goes on (its label tells the mode) and the back control.

#include "menus/main/CardLooks.h"
#include "menus/main/MenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Visual.h"
#include "progress/Prices.h"
#include "scenes/mainmenu/MainMenuBuild.h"
#include "scenes/shared/MenuButtons.h"

using menus::MenuManager;

namespace scenes::mainmenu {

namespace {

constexpr Vec2 kCardSize{450.0f, 580.0f};
constexpr float kCardSpacing = 545.0f;
constexpr float kStageWidth = 3.0f * kCardSize.x + 2.0f * (kCardSpacing - kCardSize.x) + 100.0f;
constexpr float kPortraitFeetY = -120.0f;  // in the card
constexpr float kPortraitHeight = 360.0f;
constexpr float kNameY = -180.0f;
constexpr float kBelowNameY = -250.0f;  // the hint, the badge or the price under the name
constexpr float kCardRadius = 34.0f;
constexpr Vec2 kBadgeSize{440.0f, 96.0f};
constexpr float kBadgeX = -70.0f;

constexpr Color kUnselectedPlate{40, 34, 70, 235};
constexpr Color kUnselectedEdge{120, 112, 168, 255};
constexpr Color kSelectedPlate{74, 58, 128, 248};
constexpr Color kLockedPlate{26, 24, 36, 240};
// Alpha 150 of 255 darkens what lies under it by a little over half, so the locked fighter stays
// recognisable.
constexpr Color kLockedDim{12, 10, 20, 150};
constexpr Color kGlow{255, 200, 50, 70};

struct FighterCard {
    const char* objectName;
    const char* controlName;
    const char* shownName;
    content::PlayerStyle style;
    float facing;
    int price;              // 0: always owned
    const char* priceName;  // the price text's object
};

// buildFighterMenu picks these rows by index and pairs them with a position, a price pointer and a
// handler, so reordering rows here means reordering the calls there. Karate's empty price name
// goes unused, because a price of 0 makes no price text.
constexpr FighterCard kCards[] = {
    {"chooseKarate", "ChooseKaratePlayer", "KARATE", content::PlayerStyle::Karate, 1.0f, 0, ""},
    {"chooseKungfu", "ChooseKungfuPlayer", "KUNG FU", content::PlayerStyle::Kungfu, 1.0f, progress::price::kKungfu,
     "kungfuPrice"},
    {"chooseKickbox", "ChooseKickboxPlayer", "KICKBOX", content::PlayerStyle::Kickbox, -1.0f, progress::price::kKickbox,
     "kickboxPrice"},
};

// The card's touch area draws nothing but a light wash while a finger is on it.
class PressWash : public platform::Visual {
public:
    void draw(platform::Canvas& canvas) const override {
        const auto* control = gameObject().get<platform::Control>();
        // The control is looked up on the same object at every draw; without one, nothing is
        // drawn.
        if (!control || (engine().pressedControl() != control && !control->showsPress())) return;
        canvas.fillRoundedRect({-kCardSize * 0.5f, kCardSize * 0.5f}, kCardRadius, Color{255, 255, 255, 56});
    }
};

// Looks are card-sized and centred, so they lie exactly over one another and are switched by
// activating one and deactivating the rest.
GameObject& look(platform::Scene& scene, std::string name, GameObject& card) {
    return box(scene, std::move(name), &card, kCardSize, {0.0f, 0.0f});
}

// Builds one card with its three looks (unselected, selected, locked: the card's CardLooks); returns the card
// and, for a paid fighter, its price text.
GameObject& fighterCard(platform::Scene& scene, GameObject& menuPanel, const FighterCard& entry, float x,
                        platform::TextWidget*& priceText, std::function<void()> onChoose) {
    const std::string base = entry.objectName;
    GameObject& card = box(scene, base, &menuPanel, kCardSize, {x, 0.0f});

    GameObject& unselected = look(scene, base + "Unselected", card);
    plate(unselected, kUnselectedPlate, kUnselectedEdge, 6.0f, kCardRadius);
    playerFigure(scene, base + "UnselectedFigure", &unselected, entry.style, {0.0f, kPortraitFeetY}, kPortraitHeight,
                 entry.facing);
    label(scene, base + "UnselectedName", &unselected, {400.0f, 70.0f}, {0.0f, kNameY}, entry.shownName, 58.0f);
    label(scene, base + "UnselectedHint", &unselected, {420.0f, 64.0f}, {0.0f, kBelowNameY}, "TAP TO CHOOSE",
          kSmallFontSize, palette::textMuted);

    GameObject& selected = look(scene, base + "Selected", card);
    GameObject& glow = box(scene, base + "SelectedGlow", &selected, kCardSize + Vec2{36.0f, 36.0f}, {0.0f, 0.0f});
    plate(glow, kGlow, Color{0, 0, 0, 0}, 0.0f, kCardRadius + 18.0f);
    GameObject& face = box(scene, base + "SelectedPlate", &selected, kCardSize, {0.0f, 0.0f});
    plate(face, kSelectedPlate, palette::gold, 10.0f, kCardRadius);
    playerFigure(scene, base + "SelectedFigure", &selected, entry.style, {0.0f, kPortraitFeetY},
                 kPortraitHeight + 20.0f, entry.facing);
    label(scene, base + "SelectedName", &selected, {400.0f, 70.0f}, {0.0f, kNameY}, entry.shownName, 62.0f,
          palette::gold);
    GameObject& badge = box(scene, base + "SelectedBadge", &selected, {310.0f, 68.0f}, {0.0f, kBelowNameY});
    plate(badge, palette::success, Color{20, 80, 36, 255}, 4.0f, 36.0f);
    icon(scene, base + "SelectedCheck", &badge, 46.0f, {-118.0f, 0.0f}, content::Icon::Check, palette::textLight);
    label(scene, base + "SelectedBadgeText", &badge, {220.0f, 64.0f}, {24.0f, 0.0f}, "CHOSEN", kSmallFontSize);

    GameObject& locked = look(scene, base + "Locked", card);
    plate(locked, kLockedPlate, palette::locked, 6.0f, kCardRadius);
    playerFigure(scene, base + "LockedFigure", &locked, entry.style, {0.0f, kPortraitFeetY}, kPortraitHeight,
                 entry.facing);
    GameObject& dim = box(scene, base + "LockedDim", &locked, kCardSize, {0.0f, 0.0f});
    plate(dim, kLockedDim, Color{0, 0, 0, 0}, 0.0f, kCardRadius);
    icon(scene, base + "LockedIcon", &locked, 150.0f, {0.0f, 70.0f}, content::Icon::Lock, palette::textLight);
    label(scene, base + "LockedName", &locked, {400.0f, 64.0f}, {0.0f, kNameY}, entry.shownName, kSmallFontSize,
          palette::textMuted);
    GameObject& priceRow = box(scene, base + "LockedPrice", &locked, {300.0f, 76.0f}, {0.0f, kBelowNameY});
    plate(priceRow, Color{0, 0, 0, 120}, palette::gold.withAlpha(140), 3.0f, 40.0f);
    icon(scene, base + "LockedCoin", &priceRow, 58.0f, {-70.0f, 0.0f}, content::Icon::Coin);
    if (entry.price > 0)
        priceText = &label(scene, entry.priceName, &priceRow, {160.0f, 70.0f}, {30.0f, 0.0f},
                           std::to_string(entry.price), 60.0f, palette::gold);

    // Child 3: the touch area over the whole card, named after the operation it calls.
    GameObject& touchArea = box(scene, entry.controlName, &card, kCardSize, {0.0f, 0.0f});
    touchArea.add<platform::Control>(std::move(onChoose));
    touchArea.add<PressWash>();

    auto& looks = card.add<menus::CardLooks>();
    looks.open = &unselected;
    looks.selected = &selected;
    looks.locked = &locked;
    // Karate is chosen and owned from the start; the other looks wait for the menu to open.
    const bool karate = entry.price == 0;
    unselected.setActive(false);
    selected.setActive(karate);
    locked.setActive(false);
    return card;
}

}  // namespace

void buildFighterMenu(MainMenuBuild& build) {
    platform::Scene& scene = build.scene;
    MenuManager* menu = build.menu;
    GameObject& fighters = panel(scene, "choosePlyerMenu", build.root);
    menu->choosePlyerMenu = &fighters;

    // The action control; its label tells the mode being prepared.
    const ButtonParts action = forwardButton(scene, "ChooseLevelMenuStart", &fighters, std::string(menus::kNextLabel),
                                             content::Icon::Next, [menu] { menu->ChooseLevelMenuStart(); });
    focusFirst(action.object);
    action.label->gameObject().setName("actionLabel");
    menu->actionControlLabel = action.label;

    title(scene, "fighterMenuTitle", &fighters, "CHOOSE YOUR FIGHTER");
    platform::TextWidget* kungfuPrice = nullptr;
    platform::TextWidget* kickboxPrice = nullptr;
    platform::TextWidget* none = nullptr;
    GameObject& cards = stage(scene, "fighterCards", &fighters, kStageWidth);
    menu->chooseKarate =
        &fighterCard(scene, cards, kCards[0], -kCardSpacing, none, [menu] { menu->ChooseKaratePlayer(); });
    menu->chooseKungfu =
        &fighterCard(scene, cards, kCards[1], 0.0f, kungfuPrice, [menu] { menu->ChooseKungfuPlayer(); });
    menu->chooseKickbox =
        &fighterCard(scene, cards, kCards[2], kCardSpacing, kickboxPrice, [menu] { menu->ChooseKickboxPlayer(); });
    menu->prices = {kungfuPrice, kickboxPrice};

    backButton(scene, "BackToMainMenu", &fighters, [menu] { menu->BackToMainMenu(); });

    // Which challenge the coming fight is, between the back and the play controls (their gap is centred
    // this far left of the screen's middle, on every screen shape).
    GameObject& badge = box(scene, "challengeBadge", &fighters, kBadgeSize,
                            {kBadgeX, kEdgeMargin + kBottomButtonHeight * 0.5f}, {0.5f, 0.0f});
    plate(badge, Color{0, 0, 0, 150}, palette::gold, 4.0f, kBadgeSize.y * 0.5f);
    icon(scene, "challengeBadgeIcon", &badge, 58.0f, {-kBadgeSize.x * 0.5f + 56.0f, 0.0f}, content::Icon::Star);
    menu->challengeBadge = &label(scene, "challengeBadgeText", &badge, {kBadgeSize.x - 120.0f, 64.0f}, {36.0f, 0.0f},
                                  "CHALLENGE 1", 46.0f, palette::gold);
    menu->challengeBadgePlate = &badge;
    badge.setActive(false);
}

}  // namespace scenes::mainmenu
