#pragma once
// The player's options: music and effects volumes (each with a mute), fullscreen, the gore option, less
// motion on screen and vibration. They
// live in the engine's options file, apart from the sixteen progress keys, and take effect at once.

#include <string_view>

namespace platform {
class Engine;
}

namespace progress {

namespace option {
inline constexpr std::string_view musicVolume = "musicVolume";  ///< 0..100
inline constexpr std::string_view effectsVolume = "effectsVolume";
inline constexpr std::string_view musicMuted = "musicMuted";  ///< 0 or 1
inline constexpr std::string_view effectsMuted = "effectsMuted";
inline constexpr std::string_view fullscreen = "fullscreen";
inline constexpr std::string_view gore = "gore";                  ///< 1 blood bursts, 0 hit sparks
inline constexpr std::string_view reduceMotion = "reduceMotion";  ///< 1: no shake, no zoom, no flash
inline constexpr std::string_view vibration = "vibration";        ///< 1: hits taken and the super kick vibrate
}  // namespace option

/// Volumes go in steps of this many percent.
inline constexpr int kVolumeStep = 10;

struct PlayerOptions {
    int musicVolume = 70;
    int effectsVolume = 100;
    bool musicMuted = false;
    bool effectsMuted = false;
    bool fullscreen = false;
    bool gore = true;
    bool reduceMotion = false;
    bool vibration = true;

    bool operator==(const PlayerOptions&) const = default;
};

/// The options saved in `engine`'s options file; a missing value takes its default, and one out of range (a
/// hand-edited file) is brought into range.
PlayerOptions readOptions(const platform::Engine& engine);
/// Saves every option that differs from what is stored, then applies them all.
void writeOptions(platform::Engine& engine, const PlayerOptions& options);
/// Puts the options into effect: the sound channels' volumes and the window's fullscreen wish.
void applyOptions(platform::Engine& engine, const PlayerOptions& options);
/// Whether hits show blood (true) or sparks, read at the moment of the hit.
bool goreShown(const platform::Engine& engine);
/// Whether the player asked for less motion: the camera neither shakes nor zooms, and nothing flashes.
bool motionReduced(const platform::Engine& engine);
/// Vibrates (Engine::vibrate) unless the player turned vibration off.
void vibrateIfWanted(platform::Engine& engine, float strength, float seconds);

}  // namespace progress
