#include "scenes/MenuButtons.h"

#include "scenes/UiBuilding.h"

namespace scenes {

using platform::GameObject;
using platform::Vec2;

namespace {
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kIconShare = 0.56f;  // of the button's height
}  // namespace

void makeFocusable(GameObject& root, std::initializer_list<std::string_view> defaults) {
    if (auto* control = root.get<platform::Control>()) {
        control->focusable = true;
        for (std::string_view name : defaults)
            if (root.name() == name) control->defaultFocus = true;
    }
    for (GameObject* child : root.children()) makeFocusable(*child, defaults);
}

platform::TextWidget& menuText(platform::Scene& scene, std::string name, GameObject* parent, Vec2 size, Vec2 position,
                               std::string text, float fontSize, platform::Color color) {
    GameObject& object = uiObject(scene, std::move(name), parent, size, kCentre, kCentre, position);
    return object.add<platform::TextWidget>(std::move(text), fontSize, color);
}

GameObject& menuButton(platform::Scene& scene, const std::string& name, GameObject* parent, Vec2 position,
                       const MenuButtonLook& look, std::function<void()> onClick) {
    GameObject& button = uiObject(scene, name, parent, look.size, kCentre, kCentre, position);
    content::styleButton(button, look.color);
    auto& control = button.add<platform::Control>(std::move(onClick));
    control.focusable = true;
    control.capturesTouch = true;
    const float iconSize = look.size.y * kIconShare;
    if (look.label.empty()) {
        GameObject& icon = uiObject(scene, name + "Icon", &button, {iconSize, iconSize}, kCentre, kCentre, {});
        icon.add<content::IconVisual>(look.icon, content::palette::textLight);
        return button;
    }
    const float iconX = -look.size.x * 0.5f + look.size.y * 0.5f;
    GameObject& icon = uiObject(scene, name + "Icon", &button, {iconSize, iconSize}, kCentre, kCentre, {iconX, 0.0f});
    icon.add<content::IconVisual>(look.icon, content::palette::textLight);
    const float labelWidth = look.size.x - look.size.y - 20.0f;
    menuText(scene, name + "Label", &button, {labelWidth, look.fontSize * 1.3f}, {look.size.y * 0.5f - 10.0f, 0.0f},
             look.label, look.fontSize);
    return button;
}

}  // namespace scenes
