#pragma once
// Setting up an engine for the game: its scenes, the command line's store writes, the auto-player.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace app {

/// Sidekick as the engine names it: window title, per-user data folder (Sidekick/Sidekick), font variable.
platform::AppIdentity gameIdentity();

/// Registers the game's scenes with `engine`.
void setUpGame(platform::Engine& engine);
/// Writes each KEY=VALUE to the store: an int when VALUE is a whole number, otherwise text.
void applyStoreSettings(platform::Engine& engine, const std::vector<std::pair<std::string, std::string>>& sets);
/// The auto-player (plays the fight from what is on screen); empty when the build has none.
std::function<void(platform::Engine&)> makeAutoPlayer();

}  // namespace app
