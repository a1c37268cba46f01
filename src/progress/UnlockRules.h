#pragma once
// The unlock rules of the level-end menus' ways out, as pure functions of the won zone and the open-zone
// counts read when the fight scene was created (a replayed older zone opens nothing; winning the last
// zone of a level opens the next level only while it is still locked).

#include <string_view>
#include <vector>

namespace progress {

/// Open zones of the three story levels as read at creation: the highest open zone, 1 to 10, or 0 while
/// the level is locked.
struct OpenZones {
    int level1 = 0;
    int level2 = 0;
    int level3 = 0;
};

/// One int to write to the saved-settings store.
struct KeyWrite {
    std::string_view key;
    int value = 0;
    bool operator==(const KeyWrite&) const = default;
};

/// What winning story zone `zone` of level `level` unlocks, when the player leaves for the main menu:
/// five independent tests, in order; at most one of them holds.
std::vector<KeyWrite> unlockWrites(int level, int zone, const OpenZones& open);

/// What going on to the next zone writes: the unlock above, then where the next fight is played ("zone",
/// and "level" after a level's last zone). Level 3 zone 10, the last of the story, writes nothing.
std::vector<KeyWrite> nextZoneWrites(int level, int zone, const OpenZones& open);

}  // namespace progress
