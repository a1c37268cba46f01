/*
 * Keeps one table of the inclusive bounds for saved numbers and applies it whenever one is read.
 * The lookup over that table decides both what counts as a number key and which limits a read
 * passes to the store, while the single text key is matched by name against its two allowed words.
 */
#include "progress/SavedKeys.h"

#include <array>

#include "platform/services/SettingsStore.h"

namespace progress {

namespace {
constexpr int kMost = std::numeric_limits<int>::max();

constexpr std::array<KeyRange, 13> kRanges{{
    {key::coins, 0, kMost},
    {key::highScore, 0, kMost},
    {key::score, 0, kMost},
    {key::openLevels1, 0, kZonesPerLevel},
    {key::openLevels2, 0, kZonesPerLevel},
    {key::openLevels3, 0, kZonesPerLevel},
    {key::defeats, 0, kMost},
    // Starts at 2 and only grows.
    {key::defeatsToGift, defaults::defeatsToGift, kMost},
    {key::challenges, 0, 2},
    {key::fromLevel, 0, 1},
    // A level, zone or fighter that the fight scene does not hold would index past its arrays.
    {key::player, 1, kFighters},
    {key::level, 1, kStoryLevels},
    {key::zone, 1, kZonesPerLevel},
}};
}  // namespace

const KeyRange* rangeOf(std::string_view name) {
    for (const KeyRange& range : kRanges)
        if (range.key == name) return &range;
    return nullptr;
}

bool isTextKey(std::string_view name) { return name == key::mode; }

// The two fighter keys have no row in the table, so they are named here by hand.
bool isNumberKey(std::string_view name) { return rangeOf(name) || name == key::kungfu || name == key::kickbox; }

int readInt(const platform::SettingsStore& store, std::string_view key, int fallback) {
    // An openLevels1 of 11 lies outside 0 to 10 and gives `fallback`; it is not clamped to 10.
    if (const KeyRange* range = rangeOf(key)) return store.readInt(key, fallback, range->least, range->most);
    return store.readInt(key, fallback);
}

std::string readString(const platform::SettingsStore& store, std::string_view key, std::string_view fallback) {
    if (key == key::mode) return store.readString(key, fallback, {kStoryMode, kSurviveMode});
    return store.readString(key, fallback);
}

}  // namespace progress
