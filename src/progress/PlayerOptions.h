#pragma once
// The player's options: music and effects volumes (each with a mute), fullscreen and the gore option. They
// live in the engine's options file, apart from the sixteen progress keys, and take effect at once.

#include <string_view>

namespace platform {
class Engine;
}

namespace progress {

namespace option {
inline constexpr std::string_view musicVolume = "musicVolume";    ///< 0..100
inline constexpr std::string_view effectsVolume = "effectsVolume";
inline constexpr std::string_view musicMuted = "musicMuted";      ///< 0 or 1
inline constexpr std::string_view effectsMuted = "effectsMuted";
inline constexpr std::string_view fullscreen = "fullscreen";
inline constexpr std::string_view gore = "gore";                  ///< 1 blood bursts, 0 hit sparks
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

}  // namespace progress
