/*
 * Reads saved settings with a fallback for missing keys, and checks level, zone and fighter
 * numbers against the game's counts. The two steps are separate: readInt does no range check, so a
 * number meant as an index has to pass through its usable function afterwards. The three checks
 * share one helper and differ in upper bound, default and key.
 */
#include "progress/SavedKeys.h"

#include "platform/DebugLog.h"
#include "platform/SettingsStore.h"

namespace progress {

int readInt(const platform::SettingsStore& store, std::string_view key, int fallback) {
    return store.hasKey(key) ? store.readInt(key, fallback) : fallback;
}

std::string readString(const platform::SettingsStore& store, std::string_view key, std::string_view fallback) {
    return store.hasKey(key) ? store.readString(key, fallback) : std::string(fallback);
}

namespace {
// Both bounds are included: with a max of 3, 3 passes, while 0 and 4 give the fallback and log a
// warning on every call.
int usable(int value, int max, int fallback, std::string_view key, platform::DebugLog& log) {
    if (value >= 1 && value <= max) return value;
    log.warning("saved \"" + std::string(key) + "\" is " + std::to_string(value) + ", which this game does not have; using " +
                std::to_string(fallback));
    return fallback;
}
}  // namespace

int usableLevel(int level, platform::DebugLog& log) { return usable(level, kStoryLevels, defaults::level, key::level, log); }
int usableZone(int zone, platform::DebugLog& log) { return usable(zone, kZonesPerLevel, defaults::zone, key::zone, log); }
int usablePlayer(int player, platform::DebugLog& log) {
    return usable(player, kFighters, defaults::player, key::player, log);
}

}  // namespace progress
