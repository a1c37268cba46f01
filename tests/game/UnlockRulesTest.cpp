#include "progress/UnlockRules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace progress {
// Failure messages show "openLevels3=1".
void PrintTo(const KeyWrite& write, std::ostream* out) { *out << write.key << "=" << write.value; }
}  // namespace progress

using progress::KeyWrite;
using progress::OpenZones;
using Writes = std::vector<KeyWrite>;

namespace {

struct Row {
    const char* name;
    int level, zone;
    OpenZones open;
    Writes unlock;  // leaving for the main menu after the win
    Writes next;    // going on to the next zone
};

// Every row of both rules, each with the open counts that make its test hold and those that do not.
const Row kRows[] = {
    // clang-format off
    // Level 1, zones 1-9: the newest open zone opens the next one; a replayed older zone opens nothing.
    {"level 1 newest zone", 1, 1, {1, 0, 0}, {{"openLevels1", 2}}, {{"openLevels1", 2}, {"zone", 2}}},
    {"level 1 zone 9 newest", 1, 9, {9, 0, 0}, {{"openLevels1", 10}}, {{"openLevels1", 10}, {"zone", 10}}},
    {"level 1 replayed older zone", 1, 3, {7, 0, 0}, {}, {{"zone", 4}}},
    {"level 1 replayed, level 1 complete", 1, 9, {10, 4, 0}, {}, {{"zone", 10}}},
    // Level 1 zone 10 opens level 2 only while it is locked.
    {"level 1 zone 10, level 2 locked", 1, 10, {10, 0, 0}, {{"openLevels2", 1}},
     {{"openLevels2", 1}, {"level", 2}, {"zone", 1}}},
    {"level 1 zone 10, level 2 already open", 1, 10, {10, 6, 0}, {}, {{"level", 2}, {"zone", 1}}},
    // Level 2, zones 1-9.
    {"level 2 newest zone", 2, 5, {10, 5, 0}, {{"openLevels2", 6}}, {{"openLevels2", 6}, {"zone", 6}}},
    {"level 2 replayed older zone", 2, 2, {10, 8, 3}, {}, {{"zone", 3}}},
    {"level 2 zone matching level 1's count only", 2, 4, {4, 9, 0}, {}, {{"zone", 5}}},
    // Level 2 zone 10 opens level 3 only while it is locked: level 3's progress is never reset.
    {"level 2 zone 10, level 3 locked", 2, 10, {10, 10, 0}, {{"openLevels3", 1}},
     {{"openLevels3", 1}, {"level", 3}, {"zone", 1}}},
    {"level 2 zone 10 won with level 3 already open", 2, 10, {10, 10, 5}, {}, {{"level", 3}, {"zone", 1}}},
    {"level 2 zone 10 won with level 3 complete", 2, 10, {10, 10, 10}, {}, {{"level", 3}, {"zone", 1}}},
    // Level 3, zones 1-9.
    {"level 3 newest zone", 3, 1, {10, 10, 1}, {{"openLevels3", 2}}, {{"openLevels3", 2}, {"zone", 2}}},
    {"level 3 zone 9 newest", 3, 9, {10, 10, 9}, {{"openLevels3", 10}}, {{"openLevels3", 10}, {"zone", 10}}},
    {"level 3 replayed older zone", 3, 4, {10, 10, 8}, {}, {{"zone", 5}}},
    // The story's last zone writes nothing: there is no level 4.
    {"level 3 zone 10", 3, 10, {10, 10, 10}, {}, {}},
    {"level 3 zone 10, counts short", 3, 10, {10, 10, 0}, {}, {}},
    // clang-format on
};

}  // namespace

TEST(UnlockRulesTest, EveryRowOfBothRules) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const Writes unlock = progress::unlockWrites(row.level, row.zone, row.open);
        EXPECT_EQ(unlock, row.unlock) << "back to the menu";
        const Writes next = progress::nextZoneWrites(row.level, row.zone, row.open);
        EXPECT_EQ(next, row.next) << "the next zone";
    }
}
