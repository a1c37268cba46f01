/*
 * Assembles controls from the box, icon and label helpers and hands back their parts for further
 * wiring. The object and icon that menuButton returns fit showVideoReadiness, which adds a hidden
 * spinner box and a VideoReadiness component; its showReady callback then shows either the icon or
 * the spinner, never both. The notice plate is built apart from the buttons and starts inactive.
 * The two focus helpers only set flags on controls that already exist, so they have to run after
 * the panel is built.
 */
#include "scenes/shared/MenuButtons.h"

#include "content/Spinner.h"
#include "menus/MenuNotice.h"
#include "menus/VideoReadiness.h"
#include "scenes/shared/UiBuilding.h"

namespace scenes {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {
constexpr float kIconShare = 0.56f;  // of the button's height
// Seconds of real time a fresh wait for a video shows the spinner turning; then it stands (a video that
// never comes, offline, must not keep the screen busy).
constexpr double kSpinSeconds = 4.0;
}  // namespace

// Walks the tree depth first; objects without a Control are passed over, but their children are
// still visited.
void makeFocusable(GameObject& root) {
    if (auto* control = root.get<platform::Control>()) control->focusable = true;
    for (GameObject* child : root.children()) makeFocusable(*child);
}

void focusFirst(GameObject& object) {
    if (auto* control = object.get<platform::Control>()) control->defaultFocus = true;
}

ButtonParts menuButton(platform::Scene& scene, const std::string& name, GameObject* parent, Vec2 position,
                       const MenuButtonLook& look, std::function<void()> onClick) {
    GameObject& button = box(scene, name, parent, look.size, position);
    content::styleButton(button, look.color);
    auto& control = button.add<platform::Control>(std::move(onClick));
    control.focusable = true;
    control.capturesTouch = true;
    const float iconSize = look.size.y * kIconShare;
    if (look.label.empty())
        return {.object = button,
                .icon = icon(scene, name + "Icon", &button, iconSize, {}, look.icon, content::palette::textLight)};
    const float iconX = -look.size.x * 0.5f + look.size.y * 0.5f;
    GameObject& symbol =
        icon(scene, name + "Icon", &button, iconSize, {iconX, 0.0f}, look.icon, content::palette::textLight);
    // The icon takes a square cell at the left end and the label the rest, less 20 units at the
    // right. A 420 x 150 button has its icon centred at -135 and a 250-wide label centred at 65,
    // reaching from -60 to 190.
    const float labelWidth = look.size.x - look.size.y - 20.0f;
    platform::TextWidget& caption = label(scene, name + "Label", &button, {labelWidth, look.fontSize * 1.3f},
                                          {look.size.y * 0.5f - 10.0f, 0.0f}, look.label, look.fontSize);
    return {.object = button, .icon = symbol, .label = &caption};
}

void showVideoReadiness(platform::Scene& scene, GameObject& button, GameObject& iconChild, platform::Color base,
                        std::function<bool()> ready) {
    // The spinner box copies the icon's size and local position, so the icon must have a UiRect
    // and sit directly under the button.
    const Vec2 iconSize = iconChild.get<platform::UiRect>()->size;
    const Vec3 at = iconChild.transform().localPosition();
    GameObject& waiting = box(scene, button.name() + "Waiting", &button, iconSize, {at.x, at.y});
    auto& spinner = waiting.add<content::Spinner>(content::palette::textLight);
    waiting.setActive(false);
    auto& readiness = button.add<menus::VideoReadiness>();
    readiness.ready = std::move(ready);
    // The callback holds references to the button, icon, box and spinner, so these must live as
    // long as it can be called; the base colour is a copy.
    readiness.showReady = [&button, &iconChild, &waiting, &spinner, base](bool loaded) {
        content::styleButton(button, loaded ? base : content::palette::locked);
        iconChild.setActive(loaded);
        waiting.setActive(!loaded);
        if (!loaded) spinner.spinFor(kSpinSeconds);
    };
}

menus::MenuNotice& menuNotice(platform::Scene& scene, const std::string& name, GameObject* parent, Vec2 size,
                              Vec2 anchor, Vec2 position, int lines) {
    GameObject& plate = uiObject(scene, name, parent, size, anchor, anchor, position);
    auto& image = plate.add<platform::ImageWidget>(content::palette::ink.withAlpha(225),
                                                   platform::ImageWidget::Shape::RoundedRect);
    image.cornerRadius = size.y * 0.5f;
    image.outlineColor = content::palette::danger;
    image.outlineWidth = 4.0f;
    plate.add<platform::GroupAlpha>();
    auto& notice = plate.add<menus::MenuNotice>();
    // One line takes half the plate's height; more lines share three quarters of it. On a plate
    // 160 tall that is 80 for one line, or 60 each for two.
    const float lineHeight = lines > 1 ? size.y * 0.75f / static_cast<float>(lines) : size.y * 0.5f;
    notice.text = &label(scene, name + "Text", &plate, {size.x - 40.0f, size.y * 0.8f}, {}, "", lineHeight);
    notice.breakInTwo = lines > 1;
    plate.setActive(false);
    return notice;
}

}  // namespace scenes
