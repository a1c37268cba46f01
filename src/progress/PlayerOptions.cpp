/*
 * Moves the player's options between the engine's settings store and a plain struct, and pushes
 * volumes and fullscreen to the engine. Writing saves first and then applies the same struct,
 * while the small query functions go back to the store on every call, so they see a saved change
 * without being told.
 */
#include "progress/PlayerOptions.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace progress {

namespace {

// A stored 250 reads as 100 and -5 as 0; the fallback for a missing key is returned unclamped.
int readPercent(const platform::SettingsStore& store, std::string_view key, int fallback) {
    if (!store.hasKey(key)) return fallback;
    return std::clamp(store.getInt(key, fallback), 0, 100);
}

bool readFlag(const platform::SettingsStore& store, std::string_view key, bool fallback) {
    if (!store.hasKey(key)) return fallback;
    return store.getInt(key, fallback ? 1 : 0) != 0;
}

// Writes only on a difference. The fallback of value + 1 can never equal value, so a read that
// falls back counts as changed.
void save(platform::SettingsStore& store, std::string_view key, int value) {
    if (!store.hasKey(key) || store.getInt(key, value + 1) != value) store.setInt(key, value);
}

}  // namespace

PlayerOptions readOptions(const platform::Engine& engine) {
    const platform::SettingsStore& store = engine.options();
    const PlayerOptions defaults;
    PlayerOptions o;
    o.musicVolume = readPercent(store, option::musicVolume, defaults.musicVolume);
    o.effectsVolume = readPercent(store, option::effectsVolume, defaults.effectsVolume);
    o.musicMuted = readFlag(store, option::musicMuted, defaults.musicMuted);
    o.effectsMuted = readFlag(store, option::effectsMuted, defaults.effectsMuted);
    o.fullscreen = readFlag(store, option::fullscreen, defaults.fullscreen);
    o.gore = readFlag(store, option::gore, defaults.gore);
    o.reduceMotion = readFlag(store, option::reduceMotion, defaults.reduceMotion);
    o.vibration = readFlag(store, option::vibration, defaults.vibration);
    return o;
}

void writeOptions(platform::Engine& engine, const PlayerOptions& o) {
    platform::SettingsStore& store = engine.options();
    save(store, option::musicVolume, std::clamp(o.musicVolume, 0, 100));
    save(store, option::effectsVolume, std::clamp(o.effectsVolume, 0, 100));
    save(store, option::musicMuted, o.musicMuted ? 1 : 0);
    save(store, option::effectsMuted, o.effectsMuted ? 1 : 0);
    save(store, option::fullscreen, o.fullscreen ? 1 : 0);
    save(store, option::gore, o.gore ? 1 : 0);
    save(store, option::reduceMotion, o.reduceMotion ? 1 : 0);
    save(store, option::vibration, o.vibration ? 1 : 0);
    // The struct passed on still holds unclamped volumes, which is why applyOptions clamps again:
    // 130 is stored as 100 and played at 1.0.
    applyOptions(engine, o);
}

void applyOptions(platform::Engine& engine, const PlayerOptions& o) {
    // Mute overrides the percentage without altering it, so unmuting brings back the old level,
    // such as 70 as 0.7.
    const auto volume = [](int percent, bool muted) { return muted ? 0.0f : std::clamp(percent, 0, 100) / 100.0f; };
    engine.setChannelVolume(platform::SoundChannel::Music, volume(o.musicVolume, o.musicMuted));
    engine.setChannelVolume(platform::SoundChannel::Effects, volume(o.effectsVolume, o.effectsMuted));
    engine.setFullscreen(o.fullscreen);
}

bool goreShown(const platform::Engine& engine) { return readOptions(engine).gore; }

// Reads just its own key, not the whole set.
bool motionReduced(const platform::Engine& engine) {
    return readFlag(engine.options(), option::reduceMotion, PlayerOptions{}.reduceMotion);
}

void vibrateIfWanted(platform::Engine& engine, float strength, float seconds) {
    if (readFlag(engine.options(), option::vibration, PlayerOptions{}.vibration)) engine.vibrate(strength, seconds);
}

}  // namespace progress
