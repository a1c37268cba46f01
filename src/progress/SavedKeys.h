#pragma once
// The sixteen saved-settings keys through which the two scenes hand over choices and keep progress,
// with their defaults. Every reader follows one pattern: if the store has the key, read it; otherwise use
// the default below. A reader never writes a default back.

#include <limits>
#include <string>
#include <string_view>

namespace platform {
class SettingsStore;
class DebugLog;
}  // namespace platform

namespace progress {

namespace key {
inline constexpr std::string_view coins = "coins";
inline constexpr std::string_view highScore = "highScore";
inline constexpr std::string_view score = "score";
inline constexpr std::string_view openLevels1 = "openLevels1";
inline constexpr std::string_view openLevels2 = "openLevels2";
inline constexpr std::string_view openLevels3 = "openLevels3";
inline constexpr std::string_view defeats = "defeats";
inline constexpr std::string_view defeatsToGift = "defeatsToGift";
inline constexpr std::string_view challenges = "challenges";
inline constexpr std::string_view fromLevel = "fromLevel";
inline constexpr std::string_view kungfu = "kungfu";
inline constexpr std::string_view kickbox = "kickbox";
inline constexpr std::string_view player = "player";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view zone = "zone";
inline constexpr std::string_view mode = "mode";
}  // namespace key

namespace defaults {
inline constexpr int coins = 0;
inline constexpr int highScore = 0;
inline constexpr int score = 0;
inline constexpr int openLevels1 = 1;
inline constexpr int openLevels2 = 0;
inline constexpr int openLevels3 = 0;
inline constexpr int defeats = 0;
inline constexpr int defeatsToGift = 2;
inline constexpr int challenges = 0;
inline constexpr int player = 1;
inline constexpr int level = 1;
inline constexpr int zone = 1;
inline constexpr std::string_view mode = "Survive";
}  // namespace defaults

inline constexpr std::string_view kStoryMode = "Story";
inline constexpr std::string_view kSurviveMode = "Survive";
inline constexpr int kStoryLevels = 3;
inline constexpr int kZonesPerLevel = 10;
inline constexpr int kFighters = 3;

/// Coins and score grow by `amount` (>= 0) but stop at the largest value the store keeps, rather than
/// wrapping round to a negative balance that the next way out would save.
constexpr int grown(int total, int amount) {
    constexpr int kMost = std::numeric_limits<int>::max();
    return amount > 0 && total > kMost - amount ? kMost : total + amount;
}

/// The stored int, or `fallback` when the key is missing (or, after one warning, holds a text).
int readInt(const platform::SettingsStore& store, std::string_view key, int fallback);
/// The stored string, or `fallback` when the key is missing (or, after one warning, holds a number).
std::string readString(const platform::SettingsStore& store, std::string_view key, std::string_view fallback);

/// A hand-over value the fight scene cannot use (a level of 7, a zone of 0, a fighter of 0) would index
/// past the scene's arrays. These return the value when it is in 1..max, and otherwise the default of
/// the key, after one warning that names the key and the value found. The store is left as it is.
int usableLevel(int level, platform::DebugLog& log);
int usableZone(int zone, platform::DebugLog& log);
int usablePlayer(int player, platform::DebugLog& log);

}  // namespace progress
