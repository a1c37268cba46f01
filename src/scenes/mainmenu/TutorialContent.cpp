// The tutorial panel (four pictures of how to play, and the control that starts the fight) and the
// loading panel shown while the fight scene loads.

#include "content/WeaponArt.h"
#include "match/StateNames.h"
#include "menus/main/MenuManager.h"
#include "scenes/mainmenu/MainMenuBuild.h"
#include "scenes/shared/MenuButtons.h"

using menus::MenuManager;

namespace scenes::mainmenu {

namespace {

// At 580 tall a card leaves 5 units above and below on the 590 stage.
constexpr Vec2 kTipSize{470.0f, 580.0f};
// Centre to centre, so the gap between two cards is 490 - 470 = 20.
constexpr float kTipSpacing = 490.0f;
// Four cards have three gaps between centres: 3 * 490 + 470 = 1940, and the last 40 leaves 20 free
// at either end. At 1980 this is wider than a 16:9 screen (1920), so the stage already shrinks
// there.
constexpr float kStageWidth = 3.0f * kTipSpacing + kTipSize.x + 40.0f;
constexpr float kTipY = 0.0f;         // on the stage
constexpr float kPictureY = 70.0f;    // the picture's centre in the tip card
// The caption's box is 180 tall and so covers -285 to -105, just inside the card's lower edge at
// -290. Pictures have to stay above -105.
constexpr float kCaptionY = -195.0f;  // three short lines under the picture
// In UI units, unlike the constant of the same name in MenuWidgets.cpp, which is in drawing units.
// Each sits in its own file's unnamed namespace, so they don't clash while the files are compiled
// separately.
constexpr float kFigureHeight = 230.0f;
// Feet at -40 put the heads at 190, which leaves the top 100 units of the card for arrows, meter
// or bracket.
constexpr float kPictureFeetY = -40.0f;

constexpr Color kTipPlate{30, 26, 52, 235};
constexpr Color kLeftHalf{255, 112, 40, 90};
constexpr Color kRightHalf{40, 140, 232, 90};

// Everything a tip adds to the returned card is placed from the card's centre and drawn after the
// caption.
GameObject& tipCard(platform::Scene& scene, GameObject& tutorial, const std::string& name, float x,
                    const char* caption) {
    GameObject& card = box(scene, name, &tutorial, kTipSize, {x, kTipY});
    plate(card, kTipPlate, palette::panelEdge, 5.0f, 30.0f);
    label(scene, name + "Caption", &card, {kTipSize.x - 20.0f, 180.0f}, {0.0f, kCaptionY}, caption, kSmallFontSize);
    return card;
}

// 1. The screen's two halves: a touch on either side kicks that way.
void touchTip(platform::Scene& scene, GameObject& tutorial, float x) {
    GameObject& card = tipCard(scene, tutorial, "tipTouch", x, "TOUCH A SIDE\nTO KICK\nTHAT WAY");
    GameObject& screen = box(scene, "tipTouchScreen", &card, {370.0f, 300.0f}, {0.0f, kPictureY});
    plate(screen, Color{14, 10, 26, 255}, palette::textMuted, 5.0f, 22.0f);
    // Each half covers 2 to 178 on its side, which leaves a 4 unit seam in the middle and 7 units
    // to the screen's edge.
    GameObject& leftHalf = box(scene, "tipTouchLeft", &screen, {176.0f, 286.0f}, {-90.0f, 0.0f});
    plate(leftHalf, kLeftHalf, Color{0, 0, 0, 0}, 0.0f, 18.0f);
    GameObject& rightHalf = box(scene, "tipTouchRight", &screen, {176.0f, 286.0f}, {90.0f, 0.0f});
    plate(rightHalf, kRightHalf, Color{0, 0, 0, 0}, 0.0f, 18.0f);
    // The parent is the small screen, so the feet are measured from its centre, not the card's.
    // Made after the two halves, the fighter is drawn over their tint.
    playerFigure(scene, "tipTouchFighter", &screen, content::PlayerStyle::Karate, {0.0f, -120.0f}, 210.0f, 1.0f,
                 match::state::kPlayerKick1);
    icon(scene, "tipTouchLeftArrow", &screen, 70.0f, {-120.0f, 95.0f}, content::Icon::Back, palette::textLight);
    icon(scene, "tipTouchRightArrow", &screen, 70.0f, {120.0f, 95.0f}, content::Icon::Next, palette::textLight);
    // Two fingertips, one on each half.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& tip = box(scene, side < 0 ? "tipTouchFingerLeft" : "tipTouchFingerRight", &screen, {70.0f, 70.0f},
                              {side * 120.0f, 10.0f});
        auto& ring = tip.add<platform::ImageWidget>(Color{255, 255, 255, 70}, platform::ImageWidget::Shape::Circle);
        ring.outlineColor = palette::textLight;
        ring.outlineWidth = 5.0f;
    }
}

// 2. A thrown weapon kicked back flies into the thug who threw it.
void weaponTip(platform::Scene& scene, GameObject& tutorial, float x) {
    GameObject& card = tipCard(scene, tutorial, "tipWeapon", x, "KICK WEAPONS\nBACK AT\nTHE THUGS");
    playerFigure(scene, "tipWeaponFighter", &card, content::PlayerStyle::Karate, {-110.0f, kPictureFeetY},
                 kFigureHeight, 1.0f, match::state::kPlayerKick2);
    enemyFigure(scene, "tipWeaponThug", &card, content::EnemyStyle::TokyoBosozoku, {125.0f, kPictureFeetY},
                kFigureHeight, -1.0f, match::state::kEnemyThrow);
    GameObject& weapon = scene.createObject("tipWeaponKnife", &card);
    // This object has no UI box: its transform alone places and sizes it, as with the fighters.
    weapon.transform().setLocalPosition({15.0f, 110.0f, 0.0f});
    weapon.transform().setLocalScale({110.0f, 110.0f, 1.0f});
    weapon.transform().setLocalRotation(-20.0f);
    weapon.add<content::ThrownWeaponVisual>(content::WeaponKind::Wrench);
    icon(scene, "tipWeaponArrow", &card, 70.0f, {20.0f, 200.0f}, content::Icon::Next, palette::gold);
}

// 3. A full meter grants one of the two powers, on the round controls in the lower corners.
void powersTip(platform::Scene& scene, GameObject& tutorial, float x) {
    GameObject& card = tipCard(scene, tutorial, "tipPowers", x, "A FULL METER\nGIVES A POWER");
    icon(scene, "tipPowersStar", &card, 56.0f, {-150.0f, 215.0f}, content::Icon::Star);
    GameObject& meter = box(scene, "tipPowersMeter", &card, {270.0f, 36.0f}, {30.0f, 215.0f});
    auto& bar = plate(meter, palette::ultimate, palette::textLight, 4.0f, 18.0f);
    bar.fillMethod = platform::FillMethod::Horizontal;
    bar.trackColor = palette::barTrack;
    // A full bar, to match the caption; the track colour would only show below 1.
    bar.setFill(1.0f);
    // Captures by reference, which holds because it is called only within this function.
    const auto power = [&](const char* name, float px, Color base, content::Icon shape, const char* text) {
        GameObject& round = box(scene, name, &card, {130.0f, 130.0f}, {px, 95.0f});
        auto& disc = round.add<platform::ImageWidget>(base, platform::ImageWidget::Shape::Circle);
        disc.outlineColor = palette::textLight;
        disc.outlineWidth = 6.0f;
        icon(scene, std::string(name) + "Icon", &round, 76.0f, {0.0f, 6.0f}, shape, palette::textLight);
        // The label hangs on the card, not on the disc, so it needs px again. Its top edge, -30 +
        // 60 = 30, meets the disc's lower edge, 95 - 65 = 30. At 226 wide and 116 off centre, the
        // two labels stay 6 units apart.
        label(scene, std::string(name) + "Label", &card, {226.0f, 120.0f}, {px, -30.0f}, text, kSmallFontSize,
              palette::textMuted);
    };
    power("tipPowersSuper", -116.0f, palette::accent, content::Icon::SuperKick, "SUPER\nKICK");
    power("tipPowersSlow", 116.0f, palette::action, content::Icon::SlowMotion, "SLOW\nMOTION");
}

// 4. The reach: a kick lands on a thug this close, and no further.
void reachTip(platform::Scene& scene, GameObject& tutorial, float x) {
    GameObject& card = tipCard(scene, tutorial, "tipReach", x, "KICK A THUG\nWHO IS\nTHIS CLOSE");
    // The fighters stand at -84 and 84, and the bracket below is 168 wide with its ends at the
    // same places. Move one and the others have to follow; these numbers are the picture's own,
    // not read from the match.
    playerFigure(scene, "tipReachFighter", &card, content::PlayerStyle::Karate, {-84.0f, kPictureFeetY}, kFigureHeight,
                 1.0f);
    enemyFigure(scene, "tipReachThug", &card, content::EnemyStyle::MoscowGopnik, {84.0f, kPictureFeetY}, kFigureHeight,
                -1.0f, match::state::kEnemyRun);
    // The reach, fighter to thug, as a gold bracket over their heads.
    GameObject& bracket = box(scene, "tipReachBracket", &card, {168.0f, 10.0f}, {0.0f, 200.0f});
    plate(bracket, palette::gold, Color{0, 0, 0, 0}, 0.0f, 5.0f);
    for (float side : {-1.0f, 1.0f}) {
        GameObject& end = box(scene, side < 0 ? "tipReachBracketLeft" : "tipReachBracketRight", &card, {10.0f, 44.0f},
                              {side * 84.0f, 188.0f});
        plate(end, palette::gold, Color{0, 0, 0, 0}, 0.0f, 5.0f);
    }
    // Spans 216 to 276, between the bracket's ends (up to 210) and the card's top edge at 290.
    label(scene, "tipReachLabel", &card, {240.0f, 60.0f}, {0.0f, 246.0f}, "REACH", kSmallFontSize, palette::gold);
}

}  // namespace

void buildTutorial(MainMenuBuild& build) {
    platform::Scene& scene = build.scene;
    MenuManager* menu = build.menu;
    GameObject& tutorial = panel(scene, "tutorialMenu", build.root);
    // buildMainMenu hides the panel through this pointer; left null, the tutorial would show over
    // the main panel from the start.
    menu->tutorialMenu = &tutorial;

    title(scene, "tutorialTitle", &tutorial, "HOW TO PLAY");
    // Only the cards go on the stage. Title and corner controls hang on the panel itself and keep
    // their size when the cards shrink.
    GameObject& tips = stage(scene, "tutorialTips", &tutorial, kStageWidth);
    touchTip(scene, tips, -1.5f * kTipSpacing);
    weaponTip(scene, tips, -0.5f * kTipSpacing);
    powersTip(scene, tips, 0.5f * kTipSpacing);
    reachTip(scene, tips, 1.5f * kTipSpacing);

    // The callbacks copy the menu pointer. Capturing build by reference would leave them dangling,
    // as it is a local of buildMainMenu and the buttons outlive it.
    backButton(scene, "BackFromTutorial", &tutorial, [menu] { menu->BackFromTutorial(); });
    focusFirst(forwardButton(scene, "PlayGame", &tutorial, "FIGHT!", content::Icon::Play, [menu] {
                   menu->PlayGame();
               }).object);
}

void buildLoading(MainMenuBuild& build) {
    platform::Scene& scene = build.scene;
    GameObject& loading = panel(scene, "loadingMenu", build.root);
    build.menu->loadingMenu = &loading;
    // Made first so that the fighter and texts are drawn over it. The corner displays are built
    // later and so stay visible above the cover.
    GameObject& cover = box(scene, "loadingCover", &loading, {8000.0f, 1400.0f}, {0.0f, 0.0f});
    cover.add<platform::ImageWidget>(palette::ink, platform::ImageWidget::Shape::Rect);
    playerFigure(scene, "loadingFighter", &loading, content::PlayerStyle::Karate, {0.0f, -60.0f}, 330.0f, 1.0f,
                 match::state::kPlayerKick3);
    label(scene, "loadingText", &loading, {900.0f, 120.0f}, {0.0f, -150.0f}, "LOADING...", 90.0f, palette::textMuted);
    // Not on a shrinking stage, so the width has to fit by itself: a 4:3 screen is 1440 units
    // wide, and 1400 leaves 20 on each side.
    label(scene, "loadingTip", &loading, {1400.0f, 70.0f}, {0.0f, -260.0f}, "TIP: HOLD A SIDE TO KEEP KICKING",
          kSmallFontSize, palette::gold);
}

}  // namespace scenes::mainmenu
