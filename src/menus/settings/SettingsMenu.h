#pragma once
// The settings panel, the same in both scenes: music and effects volume with their mutes, fullscreen, the
// gore option, less motion and vibration. Every change is saved to the options file and takes effect at once.

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Widgets.h"
#include "platform/sound/Audio.h"

namespace menus {

/// A control's icon with two looks, one shown at a time.
struct TwoLooks {
    platform::GameObject* first = nullptr;
    platform::GameObject* second = nullptr;
};

class SettingsMenu : public platform::Behaviour {
public:
    platform::TextWidget* musicValue = nullptr;
    platform::TextWidget* effectsValue = nullptr;
    /// The mute controls' looks: first sounding, second muted.
    TwoLooks musicMuteLook;
    TwoLooks effectsMuteLook;
    platform::TextWidget* fullscreenLabel = nullptr;
    platform::TextWidget* goreLabel = nullptr;
    /// The gore switch's icon: first a blood drop, second a spark.
    TwoLooks goreLook;
    platform::TextWidget* reduceMotionLabel = nullptr;
    platform::TextWidget* vibrationLabel = nullptr;
    platform::SoundClipRef clickSound;
    /// What the panel's back control does (the scene returns to the panel it came from).
    std::function<void()> onClose;

    void MusicDown();
    void MusicUp();
    void MusicMute();
    void EffectsDown();
    void EffectsUp();
    void EffectsMute();
    void ToggleFullscreen();
    void ToggleGore();
    void ToggleReduceMotion();
    void ToggleVibration();
    void CloseSettings();

    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

private:
    template <class Change>
    void change(Change&& what);
    void refresh();
};

}  // namespace menus
