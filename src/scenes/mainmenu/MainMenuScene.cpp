// The main-menu scene: the menu root with its MenuManager and sound player, the street behind it, the
// main-menu panel, and the coin and best-score displays over every panel.

#include <cmath>

#include "content/MenuArt.h"
#include "content/SoundBank.h"
#include "menus/MenuNotice.h"
#include "menus/main/MenuManager.h"
#include "menus/settings/SettingsMenu.h"
#include "platform/core/Animation.h"
#include "platform/core/SoundPlayer.h"
#include "scenes/mainmenu/MainMenuBuild.h"
#include "scenes/shared/AdUnits.h"
#include "scenes/shared/MenuButtons.h"
#include "scenes/shared/SceneMusic.h"
#include "scenes/shared/SettingsPanelBuild.h"
#include "scenes/shared/UiBuilding.h"

using menus::MenuManager;
using menus::SettingsMenu;

namespace scenes::mainmenu {

namespace {

// The main panel is laid out on a box this wide, which shrinks to fit a narrower (4:3) screen.
constexpr float kMainStageWidth = 1580.0f;
constexpr Vec2 kModeButtonSize{840.0f, 180.0f};
constexpr float kStoryButtonY = -50.0f;
constexpr float kSurviveButtonY = -250.0f;
constexpr float kHeroHeight = 600.0f;
constexpr float kStreetY = -430.0f;  // where the fighters on the main panel stand
constexpr float kFigureX = 610.0f;   // either side of the buttons
constexpr float kCornerDisplayHeight = 100.0f;
constexpr float kHighScorePlateWidth = 640.0f;
constexpr float kNoCoinsSeconds = 0.5f;
constexpr float kSettingsButtonSize = 150.0f;
constexpr float kSettingsButtonGap = 24.0f;  // below the best score

// A mode button: its name on top, what it is underneath.
GameObject& modeButton(platform::Scene& scene, std::string name, GameObject* parent, float y, Color base,
                       content::Icon iconShape, std::string text, std::string caption, std::function<void()> onClick) {
    GameObject& object = box(scene, name, parent, kModeButtonSize, {0.0f, y});
    content::styleButton(object, base);
    object.add<platform::Control>(std::move(onClick));
    icon(scene, name + "Icon", &object, 110.0f, {-kModeButtonSize.x * 0.5f + 90.0f, 0.0f}, iconShape,
         palette::textLight);
    label(scene, name + "Label", &object, {660.0f, 90.0f}, {70.0f, 32.0f}, std::move(text), 84.0f);
    label(scene, name + "Caption", &object, {660.0f, 60.0f}, {70.0f, -48.0f}, std::move(caption), kSmallFontSize,
          Color{255, 255, 255, 220});
    return object;
}

}  // namespace

void buildBackdrop(MainMenuBuild& build) {
    platform::Scene& scene = build.scene;
    // The Tokyo street at night, tile by tile across any width of screen, darkened so the menus read on it.
    GameObject& street =
        box(scene, "menuStreet", build.root, {2.0f * content::kTileWidth * 45.0f, 1080.0f}, {0.0f, 0.0f});
    street.add<content::CityPictureVisual>(content::City::Tokyo, 1, 1);
    GameObject& shade = box(scene, "menuShade", build.root, {8000.0f, 1400.0f}, {0.0f, 0.0f});
    shade.add<platform::ImageWidget>(Color{10, 6, 24, 120}, platform::ImageWidget::Shape::Rect);
}

void buildMainPanel(MainMenuBuild& build) {
    platform::Scene& scene = build.scene;
    MenuManager* menu = build.menu;
    GameObject& mainPanel = panel(scene, "mainMenu", build.root);
    menu->mainMenu = &mainPanel;
    GameObject& middle = box(scene, "mainMenuStage", &mainPanel, {kMainStageWidth, 1080.0f}, {0.0f, 0.0f});
    middle.get<platform::UiRect>()->shrinkToFit = true;

    auto& logo =
        label(scene, "gameTitle", &middle, {1100.0f, 170.0f}, {0.0f, 300.0f}, "SIDEKICK", 150.0f, palette::gold);
    logo.shadowColor = Color{120, 30, 10, 230};
    label(scene, "gameSubtitle", &middle, {900.0f, 120.0f}, {0.0f, 150.0f}, "ONE TOUCH, ONE KICK.\nHOLD THE STREET.",
          kSmallFontSize, palette::textMuted);

    // The hero squares up to a thug on the street beside the buttons.
    playerFigure(scene, "heroFigure", &middle, content::PlayerStyle::Karate, {-kFigureX, kStreetY}, kHeroHeight, 1.0f);
    enemyFigure(scene, "thugFigure", &middle, content::EnemyStyle::TokyoYakuza, {kFigureX, kStreetY}, kHeroHeight,
                -1.0f);

    focusFirst(modeButton(scene, "StoryModeStart", &middle, kStoryButtonY, palette::accent, content::Icon::Flag,
                          "STORY", "3 CITIES, 30 ZONES", [menu] { menu->StoryModeStart(); }));
    modeButton(scene, "SurviveModeStart", &middle, kSurviveButtonY, palette::action, content::Icon::Survive, "SURVIVE",
               "ENDLESS ROUNDS", [menu] { menu->SurviveModeStart(); });
}

namespace {

// The best score at the top left and the coin balance at the top right, over every panel.
void buildCornerDisplays(MainMenuBuild& build) {
    platform::Scene& scene = build.scene;
    MenuManager* menu = build.menu;
    GameObject& corners = scene.createObject("cornerDisplays", build.root);
    corners.add<platform::UiRect>(platform::UiRect::stretched());

    GameObject& best = scenes::uiObject(scene, "highScorePlate", &corners, {kHighScorePlateWidth, kCornerDisplayHeight},
                                        {0.0f, 1.0f}, {0.0f, 1.0f}, {kEdgeMargin - 12.0f, -32.0f});
    plate(best, palette::panel, palette::panelEdge, 5.0f, kCornerDisplayHeight * 0.5f);
    icon(scene, "highScoreIcon", &best, 66.0f, {-kHighScorePlateWidth * 0.5f + 58.0f, 0.0f}, content::Icon::Star);
    menu->highScoreDisplay = &label(scene, "highScoreDisplay", &best, {kHighScorePlateWidth - 110.0f, 70.0f},
                                    {40.0f, 0.0f}, "HIGHSCORE: 0", kSmallFontSize);

    GameObject& wallet = scenes::uiObject(scene, "coinsPlate", &corners, {330.0f, kCornerDisplayHeight}, {1.0f, 1.0f},
                                          {1.0f, 1.0f}, {-kEdgeMargin + 12.0f, -32.0f});
    plate(wallet, palette::panel, palette::panelEdge, 5.0f, kCornerDisplayHeight * 0.5f);
    icon(scene, "coinsIcon", &wallet, 72.0f, {-330.0f * 0.5f + 60.0f, 0.0f}, content::Icon::Coin);
    platform::TextWidget& coins =
        label(scene, "coinsDisplay", &wallet, {220.0f, 76.0f}, {40.0f, 0.0f}, "0", 62.0f, palette::gold);
    menu->coinsDisplay.push_back(&coins);
    // Why a tap did nothing (too few coins, no video yet): at the bottom of the screen, over the street,
    // between the back and forward controls (and smaller where a narrow screen leaves less room there).
    constexpr float kLaneGap = 20.0f;
    GameObject& lane = scenes::uiObject(
        scene, "menuNoticeLane", &corners,
        {kBackButtonWidth + kForwardButtonWidth + 2.0f * (kEdgeMargin + kLaneGap), kBottomButtonHeight}, {0.5f, 0.0f},
        {0.5f, 0.0f}, {(kBackButtonWidth - kForwardButtonWidth) * 0.5f, kEdgeMargin});
    lane.get<platform::UiRect>()->widthShare = 1.0f;
    menu->notice = &menuNotice(scene, "menuNotice", &lane, {640.0f, 112.0f}, {0.5f, 0.5f}, {});
    menu->notice->gameObject().get<platform::UiRect>()->shrinkToFit = true;

    // Not enough coins: the balance flashes red and shakes.
    GameObject* coinsObject = &coins.gameObject();
    platform::TextWidget* coinsText = &coins;
    const platform::Vec3 rest = coinsObject->transform().localPosition();
    auto& clips = coinsObject->add<platform::ClipAnimation>();
    clips.addClip({"MenuNoCoins", kNoCoinsSeconds, false, [coinsObject, coinsText, rest](GameObject&, float t) {
                       const float u = clamp01(t / kNoCoinsSeconds);
                       const float shake = 18.0f * std::sin(t * 55.0f) * (1.0f - u);
                       coinsObject->transform().setLocalPosition({rest.x + shake, rest.y, 0.0f});
                       const float grow = 1.0f + 0.25f * std::sin(platform::kPi * u);
                       coinsObject->transform().setLocalScale({grow, grow, 1.0f});
                       coinsText->color = mix(palette::danger, palette::gold, u * u);
                   }});
}

// The settings: a round control under the best score on the main panel, and the settings panel in the
// main panel's place while it shows.
void buildSettingsAccess(MainMenuBuild& build) {
    platform::Scene& scene = build.scene;
    MenuManager* menu = build.menu;
    SettingsMenu& settings = buildSettingsPanel(scene, *build.root);
    GameObject* panel = &settings.gameObject();
    GameObject* mainPanel = menu->mainMenu;
    const content::SoundBank& sounds = content::soundEffects();
    GameObject& open =
        scenes::uiObject(scene, "OpenSettings", mainPanel, {kSettingsButtonSize, kSettingsButtonSize}, {0.0f, 1.0f},
                         {0.0f, 1.0f}, {kEdgeMargin - 12.0f, -32.0f - kCornerDisplayHeight - kSettingsButtonGap});
    auto& disc = open.add<platform::ImageWidget>(palette::panel, platform::ImageWidget::Shape::Circle);
    disc.outlineColor = palette::panelEdge;
    disc.outlineWidth = 5.0f;
    icon(scene, "OpenSettingsIcon", &open, kSettingsButtonSize * 0.6f, {0.0f, 0.0f}, content::Icon::Gear,
         palette::textLight);
    platform::SoundPlayer* sound = build.root->get<platform::SoundPlayer>();
    open.add<platform::Control>([mainPanel, panel, sound, click = sounds.click] {
        if (sound) sound->playOneShot(click);
        mainPanel->setActive(false);
        panel->setActive(true);
    });
    settings.onClose = [mainPanel, panel, sound, click = sounds.click] {
        if (sound) sound->playOneShot(click);
        panel->setActive(false);
        mainPanel->setActive(true);
    };
}

}  // namespace

void buildMainMenu(platform::Scene& scene) {
    const content::SoundBank& sounds = content::soundEffects();  // with the menu's theme, without the fight's music
    GameObject& root = scene.createObject("menuRoot");
    root.add<platform::UiRect>(platform::UiRect::stretched());
    auto& menu = root.add<MenuManager>();
    root.add<platform::SoundPlayer>();
    menu.clickSound = sounds.click;
    menu.errorSound = sounds.error;
    menu.coinsSound = sounds.coins;
    menu.rewardedAdUnitId = std::string(adunits::kMainMenuRewarded);

    MainMenuBuild build{scene, &root, &menu};
    buildBackdrop(build);
    buildMainPanel(build);
    buildRewardedCoins(build);
    buildFighterMenu(build);
    buildLevelChooser(build);
    buildTutorial(build);
    buildLoading(build);
    buildChallengeMenu(build);
    buildCornerDisplays(build);

    buildSettingsAccess(build);
    // Keyboard and pad: the arrows move between the controls, Enter / A presses, Escape / B goes back. The
    // focus starts where each panel says as it is built: the story mode, each panel's way on, and on the
    // challenge menu the way on that leaves the choice as it was (no challenge).
    makeFocusable(root);

    // The main menu shows first; the other panels wait.
    for (GameObject* p :
         {menu.choosePlyerMenu, menu.chooseLevel, menu.tutorialMenu, menu.loadingMenu, menu.challengeMenu})
        if (p) p->setActive(false);

    buildSceneMusic(scene, "menuMusic", sounds.menuMusic, kMenuMusicVolume);
}

}  // namespace scenes::mainmenu
