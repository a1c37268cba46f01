/*
 * Builds menu buttons and opens whole object trees to keyboard and pad focus. A button is a styled
 * box with a control and an icon, plus a label when there is text for one. The focus walk reaches
 * only children that exist when it runs, so it belongs after a panel is built.
 */
#include "scenes/MenuButtons.h"

#include "scenes/UiBuilding.h"

namespace scenes {

using platform::GameObject;
using platform::Vec2;

namespace {
constexpr float kIconShare = 0.56f;  // of the button's height
}  // namespace

// Flags are only ever switched on, so a second call with other names leaves the earlier defaults
// set.
void makeFocusable(GameObject& root, std::initializer_list<std::string_view> defaults) {
    if (auto* control = root.get<platform::Control>()) {
        control->focusable = true;
        for (std::string_view name : defaults)
            if (root.name() == name) control->defaultFocus = true;
    }
    for (GameObject* child : root.children()) makeFocusable(*child, defaults);
}

GameObject& menuButton(platform::Scene& scene, const std::string& name, GameObject* parent, Vec2 position,
                       const MenuButtonLook& look, std::function<void()> onClick) {
    GameObject& button = box(scene, name, parent, look.size, position);
    content::styleButton(button, look.color);
    auto& control = button.add<platform::Control>(std::move(onClick));
    control.focusable = true;
    control.capturesTouch = true;
    const float iconSize = look.size.y * kIconShare;
    if (look.label.empty()) {
        icon(scene, name + "Icon", &button, iconSize, {}, look.icon, content::palette::textLight);
        return button;
    }
    // The icon is centred in a square at the left end: on a 560 by 112 button, x is -280 + 56 =
    // -224.
    const float iconX = -look.size.x * 0.5f + look.size.y * 0.5f;
    icon(scene, name + "Icon", &button, iconSize, {iconX, 0.0f}, look.icon, content::palette::textLight);
    // On the same button the label is 428 wide and centred at 46, so it runs from the icon's
    // square to 20 units before the right edge.
    const float labelWidth = look.size.x - look.size.y - 20.0f;
    label(scene, name + "Label", &button, {labelWidth, look.fontSize * 1.3f}, {look.size.y * 0.5f - 10.0f, 0.0f},
          look.label, look.fontSize);
    return button;
}

}  // namespace scenes
