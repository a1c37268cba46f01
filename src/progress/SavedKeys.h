#pragma once
// The sixteen saved-settings keys through which the two scenes hand over choices and keep progress,
// with their defaults. Every reader follows one pattern: if the store has the key, read it; otherwise use
// the default below. A reader never writes a default back.

#include <limits>
#include <string>
#include <string_view>

namespace platform {
class SettingsStore;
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

/// The whole numbers a saved key can hold when the game wrote it: coins and scores only grow (and stop at
/// the largest stored number), the open zones of a level are 0 to 10, and so on. Anything outside was put
/// there by hand or by another program.
struct KeyRange {
    std::string_view key;
    int least;
    int most;
};
/// The range of one of the game's number keys; nullptr for "mode" (a text), for "kungfu" and "kickbox"
/// (only their presence counts) and for keys that are not the game's.
const KeyRange* rangeOf(std::string_view key);
/// True for "mode", the game's one text key.
bool isTextKey(std::string_view key);
/// True for the game's keys that hold whole numbers (every key but "mode").
bool isNumberKey(std::string_view key);

/// The stored int, or `fallback` when the key is missing or (after one warning) holds a text or a number
/// outside the key's range.
int readInt(const platform::SettingsStore& store, std::string_view key, int fallback);
/// The stored string, or `fallback` when the key is missing or (after one warning) holds a number or, for
/// "mode", a text other than "Story" and "Survive".
std::string readString(const platform::SettingsStore& store, std::string_view key, std::string_view fallback);

}  // namespace progress
