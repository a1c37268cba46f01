/*
 * Builds the settings panel and connects it to its menu behaviour in both directions. Each control
 * calls a method of the menu, and the menu receives pointers to the texts and icons that show the
 * current values. Small builders make a volume row or a switch and hand back the widgets the menu
 * needs, which the main function then stores in the menu's fields. The panel is left inactive, so
 * it has to be activated before it can be seen.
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
// (1080 units tall, 1440 wide) inside its safe margins: the two volume rows, then the four switches in a
// grid of two columns, each under its caption.
constexpr Vec2 kPanelSize{1240.0f, 900.0f};
constexpr float kTitleY = 378.0f;
constexpr float kTitleFont = 80.0f;
// Rows are 104 tall and 126 apart, which leaves 22 units between them: music is centred at 252 and
// effects at 126, so effects ends at 74, just above the first switch caption, whose top is at 66.
constexpr float kFirstRowY = 252.0f;
constexpr float kRowStep = 126.0f;
constexpr float kRowHeight = 104.0f;
constexpr float kLabelX = -360.0f;
constexpr Vec2 kLabelSize{420.0f, 80.0f};
constexpr float kLabelFont = 56.0f;
constexpr float kValueFont = 56.0f;
constexpr float kStepButtonWidth = 120.0f;
// The controls of a row sit edge to edge: down covers -20 to 100, the value 100 to 270 and up 270
// to 390. Widening one means moving its neighbours.
constexpr float kDownX = 40.0f;
constexpr float kValueX = 185.0f;
constexpr float kUpX = 330.0f;
constexpr float kMuteX = 480.0f;
// With switches 540 wide, the columns run from -562 to -22 and from 22 to 562, inside the panel's
// half width of 620.
constexpr float kSwitchColumnX = 292.0f;        // either side of the centre
constexpr float kSwitchCaptionY[2] = {36.0f, -144.0f};
// Puts the buttons at -50 and -230. The first ends at -102, 12 units above the second caption's
// top at -114, so this distance and the caption heights have to change together.
constexpr float kSwitchCaptionToButton = 86.0f;  // from a caption's middle down to its button's
constexpr Vec2 kSwitchCaptionSize{540.0f, 60.0f};
constexpr float kSwitchCaptionFont = 46.0f;
constexpr Vec2 kSwitchSize{540.0f, kRowHeight};
constexpr Vec2 kBackSize{420.0f, 112.0f};
// The button spans -418 to -306, between the lower switches, which end at -282, and the panel's
// edge at -450.
constexpr float kBackY = -362.0f;

// What a finished row hands back for the menu to update; the pointers refer to objects that belong
// to the scene.
struct VolumeRow {
    platform::TextWidget* value = nullptr;
    GameObject* muteLook = nullptr;
};

// Gives a button's icon two looks, child 0 `first` (shown) and child 1 `second`, in place of its own.
GameObject& twoLooks(platform::Scene& scene, GameObject& button, const std::string& name, content::Icon first,
                     content::Icon second) {
    // `name` must be the one the button was made with, since menuButton names the icon child after
    // it; the result is used without a null check.
    GameObject& look = *button.findChild(name + "Icon");
    const Vec2 size = look.get<platform::UiRect>()->size;
    for (content::Icon icon : {first, second}) {
        // The names and the active state both come from comparing with `first`, so the two icons
        // must differ.
        GameObject& child = uiObject(scene, name + (icon == first ? "First" : "Second"), &look, size, {0.5f, 0.5f},
                                     {0.5f, 0.5f}, {});
        child.add<content::IconVisual>(icon, palette::textLight);
        child.setActive(icon == first);
    }
    // Only the icon's own drawing is switched off. The object stays active because the two looks
    // are its children.
    if (auto* own = look.get<content::IconVisual>()) own->visible = false;
    return look;
}

// Builds one volume row at height `y`, with `name` as the prefix of its objects' names. The three
// member pointers choose which menu methods the buttons call, so music and effects share this
// code.
VolumeRow volumeRow(platform::Scene& scene, GameObject& panel, const std::string& name, const char* caption, float y,
                    SettingsMenu* menu, void (SettingsMenu::*down)(), void (SettingsMenu::*up)(),
                    void (SettingsMenu::*mute)()) {
    auto& title = label(scene, name + "Title", &panel, kLabelSize, {kLabelX, y}, caption, kLabelFont);
    title.align = platform::TextAlign::Left;
    const Vec2 stepSize{kStepButtonWidth, kRowHeight};
    // An empty label makes menuButton show the arrow alone, centred.
    menuButton(scene, name + "Down", &panel, {kDownX, y}, {stepSize, palette::action, content::Icon::Back, ""},
               [menu, down] { (menu->*down)(); });
    menuButton(scene, name + "Up", &panel, {kUpX, y}, {stepSize, palette::action, content::Icon::Next, ""},
               [menu, up] { (menu->*up)(); });
    VolumeRow row;
    row.value = &label(scene, name + "Value", &panel, {170.0f, kRowHeight}, {kValueX, y}, "100%", kValueFont, palette::gold);
    GameObject& muteButton = menuButton(scene, name + "Mute", &panel, {kMuteX, y},
                                        {{kRowHeight + 20.0f, kRowHeight}, palette::panelInner, content::Icon::Speaker, ""},
                                        [menu, mute] { (menu->*mute)(); });
    // The button's icon shows the speaker, or the muted speaker.
    row.muteLook = &twoLooks(scene, muteButton, name + "Mute", content::Icon::Speaker, content::Icon::Mute);
    return row;
}

struct Switch {
    platform::TextWidget* label = nullptr;
    GameObject* button = nullptr;
};

// A switch of the grid: its caption above a wide button that shows the setting's value.
Switch switchCell(platform::Scene& scene, GameObject& panel, const std::string& name, const char* caption, int column,
                  int row, content::Icon icon, std::function<void()> onClick) {
    // Column 0 is the left one and any other value the right, while `row` indexes a two-entry
    // array unchecked and must be 0 or 1. Vibration, at column 1 and row 1, gets its caption at
    // (292, -144) and its button at (292, -230).
    const float x = column == 0 ? -kSwitchColumnX : kSwitchColumnX;
    const float y = kSwitchCaptionY[row];
    label(scene, name + "Title", &panel, kSwitchCaptionSize, {x, y}, caption, kSwitchCaptionFont);
    GameObject& button = menuButton(scene, name, &panel, {x, y - kSwitchCaptionToButton},
                                    {kSwitchSize, palette::action, icon, "ON", kValueFont}, std::move(onClick));
    // The label child exists only because the button was given a text, "ON"; with an empty one
    // this lookup would have nothing to find.
    return {button.findChild(name + "Label")->get<platform::TextWidget>(), &button};
}

}  // namespace

SettingsMenu& buildSettingsPanel(platform::Scene& scene, GameObject& parent) {
    GameObject& panel = uiObject(scene, "settingsPanel", &parent, kPanelSize, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
    content::stylePanel(panel);
    panel.add<platform::SoundPlayer>();
    auto& menu = panel.add<SettingsMenu>();
    menu.clickSound = content::soundEffects().click;  // the main menu's panel need not wait for the music
    // The click handlers outlive this function, so they copy this pointer instead of referring to
    // a local variable.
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
    menu.fullscreenLabel = switchCell(scene, panel, "Fullscreen", "FULLSCREEN", 0, 0, content::Icon::Fullscreen,
                                      [m] { m->ToggleFullscreen(); }).label;
    // The whole result is kept here, unlike for the other switches, because the button is needed
    // again to give its icon two looks.
    const Switch gore = switchCell(scene, panel, "Gore", "HITS SHOW", 1, 0, content::Icon::Drop, [m] { m->ToggleGore(); });
    menu.goreLabel = gore.label;
    menu.goreLook = &twoLooks(scene, *gore.button, "Gore", content::Icon::Drop, content::Icon::Spark);
    menu.reduceMotionLabel = switchCell(scene, panel, "ReduceMotion", "REDUCE MOTION", 0, 1, content::Icon::Motion,
                                        [m] { m->ToggleReduceMotion(); }).label;
    menu.vibrationLabel = switchCell(scene, panel, "Vibration", "VIBRATION", 1, 1, content::Icon::Vibration,
                                     [m] { m->ToggleVibration(); }).label;
    GameObject& back = menuButton(scene, "CloseSettings", &panel, {0.0f, kBackY},
                                  {kBackSize, palette::success, content::Icon::Check, "DONE", 58.0f},
                                  [m] { m->CloseSettings(); });
    // Escape presses the same control as a click on DONE, so both ways out go through
    // CloseSettings.
    auto& backControl = *back.get<platform::Control>();
    backControl.shortcuts = {platform::Key::Escape};
    backControl.defaultFocus = true;

    panel.setActive(false);
    return menu;
}

}  // namespace scenes
