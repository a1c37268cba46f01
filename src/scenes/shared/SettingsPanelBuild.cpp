#include "scenes/shared/SettingsPanelBuild.h"

#include <string>

#include "content/SoundBank.h"
#include "content/UiArt.h"
#include "menus/settings/SettingsMenu.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Widgets.h"
#include "scenes/shared/MenuButtons.h"
#include "scenes/shared/UiBuilding.h"

using menus::SettingsMenu;

namespace scenes {

namespace {

using platform::GameObject;
using platform::Vec2;
namespace palette = content::palette;

// Layout, UI reference units, from the panel's centre. The panel sits under the main menu's corner displays
// and shrinks to fit a 4:3 screen: the title; the two volumes side by side, each under its caption; the four
// switches in a row, each under its caption; the way back. Every control is at least 150 units across (9 mm on
// a phone), every text at least 56 units tall.
constexpr Vec2 kPanelSize{1500.0f, 860.0f};
constexpr float kPanelY = -40.0f;
constexpr float kTitleY = 365.0f;
constexpr float kTitleFont = 80.0f;
constexpr float kControlHeight = 150.0f;
constexpr float kVolumeColumnX = 370.0f;  // either side of the centre
constexpr float kVolumeCaptionY = 270.0f;
constexpr float kVolumeRowY = 160.0f;
constexpr Vec2 kCaptionSize{670.0f, 64.0f};
constexpr float kCaptionFont = 56.0f;
constexpr float kValueFont = 56.0f;
constexpr float kStepButtonWidth = 150.0f;
constexpr float kDownX = -260.0f;  // from the volume column's centre
constexpr float kValueX = -90.0f;
constexpr float kUpX = 80.0f;
constexpr float kMuteX = 250.0f;
constexpr float kSwitchColumnX[4] = {-549.0f, -183.0f, 183.0f, 549.0f};
constexpr float kSwitchCaptionY = 0.0f;
constexpr Vec2 kSwitchCaptionSize{350.0f, 128.0f};  // up to two lines
constexpr float kSwitchY = -150.0f;
constexpr Vec2 kSwitchSize{350.0f, kControlHeight};
constexpr Vec2 kBackSize{420.0f, kControlHeight};
constexpr float kBackY = -330.0f;

struct VolumeRow {
    platform::TextWidget* value = nullptr;
    menus::TwoLooks muteLook;
};

// Gives a button's icon two looks, `first` (shown) and `second`, in place of its own.
menus::TwoLooks twoLooks(platform::Scene& scene, const ButtonParts& button, const std::string& name,
                         content::Icon first, content::Icon second) {
    GameObject& look = button.icon;
    const Vec2 size = look.get<platform::UiRect>()->size;
    menus::TwoLooks made;
    for (content::Icon icon : {first, second}) {
        GameObject& child =
            uiObject(scene, name + (icon == first ? "First" : "Second"), &look, size, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
        child.add<content::IconVisual>(icon, palette::textLight);
        child.setActive(icon == first);
        (icon == first ? made.first : made.second) = &child;
    }
    if (auto* own = look.get<content::IconVisual>()) own->visible = false;
    return made;
}

// A volume: its caption over the step down, the value, the step up and the mute, in the column at `x`.
VolumeRow volumeRow(platform::Scene& scene, GameObject& panel, const std::string& name, const char* caption, float x,
                    SettingsMenu* menu, void (SettingsMenu::*down)(), void (SettingsMenu::*up)(),
                    void (SettingsMenu::*mute)()) {
    label(scene, name + "Title", &panel, kCaptionSize, {x, kVolumeCaptionY}, caption, kCaptionFont);
    const float y = kVolumeRowY;
    const Vec2 stepSize{kStepButtonWidth, kControlHeight};
    menuButton(scene, name + "Down", &panel, {x + kDownX, y}, {stepSize, palette::action, content::Icon::Back, ""},
               [menu, down] { (menu->*down)(); });
    menuButton(scene, name + "Up", &panel, {x + kUpX, y}, {stepSize, palette::action, content::Icon::Next, ""},
               [menu, up] { (menu->*up)(); });
    VolumeRow row;
    row.value = &label(scene, name + "Value", &panel, {170.0f, kControlHeight}, {x + kValueX, y}, "100%", kValueFont,
                       palette::gold);
    const ButtonParts muteButton =
        menuButton(scene, name + "Mute", &panel, {x + kMuteX, y},
                   {{kControlHeight + 20.0f, kControlHeight}, palette::panelInner, content::Icon::Speaker, ""},
                   [menu, mute] { (menu->*mute)(); });
    // The button's icon shows the speaker, or the muted speaker.
    row.muteLook = twoLooks(scene, muteButton, name + "Mute", content::Icon::Speaker, content::Icon::Mute);
    return row;
}

struct Switch {
    platform::TextWidget* label = nullptr;
    ButtonParts button;
};

// A switch of the row: its caption above a button that shows the setting's value.
Switch switchCell(platform::Scene& scene, GameObject& panel, const std::string& name, const char* caption, int column,
                  content::Icon icon, std::function<void()> onClick) {
    const float x = kSwitchColumnX[column];
    label(scene, name + "Title", &panel, kSwitchCaptionSize, {x, kSwitchCaptionY}, caption, kCaptionFont);
    const ButtonParts button = menuButton(scene, name, &panel, {x, kSwitchY},
                                          {kSwitchSize, palette::action, icon, "ON", kValueFont}, std::move(onClick));
    return {button.label, button};
}

}  // namespace

SettingsMenu& buildSettingsPanel(platform::Scene& scene, GameObject& parent) {
    GameObject& panel =
        uiObject(scene, "settingsPanel", &parent, kPanelSize, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, kPanelY});
    panel.get<platform::UiRect>()->shrinkToFit = true;
    content::stylePanel(panel);
    panel.add<platform::SoundPlayer>();
    auto& menu = panel.add<SettingsMenu>();
    menu.clickSound = content::soundEffects().click;  // the main menu's panel need not wait for the music
    SettingsMenu* m = &menu;

    label(scene, "settingsTitle", &panel, {900.0f, 110.0f}, {0.0f, kTitleY}, "SETTINGS", kTitleFont, palette::gold);
    const VolumeRow music = volumeRow(scene, panel, "Music", "MUSIC", -kVolumeColumnX, m, &SettingsMenu::MusicDown,
                                      &SettingsMenu::MusicUp, &SettingsMenu::MusicMute);
    const VolumeRow effects =
        volumeRow(scene, panel, "Effects", "EFFECTS", kVolumeColumnX, m, &SettingsMenu::EffectsDown,
                  &SettingsMenu::EffectsUp, &SettingsMenu::EffectsMute);
    menu.musicValue = music.value;
    menu.musicMuteLook = music.muteLook;
    menu.effectsValue = effects.value;
    menu.effectsMuteLook = effects.muteLook;
    menu.fullscreenLabel = switchCell(scene, panel, "Fullscreen", "FULLSCREEN", 0, content::Icon::Fullscreen, [m] {
                               m->ToggleFullscreen();
                           }).label;
    const Switch gore =
        switchCell(scene, panel, "Gore", "HITS\nSHOW", 1, content::Icon::Drop, [m] { m->ToggleGore(); });
    menu.goreLabel = gore.label;
    menu.goreLook = twoLooks(scene, gore.button, "Gore", content::Icon::Drop, content::Icon::Spark);
    menu.reduceMotionLabel = switchCell(scene, panel, "ReduceMotion", "REDUCE\nMOTION", 2, content::Icon::Motion, [m] {
                                 m->ToggleReduceMotion();
                             }).label;
    menu.vibrationLabel = switchCell(scene, panel, "Vibration", "VIBRATION", 3, content::Icon::Vibration, [m] {
                              m->ToggleVibration();
                          }).label;
    GameObject& back =
        menuButton(scene, "CloseSettings", &panel, {0.0f, kBackY},
                   {kBackSize, palette::success, content::Icon::Check, "DONE", 60.0f}, [m] { m->CloseSettings(); })
            .object;
    auto& backControl = *back.get<platform::Control>();
    backControl.shortcuts = {platform::Key::Escape};
    backControl.defaultFocus = true;

    panel.setActive(false);
    return menu;
}

}  // namespace scenes
