/*
 * Works out which saved keys a won zone changes and returns them as a list, without touching a
 * store. The plain unlock comes from one function; the other puts that unlock first and adds where
 * to play next. Writing the pairs is left to the caller.
 */
#include "progress/UnlockRules.h"

#include "progress/SavedKeys.h"

namespace progress {

std::vector<KeyWrite> unlockWrites(int level, int zone, const OpenZones& open) {
    constexpr int kLastZone = kZonesPerLevel;
    std::vector<KeyWrite> writes;
    // With level1 at 4, winning zone 4 writes 5; with level1 at 7 it writes nothing, so a replay
    // cannot lower the count.
    if (level == 1 && zone < kLastZone && zone == open.level1) writes.push_back({key::openLevels1, zone + 1});
    if (level == 1 && zone == kLastZone && open.level2 == 0) writes.push_back({key::openLevels2, 1});
    if (level == 2 && zone < kLastZone && zone == open.level2) writes.push_back({key::openLevels2, zone + 1});
    if (level == 2 && zone == kLastZone && open.level3 == 0) writes.push_back({key::openLevels3, 1});
    if (level == 3 && zone < kLastZone && zone == open.level3) writes.push_back({key::openLevels3, zone + 1});
    return writes;
}

std::vector<KeyWrite> nextZoneWrites(int level, int zone, const OpenZones& open) {
    std::vector<KeyWrite> writes;
    if (level >= 1 && level <= kStoryLevels && zone < kZonesPerLevel) {
        writes = unlockWrites(level, zone, open);
        writes.push_back({key::zone, zone + 1});
    } else if ((level == 1 || level == 2) && zone == kZonesPerLevel) {
        writes = unlockWrites(level, zone, open);
        // Winning level 1 zone 10 with level 2 locked gives openLevels2 = 1, level = 2, zone = 1.
        writes.push_back({key::level, level + 1});
        writes.push_back({key::zone, 1});
    }
    return writes;
}

}  // namespace progress
