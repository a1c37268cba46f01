#pragma once
// The names the game's scenes are registered and loaded by. Behaviours load scenes by these names; how
// each scene is built stays in scenes/, which behaviours do not include.

#include <string_view>

namespace progress::scene {

inline constexpr std::string_view kFight = "Level100";
inline constexpr std::string_view kMainMenu = "MainMenu";
/// A tiny scene for checking the harness itself: a label, a button and a sound.
inline constexpr std::string_view kHarnessCheck = "HarnessCheck";

}  // namespace progress::scene
