#pragma once
// Building the main-menu scene "MainMenu": the pieces each builder makes, and the small UI helpers they
// share. Everything is laid out in UI reference units (1080 tall) for a phone held sideways: big controls
// along the bottom edge where the thumbs are, the coin balance and the best score in the top corners.
//
// The builders run in this order (the order of the menu root's children, and so of drawing):
//   buildBackdrop       the street behind every panel                          (MainMenuScene.cpp)
//   buildMainPanel      title, the story and survive controls                   (MainMenuScene.cpp)
//   buildFighterMenu    the three fighter cards, the action and back controls   (FighterMenuContent.cpp)
//   buildLevelChooser   the three level cards with ten zone cards each          (LevelChooserContent.cpp)
//   buildTutorial       how to play, and the control that starts the fight      (TutorialContent.cpp)
//   buildLoading        shown while the fight loads                             (TutorialContent.cpp)
//   buildRewardedCoins  coins for a watched advertisement, on the main panel     (ChallengeMenuContent.cpp)
//   buildChallengeMenu  the two challenges and the way back                     (ChallengeMenuContent.cpp)
//   the coin and best-score displays on top of it all                          (MainMenuScene.cpp)

#include <functional>
#include <string>
#include <string_view>

#include "content/FighterStyles.h"
#include "content/UiArt.h"
#include "match/StateNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"
#include "scenes/shared/UiBuilding.h"

namespace menus {
class MenuManager;
}  // namespace menus

namespace scenes::mainmenu {

// The builders' shared vocabulary.
using platform::Color;
using platform::GameObject;
using platform::Vec2;
namespace palette = content::palette;

// Shared layout, reference units.
inline constexpr float kEdgeMargin = 48.0f;  ///< from the screen's edges to the corner controls
inline constexpr float kBottomButtonHeight = 160.0f;
inline constexpr float kBackButtonWidth = 330.0f;     ///< the back control, bottom left
inline constexpr float kForwardButtonWidth = 470.0f;  ///< the way forward, bottom right
inline constexpr float kTitleY = 330.0f;              ///< panel titles: under the corner displays at any width
inline constexpr float kTitleFontSize = 70.0f;
/// Where a panel's cards go (see stage()): between the title and the corner controls along the bottom.
inline constexpr float kStageY = -25.0f;
inline constexpr float kStageHeight = 590.0f;
/// The smallest text a panel shows, so that on a phone its capitals are still 2 mm tall.
inline constexpr float kSmallFontSize = 56.0f;

struct MainMenuBuild {
    platform::Scene& scene;
    platform::GameObject* root = nullptr;  ///< the menu root: MenuManager, its sound player, the panels
    menus::MenuManager* menu = nullptr;
};

void buildBackdrop(MainMenuBuild& build);
void buildMainPanel(MainMenuBuild& build);
void buildFighterMenu(MainMenuBuild& build);
void buildLevelChooser(MainMenuBuild& build);
void buildTutorial(MainMenuBuild& build);
void buildLoading(MainMenuBuild& build);
void buildRewardedCoins(MainMenuBuild& build);
void buildChallengeMenu(MainMenuBuild& build);

/// Builds the whole main-menu scene.
void buildMainMenu(platform::Scene& scene);

// ---- Helpers (with box, label and icon from scenes/shared/UiBuilding.h) ----

/// A full-screen panel with a group alpha, so it can cross-fade.
platform::GameObject& panel(platform::Scene& scene, std::string name, platform::GameObject* parent);
/// A rounded plate in `color` with an outline.
platform::ImageWidget& plate(platform::GameObject& object, platform::Color color, platform::Color outline,
                             float outlineWidth, float cornerRadius);
/// A big button: an icon on the left of its label. Named after the operation it calls.
ButtonParts button(platform::Scene& scene, std::string name, platform::GameObject* parent, platform::Vec2 size,
                   platform::Vec2 position, platform::Vec2 anchor, platform::Color base, content::Icon iconShape,
                   std::string text, std::function<void()> onClick);
/// A bottom-corner button: back on the left, forward on the right.
ButtonParts backButton(platform::Scene& scene, std::string name, platform::GameObject* parent,
                       std::function<void()> onClick);
ButtonParts forwardButton(platform::Scene& scene, std::string name, platform::GameObject* parent, std::string text,
                          content::Icon iconShape, std::function<void()> onClick);
/// A fighter standing with its feet at `feet`, `height` tall, facing right (`facing` 1) or left (-1), looping
/// the clip `clip` (one of match::state's names), with a soft shadow under it.
platform::GameObject& playerFigure(platform::Scene& scene, std::string name, platform::GameObject* parent,
                                   content::PlayerStyle style, platform::Vec2 feet, float height, float facing,
                                   std::string_view clip = match::state::kPlayerIdle);
platform::GameObject& enemyFigure(platform::Scene& scene, std::string name, platform::GameObject* parent,
                                  content::EnemyStyle style, platform::Vec2 feet, float height, float facing,
                                  std::string_view clip = match::state::kEnemyIdle);
/// A box of `width` (kStageHeight tall) across the panel's middle, for the cards a panel shows: it shrinks,
/// cards and all, on a screen narrower than it (4:3), so that nothing is cut at the edges or runs into the
/// corner controls.
platform::GameObject& stage(platform::Scene& scene, std::string name, platform::GameObject* parent, float width);
/// A panel's title at the top of the screen.
platform::TextWidget& title(platform::Scene& scene, std::string name, platform::GameObject* parent, std::string text);

}  // namespace scenes::mainmenu
