#include "menus/level/PauseMenu.h"

#include "match/Fight.h"
#include "match/Spawner.h"
#include "platform/core/Engine.h"

using match::Spawner;

namespace menus {

PauseMenu::~PauseMenu() {
    // A fight left while paused (any way out) must not leave the next scene held.
    if (paused) engine().releaseScene();
}

void PauseMenu::onCreate() {
    // The panel's own keys work while the fight is held.
    runsWhileHeld = true;
}

void PauseMenu::onFirstFrame() {
    spawner = scene().findObjectOfType<Spawner>();
    fight = scene().findObjectOfType<match::Fight>();
    audioSource = gameObject().get<platform::SoundPlayer>();
}

void PauseMenu::onFrame() {
    // The pause control is hidden while a level-end menu is up or the game is paused.
    const bool shown = mayPause();
    if (pauseButton && pauseButton->activeSelf() != shown) pauseButton->setActive(shown);
}

bool PauseMenu::mayPause() const {
    if (isPaused()) return false;
    if (fight && fight->isMenuShown()) return false;
    // A won zone's victory menu is on its way (its last point's freeze): nothing may stop it now.
    if (fight && fight->isWon()) return false;
    // An advertisement card keeps the player busy elsewhere.
    return !engine().overlayShowing();
}

void PauseMenu::PauseGame() {
    if (!mayPause()) return;
    pause();
    play(clickSound);
}

void PauseMenu::pause() {
    paused = true;
    engine().holdScene();
    if (backdrop) backdrop->setActive(true);
    if (pausePanel) pausePanel->setActive(true);
    if (settingsPanel) settingsPanel->setActive(false);
    if (pauseButton) pauseButton->setActive(false);
}

void PauseMenu::ResumeGame() {
    if (!isPaused()) return;
    if (backdrop) backdrop->setActive(false);
    if (pausePanel) pausePanel->setActive(false);
    if (settingsPanel) settingsPanel->setActive(false);
    paused = false;
    engine().releaseScene();
    if (pauseButton) pauseButton->setActive(mayPause());
    play(clickSound);
}

void PauseMenu::BackToMenu() {
    if (!isPaused() || !spawner) return;
    play(clickSound);
    paused = false;
    engine().releaseScene();
    spawner->BackToMenu();  // the scene may be gone after this
}

void PauseMenu::OpenSettings() {
    if (!isPaused() || !settingsPanel) return;
    play(clickSound);
    if (pausePanel) pausePanel->setActive(false);
    settingsPanel->setActive(true);
}

void PauseMenu::CloseSettings() {
    if (!settingsPanel || !settingsPanel->activeSelf()) return;
    play(clickSound);
    settingsPanel->setActive(false);
    if (isPaused() && pausePanel) pausePanel->setActive(true);
}

void PauseMenu::onApplicationFocus(bool focused) {
    // Away from the game: the fight pauses (the engine already holds it) and the pause panel waits for the
    // player's return.
    if (!focused && mayPause()) pause();
}

void PauseMenu::play(const platform::SoundClipRef& clip) {
    if (audioSource && clip) audioSource->playOneShot(clip);
}

}  // namespace menus
