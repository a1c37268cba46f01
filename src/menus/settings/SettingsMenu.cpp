/*
 * Runs the settings panel: each control edits the stored options, and the labels and icons are
 * then redrawn from what was stored. The panel keeps no copy of the options, so edits go through
 * change(), which reads, alters, writes and redraws, and the display goes through refresh(). Since
 * refresh() also runs each frame, it touches only widgets whose content differs.
 */
#include "menus/settings/SettingsMenu.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "progress/PlayerOptions.h"

namespace menus {

namespace {

void setText(platform::TextWidget* widget, const std::string& text) {
    if (widget && widget->text != text) widget->text = text;
}

// Shows the second look of a two-look icon when `second`, the first otherwise.
void showLook(const TwoLooks& look, bool second) {
    // An icon lacking either look is left as it is, so its only look is never hidden with nothing
    // to replace it.
    if (!look.first || !look.second) return;
    if (look.first->activeSelf() == second) look.first->setActive(!second);
    if (look.second->activeSelf() != second) look.second->setActive(second);
}

const char* onOff(bool on) { return on ? "ON" : "OFF"; }

// Muting hides the percentage but leaves the stored volume alone, so unmuting brings the same
// number back.
std::string volumeText(int percent, bool muted) { return muted ? "OFF" : std::to_string(percent) + "%"; }

// Clamped at both ends: a step up from 100 stays at 100, and a step down from 0 stays at 0.
int stepped(int percent, int steps) { return std::clamp(percent + steps * progress::kVolumeStep, 0, 100); }

}  // namespace

void SettingsMenu::onCreate() {
    // The panel is used while the fight is paused.
    runsWhileHeld = true;
}

void SettingsMenu::onEnable() { refresh(); }

// Fullscreen can also change with F11 while the panel shows.
void SettingsMenu::onFrame() { refresh(); }

template <class Change>
void SettingsMenu::change(Change&& what) {
    progress::PlayerOptions options = progress::readOptions(engine());
    // The engine's current state replaces the stored one before the edit. Otherwise
    // ToggleFullscreen could flip a stale value, and any other control would write that stale
    // value back.
    options.fullscreen = engine().fullscreen();
    what(options);
    progress::writeOptions(engine(), options);
    refresh();
    // After the change, so the click sounds at the new effects volume.
    if (auto* sound = gameObject().get<platform::SoundPlayer>(); sound && clickSound) sound->playOneShot(clickSound);
}

void SettingsMenu::MusicDown() {
    change([](progress::PlayerOptions& o) {
        o.musicVolume = stepped(o.musicVolume, -1);
        // A step also unmutes, and it starts from the volume kept under the mute, not from zero.
        o.musicMuted = false;
    });
}

void SettingsMenu::MusicUp() {
    change([](progress::PlayerOptions& o) {
        o.musicVolume = stepped(o.musicVolume, 1);
        o.musicMuted = false;
    });
}

void SettingsMenu::MusicMute() {
    change([](progress::PlayerOptions& o) { o.musicMuted = !o.musicMuted; });
}

void SettingsMenu::EffectsDown() {
    change([](progress::PlayerOptions& o) {
        o.effectsVolume = stepped(o.effectsVolume, -1);
        o.effectsMuted = false;
    });
}

void SettingsMenu::EffectsUp() {
    change([](progress::PlayerOptions& o) {
        o.effectsVolume = stepped(o.effectsVolume, 1);
        o.effectsMuted = false;
    });
}

void SettingsMenu::EffectsMute() {
    change([](progress::PlayerOptions& o) { o.effectsMuted = !o.effectsMuted; });
}

void SettingsMenu::ToggleFullscreen() {
    change([](progress::PlayerOptions& o) { o.fullscreen = !o.fullscreen; });
}

void SettingsMenu::ToggleGore() {
    change([](progress::PlayerOptions& o) { o.gore = !o.gore; });
}

void SettingsMenu::ToggleReduceMotion() {
    change([](progress::PlayerOptions& o) { o.reduceMotion = !o.reduceMotion; });
}

void SettingsMenu::ToggleVibration() {
    // Read before change(), which stores the flipped value.
    const bool wasOn = progress::readOptions(engine()).vibration;
    change([](progress::PlayerOptions& o) { o.vibration = !o.vibration; });
    // Turned on: a short buzz says what it feels like.
    if (!wasOn) progress::vibrateIfWanted(engine(), 0.5f, 0.12f);
}

void SettingsMenu::CloseSettings() {
    // Without a handler set, closing does nothing.
    if (onClose) onClose();
}

void SettingsMenu::refresh() {
    const progress::PlayerOptions o = progress::readOptions(engine());
    setText(musicValue, volumeText(o.musicVolume, o.musicMuted));
    setText(effectsValue, volumeText(o.effectsVolume, o.effectsMuted));
    showLook(musicMuteLook, o.musicMuted);
    showLook(effectsMuteLook, o.effectsMuted);
    setText(fullscreenLabel, onOff(engine().fullscreen()));
    setText(goreLabel, o.gore ? "BLOOD" : "SPARKS");
    // The second look stands for sparks, so it shows while gore is off.
    showLook(goreLook, !o.gore);
    setText(reduceMotionLabel, onOff(o.reduceMotion));
    setText(vibrationLabel, onOff(o.vibration));
}

}  // namespace menus
