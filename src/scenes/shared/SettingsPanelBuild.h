#pragma once
// The settings panel both scenes show: built once per scene, hidden until opened.

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace menus {
class SettingsMenu;
}  // namespace menus

namespace scenes {

/// Builds the inactive object "settingsPanel" under `parent` (a stretched UI root) with its SettingsMenu;
/// the caller sets what its back control does (SettingsMenu::onClose).
menus::SettingsMenu& buildSettingsPanel(platform::Scene& scene, platform::GameObject& parent);

}  // namespace scenes
