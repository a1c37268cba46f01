#pragma once
// The scenes of the game, registered with the engine by their names (progress/SceneNames.h).

#include <string_view>

namespace platform {
class Engine;
}

namespace scenes {

/// Registers every scene of the game with `engine`.
void registerGameScenes(platform::Engine& engine);
/// The scene the game opens on.
std::string_view firstScene();

}  // namespace scenes
