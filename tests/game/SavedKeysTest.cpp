// Saved values the game cannot have written (behind a valid checksum: edited by hand or by another
// program) read as the key's default, with one warning, and the store keeps what it has.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "platform/services/DebugLog.h"
#include "platform/services/SettingsStore.h"
#include "progress/SavedKeys.h"

namespace {

// Stores raw values under the progress keys and checks what progress::readInt and
// progress::readString make of them. Two table tests work directly on a SettingsStore: each row
// gets a new log, a listener that collects or counts the warnings, and a new store over one
// temporary folder shared by the rows. Each row sets its own key before reading it, so the order
// of the rows does not matter. The last test sets the same kind of values through the game's
// command script and looks at the menu texts and the analytics instead.
struct Case {
    const char* key;
    int stored;
    int read;  // what the game reads: the value, or the key's default
};

// Each range's edges: the last value inside and the first outside.
const Case kCases[] = {
    // clang-format off
    {"coins", -5, 0},           {"coins", 0, 0},          {"coins", INT_MAX, INT_MAX},
    {"highScore", -1, 0},       {"score", -1, 0},         {"score", 7, 7},
    {"openLevels1", 99, 1},     {"openLevels1", 0, 0},    {"openLevels1", 10, 10},  {"openLevels1", 11, 1},
    {"openLevels2", -1, 0},     {"openLevels3", 11, 0},   {"openLevels3", 10, 10},
    {"defeats", -1, 0},         {"defeatsToGift", -1, 2}, {"defeatsToGift", 1, 2},  {"defeatsToGift", 9, 9},
    {"challenges", 99, 0},      {"challenges", 2, 2},     {"challenges", 3, 0},     {"fromLevel", 2, 0},
    {"player", 0, 1},           {"player", 3, 3},         {"player", 4, 1},         {"level", 4, 1},
    {"zone", 0, 1},             {"zone", 10, 10},         {"zone", 11, 1},
    // clang-format on
};

// The fallback handed to readInt, which has to agree with the read column of the out-of-range
// rows: defeatsToGift stored as 1 reads as 2. A key not named here gets 0, so a new key with
// another default needs a line of its own.
int defaultOf(const std::string& key) {
    if (key == "openLevels1" || key == "player" || key == "level" || key == "zone") return 1;
    if (key == "defeatsToGift") return 2;
    return 0;
}

TEST(SavedKeyRanges, AValueOutsideItsKeysRangeReadsAsTheDefaultWithOneWarning) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sidekick-ranges-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    for (const Case& c : kCases) {
        platform::DebugLog log;
        std::vector<std::string> warnings;
        // The line is only a view, so its text is copied into a string. The vector is declared
        // before the store and therefore outlives it, even if the store logs while it closes.
        log.setListener([&](std::string_view line) { warnings.emplace_back(line); });
        platform::SettingsStore store(folder, log);
        store.setInt(c.key, c.stored);
        const int fallback = defaultOf(c.key);
        EXPECT_EQ(progress::readInt(store, c.key, fallback), c.read) << c.key << " " << c.stored;
        // The same read again: the value must not change, and the warning count below covers both
        // reads, so a second warning would fail it.
        EXPECT_EQ(progress::readInt(store, c.key, fallback), c.read) << c.key << " " << c.stored;
        // A row that reads back what it stored is in range and must stay silent, as openLevels1 at
        // 10 does; at 11 it reads 1 and warns once.
        const std::size_t expectedWarnings = c.read == c.stored ? 0 : 1;
        // This has to be an assert, since warnings[0] is read below.
        ASSERT_EQ(warnings.size(), expectedWarnings) << c.key << " " << c.stored;
        if (expectedWarnings) {
            EXPECT_NE(
                warnings[0].find("saved \"" + std::string(c.key) + "\" is " + std::to_string(c.stored) + ", outside"),
                std::string::npos)
                << warnings[0];
        }
        EXPECT_EQ(store.getInt(c.key), c.stored) << "the store keeps what it has";
    }
    std::filesystem::remove_all(folder);
}

TEST(SavedKeyRanges, ModeIsStoryOrSurvive) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sidekick-mode-range-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The match is exact: "story" in lower case and the empty string fall back just as an unknown
    // word does.
    for (const auto& [stored, read] : std::vector<std::pair<std::string, std::string>>{
             {"Story", "Story"}, {"Survive", "Survive"}, {"Bogus", "Survive"}, {"story", "Survive"}, {"", "Survive"}}) {
        platform::DebugLog log;
        int warnings = 0;
        log.setListener([&](std::string_view) { ++warnings; });
        platform::SettingsStore store(folder, log);
        store.setString("mode", stored);
        EXPECT_EQ(progress::readString(store, "mode", "Survive"), read) << stored;
        EXPECT_EQ(progress::readString(store, "mode", "Survive"), read) << stored;
        // "Survive" is both a legal value and the fallback, so only the warning count tells a
        // stored "Survive" from a rejected word.
        EXPECT_EQ(warnings, stored == read ? 0 : 1) << stored;
    }
    std::filesystem::remove_all(folder);
}

class SavedKeyScreens : public GameHarness {};

// What a player sees of such values: no negative balance or best score, no zone the chooser does not hold.
TEST_F(SavedKeyScreens, TheMenusAndTheFightShowNoValueOutOfRange) {
    run("set coins -5\nset highScore -1\nset openLevels1 99\nframes 1");
    EXPECT_EQ(value("text coinsDisplay"), "0");
    EXPECT_EQ(value("text highScoreDisplay"), "HIGHSCORE: 0");
    // The screen shows 0 while the store still holds -5, so the correction happens on reading and
    // is not written back.
    EXPECT_EQ(value("store coins"), "-5");
    run("set mode \"Bogus\"\nset challenges 99\nscene Level100\nframes 2");
    const auto analytics = tracedDetails("analytics");
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "Survive"), analytics.end());
    EXPECT_EQ(std::find(analytics.begin(), analytics.end(), "Bogus"), analytics.end());
    EXPECT_EQ(value("text coinsDisplay"), "0");
}

}  // namespace
