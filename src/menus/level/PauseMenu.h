#pragma once
// The fight's pause: the HUD's pause control, Escape, the back key and a pad's Start hold the fight still and
// open the pause panel, which resumes, opens the settings, or leaves for the main menu. The fight also
// pauses on its own when the game loses the player's attention (focus, minimised, sent to the background).

#include "platform/core/GameObject.h"
#include "platform/core/SoundPlayer.h"
#include "platform/sound/Audio.h"

namespace match {
class Fight;
class Spawner;
}  // namespace match

namespace menus {

class PauseMenu : public platform::Behaviour {
public:
    platform::GameObject* backdrop = nullptr;  ///< darkens the fight while paused
    platform::GameObject* pausePanel = nullptr;
    platform::GameObject* pauseButton = nullptr;    ///< the HUD's pause control
    platform::GameObject* settingsPanel = nullptr;  ///< opened from the pause panel, over it
    platform::SoundClipRef clickSound;

    /// Holds the fight and shows the pause panel; nothing while a level-end menu, the gift or an
    /// advertisement is on screen (they wait for the player anyway) or when already paused.
    void PauseGame();
    /// Hides the pause panel and lets the fight go on from where it stood.
    void ResumeGame();
    /// Leaves for the main menu through the spawner, which saves what closing the game saves.
    void BackToMenu();
    void OpenSettings();
    /// Back from the settings to the pause panel.
    void CloseSettings();
    bool isPaused() const { return paused; }

    ~PauseMenu() override;
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onApplicationFocus(bool focused) override;

private:
    bool mayPause() const;
    void pause();
    void play(const platform::SoundClipRef& clip);

    bool paused = false;  ///< the pause holds the scene
    match::Spawner* spawner = nullptr;
    match::Fight* fight = nullptr;
    platform::SoundPlayer* audioSource = nullptr;
};

}  // namespace menus
