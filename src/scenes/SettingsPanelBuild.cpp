/*
 * Lays out the settings panel and ties it to a SettingsMenu component on the same object. Control
 * goes from the buttons to the menu through callbacks that hold its pointer. In the other
 * direction the menu receives pointers to the value texts, mute pictures and toggle labels it
 * works with. The menu is therefore added before the rows, and its pointers are filled in as the
 * rows are made. The finished panel is left inactive, so it must be activated to be seen.
 */
#include "scenes/SettingsPanelBuild.h"

#include <string>

#include "content/SoundBank.h"
#include "content/UiArt.h"
#include "menus/settings/SettingsMenu.h"
#include "platform/SoundPlayer.h"
#include "platform/Widgets.h"
#include "scenes/MenuButtons.h"
#include "scenes/UiBuilding.h"

using menus::SettingsMenu;

namespace scenes {

namespace {

using platform::GameObject;
using platform::Vec2;
namespace palette = content::palette;

// Layout, UI reference units, from the panel's centre. The panel fits the shortest screen the game allows
// (1080 units tall, 1440 wide) inside its safe margins.
constexpr Vec2 kPanelSize{1240.0f, 900.0f};
constexpr float kTitleY = 360.0f;
constexpr float kTitleFont = 86.0f;
// The four rows are centred at 215, 75, -65 and -205. At a height of 112, 28 units stay free
// between two rows.
constexpr float kFirstRowY = 215.0f;
constexpr float kRowStep = 140.0f;
constexpr float kRowHeight = 112.0f;
constexpr float kLabelX = -360.0f;
constexpr Vec2 kLabelSize{420.0f, 80.0f};
constexpr float kLabelFont = 56.0f;
constexpr float kValueFont = 58.0f;
// Across a volume row, the down button spans -20 to 100, the value 100 to 270, the up button 270
// to 390 and the mute button 414 to 546. The first three touch exactly, so widening one means
// moving its neighbours.
constexpr float kStepButtonWidth = 120.0f;
constexpr float kDownX = 40.0f;
constexpr float kValueX = 185.0f;
constexpr float kUpX = 330.0f;
constexpr float kMuteX = 480.0f;
constexpr Vec2 kToggleSize{560.0f, kRowHeight};
// The toggle spans -20 to 540, so its left edge lines up with the down buttons above it.
constexpr float kToggleX = 260.0f;
constexpr Vec2 kBackSize{420.0f, 124.0f};
// The button spans -417 to -293. That leaves 32 units below the last row, which ends at -261, and
// 33 above the panel's edge at -450.
constexpr float kBackY = -355.0f;

// The parts of a volume row that the menu needs afterwards. The muteLook object is the parent of
// the two speaker pictures, not one of them.
struct VolumeRow {
    platform::TextWidget* value = nullptr;
    GameObject* muteLook = nullptr;
};

// Builds one volume row. The actions come as member pointers so that music and effects can share
// this code, and each callback copies the menu pointer, so the menu must outlive the buttons. The
// name prefixes the child objects' names and has to differ from row to row.
VolumeRow volumeRow(platform::Scene& scene, GameObject& panel, const std::string& name, const char* caption, float y,
                    SettingsMenu* menu, void (SettingsMenu::*down)(), void (SettingsMenu::*up)(),
                    void (SettingsMenu::*mute)()) {
    auto& title = label(scene, name + "Title", &panel, kLabelSize, {kLabelX, y}, caption, kLabelFont);
    title.align = platform::TextAlign::Left;
    const Vec2 stepSize{kStepButtonWidth, kRowHeight};
    menuButton(scene, name + "Down", &panel, {kDownX, y}, {stepSize, palette::action, content::Icon::Back, ""},
               [menu, down] { (menu->*down)(); });
    menuButton(scene, name + "Up", &panel, {kUpX, y}, {stepSize, palette::action, content::Icon::Next, ""},
               [menu, up] { (menu->*up)(); });
    VolumeRow row;
    row.value = &label(scene, name + "Value", &panel, {170.0f, kRowHeight}, {kValueX, y}, "100%", kValueFont, palette::gold);
    GameObject& muteButton = menuButton(scene, name + "Mute", &panel, {kMuteX, y},
                                        {{kRowHeight + 20.0f, kRowHeight}, palette::panelInner, content::Icon::Speaker, ""},
                                        [menu, mute] { (menu->*mute)(); });
    // The button's icon shows the speaker; a second one beside it, the muted speaker.
    GameObject& look = *muteButton.findChild(name + "MuteIcon");
    // Both pictures are children of the button's own icon and take its size, so they lie in the
    // same place. The row starts with the sounding one active and the muted one off.
    GameObject& speaker = uiObject(scene, name + "Sounding", &look, look.get<platform::UiRect>()->size, {0.5f, 0.5f},
                                   {0.5f, 0.5f}, {});
    speaker.add<content::IconVisual>(content::Icon::Speaker, palette::textLight);
    GameObject& muted = uiObject(scene, name + "Muted", &look, look.get<platform::UiRect>()->size, {0.5f, 0.5f},
                                 {0.5f, 0.5f}, {});
    muted.add<content::IconVisual>(content::Icon::Mute, palette::textLight);
    muted.setActive(false);
    // Only the icon's own drawing is hidden. The object itself stays active because it carries the
    // two pictures.
    if (auto* own = look.get<content::IconVisual>()) own->visible = false;
    row.muteLook = &look;
    return row;
}

// Builds a caption with one wide button and returns the button's text widget, through which the
// menu can show the current state.
platform::TextWidget* toggleRow(platform::Scene& scene, GameObject& panel, const std::string& name, const char* caption,
                                float y, content::Icon icon, std::function<void()> onClick) {
    auto& title = label(scene, name + "Title", &panel, kLabelSize, {kLabelX, y}, caption, kLabelFont);
    title.align = platform::TextAlign::Left;
    GameObject& button =
        menuButton(scene, name, &panel, {kToggleX, y}, {kToggleSize, palette::action, icon, "ON", kValueFont}, std::move(onClick));
    // The label child exists only because menuButton was given a text that is not empty; with an
    // empty one there would be nothing here to dereference.
    return button.findChild(name + "Label")->get<platform::TextWidget>();
}

}  // namespace

SettingsMenu& buildSettingsPanel(platform::Scene& scene, GameObject& parent) {
    GameObject& panel = uiObject(scene, "settingsPanel", &parent, kPanelSize, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
    content::stylePanel(panel);
    panel.add<platform::SoundPlayer>();
    // The component is added ahead of the rows because their callbacks need its address.
    auto& menu = panel.add<SettingsMenu>();
    menu.clickSound = content::soundEffects().click;  // the main menu's panel need not wait for the music
    SettingsMenu* m = &menu;

    label(scene, "settingsTitle", &panel, {900.0f, 110.0f}, {0.0f, kTitleY}, "SETTINGS", kTitleFont, palette::gold);
    const VolumeRow music = volumeRow(scene, panel, "Music", "MUSIC", kFirstRowY, m, &SettingsMenu::MusicDown,
                                      &SettingsMenu::MusicUp, &SettingsMenu::MusicMute);
    const VolumeRow effects = volumeRow(scene, panel, "Effects", "EFFECTS", kFirstRowY - kRowStep, m,
                                        &SettingsMenu::EffectsDown, &SettingsMenu::EffectsUp, &SettingsMenu::EffectsMute);
    menu.musicValue = music.value;
    menu.musicMuteLook = music.muteLook;
    menu.effectsValue = effects.value;
    menu.effectsMuteLook = effects.muteLook;
    menu.fullscreenLabel = toggleRow(scene, panel, "Fullscreen", "FULLSCREEN", kFirstRowY - 2.0f * kRowStep,
                                     content::Icon::Fullscreen, [m] { m->ToggleFullscreen(); });
    menu.goreLabel = toggleRow(scene, panel, "Gore", "HITS SHOW", kFirstRowY - 3.0f * kRowStep, content::Icon::Drop,
                               [m] { m->ToggleGore(); });
    GameObject& back = menuButton(scene, "CloseSettings", &panel, {0.0f, kBackY},
                                  {kBackSize, palette::success, content::Icon::Check, "DONE", 60.0f},
                                  [m] { m->CloseSettings(); });
    // The look struct has no fields for shortcuts or default focus, so both are set on the control
    // after the button is made.
    auto& backControl = *back.get<platform::Control>();
    backControl.shortcuts = {platform::Key::Escape};
    backControl.defaultFocus = true;

    panel.setActive(false);
    return menu;
}

}  // namespace scenes
