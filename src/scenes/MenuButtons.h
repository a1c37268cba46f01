#pragma once
// Buttons shared by the panels both scenes show (the pause panel, the settings panel): a styled control with
// an icon and a label, taking keyboard and pad focus.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "content/UiArt.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace scenes {

struct MenuButtonLook {
    platform::Vec2 size;
    platform::Color color;
    content::Icon icon;
    std::string label;     ///< empty: an icon alone, centred
    float fontSize = 54.0f;
};

/// A focusable button named `name` centred at `position` on `parent`, calling `onClick`. Its label (if any)
/// is the child `name + "Label"`, its icon the child `name + "Icon"`. The touch that presses it never
/// reaches the fight.
platform::GameObject& menuButton(platform::Scene& scene, const std::string& name, platform::GameObject* parent,
                                 platform::Vec2 position, const MenuButtonLook& look, std::function<void()> onClick);

/// Every control under `root` (and on it) takes the keyboard and pad focus; those named in `defaults` are
/// where the focus lands first when their panel comes up.
void makeFocusable(platform::GameObject& root, std::initializer_list<std::string_view> defaults = {});


}  // namespace scenes
