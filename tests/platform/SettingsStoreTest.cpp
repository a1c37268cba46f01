#include "platform/core/Engine.h"
#include "platform/services/AppIdentity.h"
#include "platform/services/DebugLog.h"
#include "platform/services/SettingsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::DebugLog;
using platform::SettingsStore;

namespace {

std::string readBytes(const fs::path& file) {
    // Binary mode keeps each byte as it is, which the comparisons of damaged files rely on. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // Replaces the whole content but does not create folders, and a failure is not reported. Where
    // that matters the test reads the file back.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The process id and a random number keep test runs that share the temporary folder out of
        // each other's files.
        folder_ = fs::temp_directory_path() /
                  ("sidekick-settings-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(folder_);
        log_.setListener([this](std::string_view line) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Other log lines are ignored.
            if (line.rfind("warning: ", 0) == 0) warnings_.emplace_back(line);
        });
    }
    void TearDown() override {
        std::error_code ignored;
        // Gives the owner full rights again before deleting, so that a test which took them away
        // can still be cleaned up. Errors are ignored because cleanup should not fail a test.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    fs::path settingsFile() const { return folder_ / "settings.json"; }

    fs::path folder_;
    DebugLog log_;
    std::vector<std::string> warnings_;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopeningTheStore) {
    // The ends of the int range and the values around zero, where a narrower type or a lost sign
    // would show.
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"minus one", -1}, {"lowest", INT_MIN}, {"highest", INT_MAX}};
    // Keys and values that need escaping in JSON or hold text outside ASCII. The last pair gives
    // its lengths, 10 and 3, because a plain literal would stop at the embedded nul.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"quotes \"and\" \\backslashes\\", "say \"hi\" \\ there"},
        {"lines\nand\ttabs", "first\nsecond\r\nthird\t"},
        {"unicode ü 日本", "Grüße — 東京 🥋"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
    };
    {
        SettingsStore store(folder_, log_);
        EXPECT_EQ(store.filePath(), settingsFile());
        for (const auto& [key, value] : ints) store.setInt(key, value);
        for (const auto& [key, value] : strings) store.setString(key, value);
        store.setInt("overwritten", 1);
        store.setInt("overwritten", 2);
    }
    // Every write went through the temporary file; none is left behind. The generation before the last
    // write is kept beside the file.
    EXPECT_EQ(entriesOf(folder_), (std::vector<std::string>{"settings.json", "settings.json.previous"}));

    SettingsStore reopened(folder_, log_);
    EXPECT_FALSE(reopened.recoveredFromDamage());
    // The fallback 12345 is none of the stored numbers, so a lost key cannot pass for a stored
    // one.
    for (const auto& [key, value] : ints) EXPECT_EQ(reopened.getInt(key, 12345), value) << key;
    for (const auto& [key, value] : strings) {
        EXPECT_TRUE(reopened.hasKey(key)) << key;
        EXPECT_EQ(reopened.getString(key, "fallback"), value) << key;
    }
    EXPECT_EQ(reopened.getInt("overwritten"), 2);
    // The message is evaluated only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

TEST_F(SettingsStoreTest, MissingKeysAndTypeMismatchesGiveTheFallback) {
    SettingsStore store(folder_, log_);
    store.setString("mode", "Story");
    store.setInt("coins", 40);

    EXPECT_FALSE(store.hasKey("level"));
    EXPECT_EQ(store.getInt("level", 1), 1);
    EXPECT_EQ(store.getString("level", "none"), "none");
    // The key exists but holds text. The get functions treat that like a missing key; the read
    // functions, tested further down, also report it.
    EXPECT_EQ(store.getInt("mode", 7), 7);
    EXPECT_EQ(store.getString("coins", "fb"), "fb");

    // A key may change type; the old type then reads as missing.
    store.setString("coins", "many");
    // Reopened so that the change of type is checked in the file and not just in memory.
    SettingsStore reopened(folder_, log_);
    EXPECT_EQ(reopened.getInt("coins", -5), -5);
    EXPECT_EQ(reopened.getString("coins"), "many");
}

TEST_F(SettingsStoreTest, WriteListenerSeesEachWriteAsText) {
    SettingsStore store(folder_, log_);
    std::vector<std::pair<std::string, std::string>> writes;
    // The listener receives the JSON form of the value: bare digits for a number, quotes and
    // escapes for a text. That makes the text \"12\" and the number 12 distinguishable.
    store.setWriteListener([&](std::string_view key, const std::string& text) { writes.emplace_back(key, text); });
    store.setInt("zone", 12);
    store.setInt("coins", INT_MIN);
    store.setString("mode", "Story");
    store.setString("odd", "a\"b\n");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"zone", "12"}, {"coins", "-2147483648"}, {"mode", "\"Story\""}, {"odd", "\"a\\\"b\\n\""}};
    EXPECT_EQ(writes, expected);
}

TEST_F(SettingsStoreTest, SeveralIntsAreSavedInOneWrite) {
    // A purchase: the fighter, the charge and the choice reach the disk together or not at all.
    SettingsStore store(folder_, log_);
    store.setInt("coins", 130);
    int saves = 0;
    std::vector<std::string> writes;
    store.setSavedListener([&] { ++saves; });
    store.setWriteListener(
        [&](std::string_view key, const std::string& text) { writes.push_back(std::string(key) + " " + text); });
    store.setInts({{"kickbox", 1}, {"coins", 30}, {"player", 3}});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(writes, (std::vector<std::string>{"kickbox 1", "coins 30", "player 3"}));
    // The generation put aside by that one save is the one from before it.
    fs::create_directories(folder_ / "before");
    fs::copy_file(folder_ / "settings.json.previous", folder_ / "before" / "settings.json");
    SettingsStore previous(folder_ / "before", log_);
    EXPECT_EQ(previous.getInt("coins"), 130);
    EXPECT_FALSE(previous.hasKey("kickbox"));
    EXPECT_FALSE(previous.hasKey("player"));
    SettingsStore reopened(folder_, log_);
    EXPECT_EQ(reopened.getInt("kickbox"), 1);
    EXPECT_EQ(reopened.getInt("coins"), 30);
    EXPECT_EQ(reopened.getInt("player"), 3);
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    std::string valid;
    {
        SettingsStore store(folder_, log_);
        store.setInt("coins", 1234);
        store.setString("mode", "Story");
        valid = readBytes(settingsFile());
    }
    ASSERT_NE(valid.find("1234"), std::string::npos);

    std::string changedDigit = valid;
    changedDigit.replace(changedDigit.find("1234"), 4, "1235");
    std::string wrongChecksum = valid;
    const std::size_t checksumAt = wrongChecksum.find("\"checksum\":\"") + 12;
    wrongChecksum[checksumAt] = wrongChecksum[checksumAt] == '0' ? '1' : '0';

    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // nothing: a folder stands where the file should be
    };
    const std::vector<Case> cases = {
        {"garbage", std::string("not settings at all \x01\xff", 22)},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"changed digit that still parses", changedDigit},
        {"wrong checksum", wrongChecksum},
        {"valid JSON without a checksum", std::string(R"({"values":{"coins":1234}})")},
        {"empty file", std::string()},
        {"folder in place of the file", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings_.clear();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        if (c.bytes) {
            writeBytes(settingsFile(), *c.bytes);
        } else {
            fs::create_directories(settingsFile());
            writeBytes(settingsFile() / "inside", "kept");
        }

        SettingsStore store(folder_, log_);
        EXPECT_TRUE(store.recoveredFromDamage());
        EXPECT_FALSE(store.hasKey("coins"));
        EXPECT_FALSE(store.hasKey("mode"));

        const fs::path aside = folder_ / "settings.json.damaged-1";
        if (c.bytes) EXPECT_EQ(readBytes(aside), *c.bytes);
        else EXPECT_EQ(readBytes(aside / "inside"), "kept");
        EXPECT_FALSE(fs::exists(settingsFile()));  // nothing is written until the first write

        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find(settingsFile().string()), std::string::npos) << warnings_[0];
        EXPECT_NE(warnings_[0].find(aside.string()), std::string::npos) << warnings_[0];

        // The store works normally after recovering.
        store.setInt("coins", 5);
        EXPECT_EQ(SettingsStore(folder_, log_).getInt("coins"), 5);
        EXPECT_EQ(warnings_.size(), 1u);
    }
}

// Damage to the current file costs at most the last write: the store loads the generation before it, keeps
// the damaged file aside and warns once. Only when both are unusable does it start from the defaults.
TEST_F(SettingsStoreTest, DamagedFileFallsBackToThePreviousGeneration) {
    std::string previous, current;
    {
        SettingsStore store(folder_, log_);
        store.setInt("coins", 1234);
        store.setString("mode", "Story");
        previous = readBytes(settingsFile());
        store.setInt("coins", 1240);  // the last write
        current = readBytes(settingsFile());
    }
    ASSERT_EQ(readBytes(folder_ / "settings.json.previous"), previous);

    // The checksum recomputed over `values`, as a tool that edits the file would leave it.
    const auto signedWith = [](const std::string& values) {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (unsigned char byte : values) hash = (hash ^ byte) * 0x100000001b3ull;
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return std::string(R"({"checksum":")") + text + R"(","values":)" + values + "}\n";
    };
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, current.size() / 2, current.size() - 2})
        cases.push_back({"truncated to " + std::to_string(cut) + " bytes", current.substr(0, cut)});
    for (std::size_t at : {std::size_t{0}, current.find("1240") + 3, current.find("Story"), current.size() - 3})
        for (int bit : {0, 5}) {
            std::string flipped = current;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            cases.push_back({"bit " + std::to_string(bit) + " of byte " + std::to_string(at) + " flipped", flipped});
        }
    for (const char* value : {"1.5", "true", "null", "[1]", R"({"a":1})", "12345678901"})
        cases.push_back({std::string("coins holds ") + value,
                         signedWith(std::string(R"({"coins":)") + value + R"(,"mode":"Story"})")});

    for (const bool previousUsable : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (previousUsable ? "" : ", previous generation damaged too"));
            warnings_.clear();
            fs::remove_all(folder_);
            fs::create_directories(folder_);
            writeBytes(settingsFile(), c.bytes);
            writeBytes(folder_ / "settings.json.previous", previousUsable ? previous : previous.substr(0, 20));

            SettingsStore store(folder_, log_);
            EXPECT_TRUE(store.recoveredFromDamage());
            EXPECT_EQ(store.loadedPreviousGeneration(), previousUsable);
            EXPECT_EQ(store.getInt("coins", -1), previousUsable ? 1234 : -1);
            EXPECT_EQ(store.getString("mode", "none"), previousUsable ? "Story" : "none");
            EXPECT_EQ(readBytes(folder_ / "settings.json.damaged-1"), c.bytes);
            ASSERT_EQ(warnings_.size(), 1u);
            EXPECT_NE(warnings_[0].find("settings.json.damaged-1"), std::string::npos) << warnings_[0];
            EXPECT_NE(warnings_[0].find(previousUsable ? "loaded the previous generation" : "started with empty"),
                      std::string::npos)
                << warnings_[0];

            // The next write keeps what was loaded as the previous generation.
            store.setInt("zone", 3);
            SettingsStore reopened(folder_, log_);
            EXPECT_EQ(reopened.getInt("zone"), 3);
            EXPECT_EQ(reopened.getInt("coins", -1), previousUsable ? 1234 : -1);
            EXPECT_EQ(warnings_.size(), 1u);
            // Both damaged generations are kept aside, whatever the saves that follow put in their places.
            if (!previousUsable) {
                EXPECT_NE(warnings_[0].find("settings.json.previous.damaged-1"), std::string::npos) << warnings_[0];
                reopened.setInt("zone", 4);
                reopened.setInt("zone", 5);
                EXPECT_EQ(readBytes(folder_ / "settings.json.previous.damaged-1"), previous.substr(0, 20));
                EXPECT_EQ(readBytes(folder_ / "settings.json.damaged-1"), c.bytes);
            }
        }
    }
}

// A save cut off after the file in place was put aside, before the new one took its place, leaves only
// the previous generation: it is loaded.
TEST_F(SettingsStoreTest, AMissingFileBesideItsPreviousGenerationLoadsThatGeneration) {
    {
        SettingsStore store(folder_, log_);
        // Two writes are needed: the first leaves no earlier file behind, the second puts the one
        // with 7 aside as the previous generation.
        store.setInt("coins", 7);
        store.setInt("coins", 8);
    }
    fs::remove(settingsFile());
    SettingsStore store(folder_, log_);
    EXPECT_TRUE(store.loadedPreviousGeneration());
    // A missing file is not counted as damage, as there is nothing to move aside. The user is
    // still warned once, because the value 8 is lost.
    EXPECT_FALSE(store.recoveredFromDamage());
    EXPECT_EQ(store.getInt("coins"), 7);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("is missing"), std::string::npos) << warnings_[0];
}

// Something other than a file under the temporary name does not make every save fail.
TEST_F(SettingsStoreTest, SavesWriteAroundAFolderUnderTheTemporaryName) {
    // The inner folder makes this one non-empty, so it can neither be opened as a file nor removed
    // by a simple delete.
    fs::create_directories(folder_ / "settings.json.tmp" / "inside");
    // A link to a target that does not exist. Writing through it would create the file elsewhere,
    // which the last check of this test rules out.
    fs::create_symlink(folder_ / "elsewhere", folder_ / "settings.json.tmp-1");
    {
        SettingsStore store(folder_, log_);
        store.setInt("coins", 3);
        store.setInt("coins", 4);
    }
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    EXPECT_EQ(SettingsStore(folder_, log_).getInt("coins"), 4);
    EXPECT_TRUE(fs::is_directory(folder_ / "settings.json.tmp" / "inside")) << "what is not ours is left alone";
    EXPECT_FALSE(fs::exists(folder_ / "elsewhere"));
}

// A reader that knows a key's type is told when the key holds the other one.
TEST_F(SettingsStoreTest, AValueOfTheWrongTypeIsReportedOnceAndReadsAsTheFallback) {
    SettingsStore store(folder_, log_);
    store.setString("coins", "12");
    store.setInt("mode", 1);
    EXPECT_EQ(store.readInt("coins", 0), 0);
    // The same mismatch read a second time returns the fallback again but adds no warning.
    EXPECT_EQ(store.readInt("coins", 0), 0);
    EXPECT_EQ(store.readString("mode", "Survive"), "Survive");
    // A key that is absent is normal, not a mismatch, so the total stays at two: one for coins and
    // one for mode.
    EXPECT_EQ(store.readInt("missing", 5), 5);
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_NE(warnings_[0].find("\"coins\" holds a text where a whole number belongs"), std::string::npos)
        << warnings_[0];
    EXPECT_NE(warnings_[1].find("\"mode\" holds a whole number where a text belongs"), std::string::npos)
        << warnings_[1];
}

TEST_F(SettingsStoreTest, EarlierDamagedCopiesAreNeverOverwritten) {
    writeBytes(settingsFile(), "first damage");
    // Constructing the store is enough to load the file and move it aside; the object is gone
    // again at the end of the statement. The main name is then free for the next damaged file.
    SettingsStore{folder_, log_};
    writeBytes(settingsFile(), "second damage");
    SettingsStore{folder_, log_};
    fs::create_directories(folder_ / "settings.json.damaged-3");  // taken by something else
    writeBytes(settingsFile(), "third damage");
    SettingsStore{folder_, log_};

    EXPECT_EQ(readBytes(folder_ / "settings.json.damaged-1"), "first damage");
    EXPECT_EQ(readBytes(folder_ / "settings.json.damaged-2"), "second damage");
    EXPECT_TRUE(fs::is_directory(folder_ / "settings.json.damaged-3"));
    // Numbers 1 and 2 hold earlier copies and 3 is a folder, so the third copy takes the first
    // free number, 4.
    EXPECT_EQ(readBytes(folder_ / "settings.json.damaged-4"), "third damage");
    EXPECT_EQ(warnings_.size(), 3u);
}

TEST_F(SettingsStoreTest, DamagedFileThatCannotBeMovedIsKeptUntilTheFirstWrite) {
    // A folder path so long that "settings.json" still fits in PATH_MAX but "settings.json.damaged-1" does
    // not: the move fails for every user, root included.
    fs::path deep = folder_;
    while (deep.string().size() + 221 < 4075) deep /= std::string(200, 'd');
    // Fills the path to exactly 4075 characters. The loop stops at 3854 or more, so this last name
    // has at most 220 characters and stays below the usual limit of 255 for one name. It has at
    // least 20, so the subtraction cannot wrap.
    deep /= std::string(4075 - deep.string().size() - 1, 'e');
    ASSERT_EQ(deep.string().size(), 4075u);
    fs::create_directories(deep);
    // 4075 + 1 + 13 = 4089 characters, which fits in Linux's 4096 including the nul. The damaged
    // name is 10 longer, 4099, and does not.
    const fs::path file = deep / "settings.json";
    writeBytes(file, "{broken");
    // Confirms that the long path really works for the plain name; otherwise the test would pass
    // for the wrong reason.
    ASSERT_EQ(readBytes(file), "{broken");

    SettingsStore store(deep, log_);
    // Nothing was put aside, so the store does not claim a recovery. It starts empty and leaves
    // the broken file in place.
    EXPECT_FALSE(store.recoveredFromDamage());
    EXPECT_FALSE(store.hasKey("coins"));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("replaced at the first settings write"), std::string::npos) << warnings_[0];
    EXPECT_EQ(readBytes(file), "{broken");

    // The first write replaces the broken file. This was announced when the store was opened, so
    // no second warning follows.
    store.setInt("coins", 9);
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(SettingsStore(deep, log_).getInt("coins"), 9);
}

TEST_F(SettingsStoreTest, UnwritableFolderKeepsValuesInMemoryAndWarnsOnce) {
    // A regular file where the folder's parent should be: no user can create the folder.
    writeBytes(folder_ / "blocker", "");
    // The path leads through a regular file, so creating the folder fails with any user rights,
    // unlike a folder that is merely write-protected, where root could still write.
    const fs::path unwritable = folder_ / "blocker" / "data";

    SettingsStore store(unwritable, log_);
    // Opening alone is no reason to warn; a folder that does not exist yet looks like a first
    // start.
    EXPECT_TRUE(warnings_.empty());
    store.setInt("coins", 30);
    store.setString("mode", "Survive");
    store.setInt("coins", 31);
    EXPECT_EQ(store.getInt("coins"), 31);
    EXPECT_EQ(store.getString("mode"), "Survive");
    // Three writes failed, but only the first is reported. The values stay readable from memory
    // for as long as this store lives.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(store.filePath().string()), std::string::npos) << warnings_[0];
}

// A folder that comes and goes (blocked here by a file where it should be, since tests may run as root): one
// warning a run however often it flaps, and what was set while it was away is written at the next save, or
// when the store closes if no save follows.
TEST_F(SettingsStoreTest, AFailedSaveIsMadeAgainAtTheNextSaveOrOnClosing) {
    const fs::path parent = folder_ / "parent";
    const fs::path data = parent / "data";
    SettingsStore store(data, log_);
    store.setInt("coins", 1);
    for (int flap = 0; flap < 5; ++flap) {
        fs::remove_all(parent);
        writeBytes(parent, "");  // the folder cannot be there now
        store.setInt("coins", 10 + flap);
        fs::remove(parent);
        store.setInt("score", flap);  // the folder can be made again: this save writes both
        EXPECT_EQ(SettingsStore(data, log_).getInt("coins"), 10 + flap) << flap;
    }
    EXPECT_EQ(std::count_if(warnings_.begin(), warnings_.end(),
                            [](const std::string& w) { return w.find("could not be saved") != std::string::npos; }),
              1);
    // Set while blocked, and no save after it: closing writes it.
    fs::remove_all(parent);
    writeBytes(parent, "");
    store.setInt("coins", 99);
    fs::remove(parent);
    store.saveBeforeClosing();
    EXPECT_EQ(SettingsStore(data, log_).getInt("coins"), 99);
}

// The folder removed during the run (by the player, a cleaner): closing writes the whole map back, with one
// warning; a store that never had a file writes nothing.
TEST_F(SettingsStoreTest, ClosingWritesBackAStoreWhoseFolderWasRemoved) {
    const fs::path data = folder_ / "data";
    {
        SettingsStore store(data, log_);
        store.setInt("coins", 40);
        store.setString("mode", "Story");
        fs::remove_all(data);
        store.saveBeforeClosing();
        store.saveBeforeClosing();
    }
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("was removed while the game ran"), std::string::npos) << warnings_[0];
    SettingsStore reopened(data, log_);
    EXPECT_EQ(reopened.getInt("coins"), 40);
    EXPECT_EQ(reopened.getString("mode"), "Story");
    // Only the file removed: written back too.
    fs::remove(data / "settings.json");
    fs::remove(data / "settings.json.previous");
    reopened.saveBeforeClosing();
    EXPECT_EQ(SettingsStore(data, log_).getInt("coins"), 40);
    // Nothing ever written: nothing to bring back.
    fs::remove_all(data);
    SettingsStore(data, log_).saveBeforeClosing();
    EXPECT_FALSE(fs::exists(data / "settings.json"));
    // The engine's way out does it for both of its stores.
    const fs::path engineData = folder_ / "engine";
    {
        platform::Engine engine(platform::EngineConfig{.dataFolder = engineData, .silent = true});
        engine.store().setInt("coins", 8);
        engine.options().setInt("gore", 0);
        fs::remove_all(engineData);
    }
    EXPECT_EQ(SettingsStore(engineData, log_).getInt("coins"), 8);
    EXPECT_EQ(SettingsStore(engineData, log_, "options.json").getInt("gore", 1), 0);
}

TEST_F(SettingsStoreTest, TextThatIsNotUtf8IsRepairedNotFatal) {
    {
        SettingsStore store(folder_, log_);
        // Neither byte can occur in UTF-8. Each is replaced by U+FFFD, which is the bytes ef bf
        // bd, so two bad bytes give two replacement characters.
        store.setString("name", "bad \xff\xfe byte");
        // The byte c3 opens a two-byte sequence that never continues. Keys are repaired as well,
        // so after reopening the value is found under the repaired key.
        store.setInt("key \xc3", 4);
        EXPECT_EQ(store.getString("name"), "bad \xef\xbf\xbd\xef\xbf\xbd byte");
        // One warning for the repaired value and one for the repaired key.
        EXPECT_EQ(warnings_.size(), 2u);
    }
    SettingsStore reopened(folder_, log_);
    EXPECT_FALSE(reopened.recoveredFromDamage());
    EXPECT_EQ(reopened.getString("name"), "bad \xef\xbf\xbd\xef\xbf\xbd byte");
    EXPECT_EQ(reopened.getInt("key \xef\xbf\xbd"), 4);
}

TEST_F(SettingsStoreTest, DefaultFolderIsTheUsersDataFolderOrALocalFallback) {
    const auto restore = [](const char* name, const char* old) {
        if (old) setenv(name, old, 1);
        else unsetenv(name);
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;

    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    const platform::AppIdentity app{.name = "Sidekick", .organisation = "Sidekick"};
    const fs::path preferred = SettingsStore::defaultFolder(app);
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    const fs::path fallback = SettingsStore::defaultFolder(app);
    restore("XDG_DATA_HOME", savedXdg ? savedXdg->c_str() : nullptr);
    restore("HOME", savedHome ? savedHome->c_str() : nullptr);

    EXPECT_EQ(preferred, folder_ / "Sidekick" / "Sidekick");
    EXPECT_TRUE(fs::is_directory(preferred));
    EXPECT_EQ(fallback, fs::path("./sidekick-data"));
}

}  // namespace
