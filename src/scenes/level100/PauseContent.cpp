// The fight's pause: the pause control in the HUD's top right corner, and over everything the pause root
// with its backdrop, the pause panel (resume, settings, main menu) and the settings panel.

#include "content/SoundBank.h"
#include "content/UiArt.h"
#include "menus/level/PauseMenu.h"
#include "menus/settings/SettingsMenu.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Widgets.h"
#include "scenes/level100/FightSceneBuild.h"
#include "scenes/shared/MenuButtons.h"
#include "scenes/shared/SettingsPanelBuild.h"
#include "scenes/shared/UiBuilding.h"

using menus::PauseMenu;
using menus::SettingsMenu;

namespace scenes::level100 {

namespace {

using platform::GameObject;
using platform::Key;
using platform::Vec2;
namespace palette = content::palette;

// Layout, UI reference units.
constexpr Vec2 kCardSize{780.0f, 780.0f};
constexpr float kTitleY = 275.0f;
constexpr float kTitleFont = 110.0f;
constexpr Vec2 kButtonSize{580.0f, 150.0f};
constexpr float kFirstButtonY = 95.0f;
// With buttons 150 tall, a step of 165 leaves a gap of 15 between neighbours.
constexpr float kButtonStep = 165.0f;
constexpr float kButtonFont = 62.0f;

}  // namespace

// One PauseMenu on the pause root ties the parts together: the buttons call its methods, and it
// holds pointers to the pause button, backdrop and both panels. Without a HUD in the build, a new
// "hud" object becomes the pause button's parent.
void buildPause(FightSceneBuild& build) {
    platform::Scene& scene = build.scene;
    const content::SoundBank& sounds = content::soundBank();

    // The HUD's pause control: a round button that never starts a kick.
    GameObject* hud = build.hud ? build.hud : &scene.createObject("hud");
    GameObject& pauseButton = uiObject(scene, "PauseGame", hud, {kPauseButtonSize, kPauseButtonSize}, {1.0f, 1.0f},
                                       {1.0f, 1.0f}, {-kHudMargin, -kPauseButtonTop});
    auto& disc = pauseButton.add<platform::ImageWidget>(palette::panel, platform::ImageWidget::Shape::Circle);
    disc.outlineColor = palette::textLight;
    disc.outlineWidth = 5.0f;
    GameObject& pauseIcon =
        uiObject(scene, "PauseGameIcon", &pauseButton, {72.0f, 72.0f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
    pauseIcon.add<content::IconVisual>(content::Icon::Pause, palette::textLight);

    GameObject& root = scene.createObject("pauseMenu");
    root.add<platform::UiRect>(platform::UiRect::stretched());
    root.add<platform::SoundPlayer>();
    auto& menu = root.add<PauseMenu>();
    menu.clickSound = sounds.click;
    menu.pauseButton = &pauseButton;
    // The button callbacks keep a copy of this pointer after the function returns, so the
    // PauseMenu must stay at this address for as long as any of them can run.
    PauseMenu* pm = &menu;
    // The control is added only now because its callback needs the PauseMenu, which in turn needs
    // the button's object.
    auto& pauseControl = pauseButton.add<platform::Control>([pm] { pm->PauseGame(); });
    pauseControl.capturesTouch = true;
    // RESUME has the same two keys, so one key both opens and closes the pause. Change the two
    // lists together.
    pauseControl.shortcuts = {Key::Escape, Key::Start};

    GameObject& backdrop = uiObject(scene, "pauseBackdrop", &root, {6000.0f, 1400.0f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
    backdrop.add<platform::ImageWidget>(palette::backdrop, platform::ImageWidget::Shape::Rect);
    menu.backdrop = &backdrop;

    GameObject& panel = uiObject(scene, "pausePanel", &root, kCardSize, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
    content::stylePanel(panel);
    label(scene, "pauseTitle", &panel, {700.0f, 130.0f}, {0.0f, kTitleY}, "PAUSED", kTitleFont, palette::gold);
    GameObject& resume = menuButton(scene, "ResumeGame", &panel, {0.0f, kFirstButtonY},
                                    {kButtonSize, palette::success, content::Icon::Play, "RESUME", kButtonFont},
                                    [pm] { pm->ResumeGame(); })
                             .object;
    // The pointer is used unchecked, so menuButton must have put a Control on the object it
    // returns.
    auto& resumeControl = *resume.get<platform::Control>();
    resumeControl.shortcuts = {Key::Escape, Key::Start};
    resumeControl.defaultFocus = true;
    menuButton(scene, "OpenSettings", &panel, {0.0f, kFirstButtonY - kButtonStep},
               {kButtonSize, palette::action, content::Icon::Gear, "SETTINGS", kButtonFont},
               [pm] { pm->OpenSettings(); });
    // Two steps down gives 95 − 330 = −235. The button's lower edge is then at −310, 80 above the
    // card's edge at −390.
    menuButton(scene, "BackToMenu", &panel, {0.0f, kFirstButtonY - 2.0f * kButtonStep},
               {kButtonSize, palette::accent, content::Icon::Menu, "MAIN MENU", kButtonFont},
               [pm] { pm->BackToMenu(); });
    menu.pausePanel = &panel;

    SettingsMenu& settings = buildSettingsPanel(scene, root);
    // The settings panel reports its closing through this callback, so it needs no knowledge of
    // the PauseMenu.
    settings.onClose = [pm] { pm->CloseSettings(); };
    menu.settingsPanel = &settings.gameObject();

    // Only the backdrop and the pause panel are switched off here. The root stays active, since it
    // carries the PauseMenu that the pause button calls.
    backdrop.setActive(false);
    panel.setActive(false);
}

}  // namespace scenes::level100
