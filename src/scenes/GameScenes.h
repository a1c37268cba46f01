#pragma once
// The scenes of the game, registered with the engine by name.

#include <string_view>

namespace platform {
class Engine;
}

namespace scenes {

inline constexpr std::string_view kFightScene = "Level100";
inline constexpr std::string_view kMainMenuScene = "MainMenu";
/// A tiny scene for checking the harness itself: a label, a button and a sound.
inline constexpr std::string_view kHarnessCheckScene = "HarnessCheck";

/// Registers every scene of the game with `engine`.
void registerGameScenes(platform::Engine& engine);
/// The scene the game opens on.
std::string_view firstScene();

}  // namespace scenes
