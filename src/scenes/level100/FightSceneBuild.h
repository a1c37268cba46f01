#pragma once
// Building the fight scene "Level100": the pieces each builder makes and hands to the next, the physics
// layers, tags and the scene's shared geometry.
//
// The fight's model (match::Fight) comes first, so that every behaviour finds it, even at creation.
// The builders run in this order (creation order is also the order of the behaviours' first-frame work,
// and the spawner's set-up must come before the score keeper's):
//   buildWorld     camera, music, the spawner with its enemy and background templates   (WorldContent.cpp)
//   buildHud       score, coins, enemy counter, ultimate meter, level text, score keeper (HudContent.cpp)
//   buildFighters  the three fighter objects, health bar and power controls              (FighterContent.cpp)
//   buildMenus     the menu root with the level menu manager and its seven panels        (MenuContent.cpp)
//   buildPause     the HUD's pause control, the pause panel and the settings panel       (PauseContent.cpp)

#include <vector>

#include "match/FightTags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"

namespace fighters {
class PlayerController;
}  // namespace fighters
namespace match {
class Fight;
class Spawner;
class ScoreManager;
}  // namespace match
namespace menus {
class LevelMenuManager;
}  // namespace menus

namespace scenes::level100 {

// Physics layers. Fighters and weapons only collide with the ground; the game finds them by queries.
inline constexpr int kGroundLayer = 8;
inline constexpr int kPlayerLayer = 9;
inline constexpr int kEnemyLayer = 10;
inline constexpr int kWeaponLayer = 11;

// Shared geometry, world units.
inline constexpr float kGroundY = -3.2f;            ///< where feet stand
inline constexpr float kFighterHalfHeight = 1.35f;  ///< fighter origin above the ground
inline constexpr float kCameraHalfHeight = 5.0f;    ///< the camera's zoom at rest
inline constexpr float kGravity = -25.0f;           ///< m/s², snappier than Earth's for short hops

// The HUD's pause control sits in the top right corner; the coins keep clear of it. UI reference units.
// From the screen's left and right edges to the HUD: clear of a phone's rounded corners (a radius of about
// a tenth of the screen's height) even for the top corners' items, and of a cut-out at the side.
inline constexpr float kHudMargin = 72.0f;
inline constexpr float kPauseButtonSize = 150.0f;
inline constexpr float kPauseButtonTop = 24.0f;
/// The height of the HUD's texts (see HudContent.cpp for why no smaller).
inline constexpr float kHudTextSize = 64.0f;
/// The health bar's centre below the top: under the score's two lines in survive mode.
inline constexpr float kHealthTop = 186.0f;

struct FightSceneBuild {
    platform::Scene& scene;

    // buildWorld
    platform::GameObject* mainCamera = nullptr;
    match::Spawner* spawner = nullptr;
    // buildHud
    platform::GameObject* hud = nullptr;  ///< UI root of the fight's on-screen displays
    match::ScoreManager* scoreManager = nullptr;
    // buildFighters
    std::vector<platform::GameObject*> fighters;  ///< fighter number order: karate, kungfu, kickbox
    // buildMenus
    menus::LevelMenuManager* levelMenu = nullptr;
    // made first of all
    match::Fight* fight = nullptr;
};

void buildWorld(FightSceneBuild& build);
void buildHud(FightSceneBuild& build);
void buildFighters(FightSceneBuild& build);
void buildMenus(FightSceneBuild& build);
void buildPause(FightSceneBuild& build);

/// Builds the whole fight scene.
void buildLevel100(platform::Scene& scene);

}  // namespace scenes::level100
