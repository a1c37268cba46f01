/*
 * Ties each scene name to the function that builds it, so the engine can later make a scene from
 * its name alone. The opening scene must be one of the names registered here.
 */
#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "progress/SceneNames.h"
#include "scenes/HarnessCheckScene.h"
#include "scenes/level100/FightSceneBuild.h"
#include "scenes/mainmenu/MainMenuBuild.h"

namespace scenes {

void registerGameScenes(platform::Engine& engine) {
    engine.registerScene(std::string(progress::scene::kMainMenu), mainmenu::buildMainMenu);
    engine.registerScene(std::string(progress::scene::kFight), level100::buildLevel100);
    engine.registerScene(std::string(progress::scene::kHarnessCheck), buildHarnessCheckScene);
}

std::string_view firstScene() { return progress::scene::kMainMenu; }

}  // namespace scenes
