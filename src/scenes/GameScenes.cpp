#include "scenes/GameScenes.h"

#include "platform/Engine.h"
#include "scenes/HarnessCheckScene.h"
#include "scenes/level100/FightSceneBuild.h"
#include "scenes/mainmenu/MainMenuBuild.h"

namespace scenes {

void registerGameScenes(platform::Engine& engine) {
    engine.registerScene(std::string(kMainMenuScene), mainmenu::buildMainMenu);
    engine.registerScene(std::string(kFightScene), level100::buildLevel100);
    engine.registerScene(std::string(kHarnessCheckScene), buildHarnessCheckScene);
}

std::string_view firstScene() { return kMainMenuScene; }

}  // namespace scenes
