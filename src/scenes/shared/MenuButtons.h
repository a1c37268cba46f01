#pragma once
// Buttons shared by the panels both scenes show (the pause panel, the settings panel): a styled control with
// an icon and a label, taking keyboard and pad focus.

#include <functional>
#include <string>

#include "content/UiArt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"
#include "platform/drawing/Math.h"
#include "scenes/shared/UiBuilding.h"

namespace menus {
class MenuNotice;
}  // namespace menus

namespace scenes {

struct MenuButtonLook {
    platform::Vec2 size;
    platform::Color color;
    content::Icon icon;
    std::string label;  ///< empty: an icon alone, centred
    float fontSize = 54.0f;
};

/// A focusable button named `name` centred at `position` on `parent`, calling `onClick`, with its icon
/// (`name + "Icon"`) and its label (`name + "Label"`, none when the look has no text). The touch that presses
/// it never reaches the fight.
ButtonParts menuButton(platform::Scene& scene, const std::string& name, platform::GameObject* parent,
                       platform::Vec2 position, const MenuButtonLook& look, std::function<void()> onClick);

/// Gives a control that shows a rewarded video its waiting look while no video has loaded: the control
/// dimmed, its icon `iconChild` replaced by a small spinner; `base` is its own colour.
void showVideoReadiness(platform::Scene& scene, platform::GameObject& button, platform::GameObject& iconChild,
                        platform::Color base, std::function<bool()> ready);

/// A notice (menus::MenuNotice) named `name`, hidden until shown: a dark plate of `size` with one line of
/// text, or two (a message of several words broken near its middle, for a narrow plate), placed as uiObject
/// places it.
menus::MenuNotice& menuNotice(platform::Scene& scene, const std::string& name, platform::GameObject* parent,
                              platform::Vec2 size, platform::Vec2 anchor, platform::Vec2 position, int lines = 1);

/// Every control under `root` (and on it) takes the keyboard and pad focus.
void makeFocusable(platform::GameObject& root);
/// The control on `object` is where the keyboard and pad focus lands first when its panel comes up.
void focusFirst(platform::GameObject& object);

}  // namespace scenes
