#pragma once
// The saved-settings store: a persistent map from key names to 32-bit ints or strings.
//
// Kept as one file, `settings.json` unless told otherwise, in a folder. Every write reaches the disk before the call
// returns: the whole map is written to a temporary file in the same folder and flushed with fsync; the file in place is
// renamed to `settings.json.previous` (the previous generation), the temporary file is renamed over `settings.json`,
// and the folder is fsynced after each rename. The file carries a checksum of its content, so a damaged file is
// recognised even when it still parses. A damaged, truncated or unreadable file is moved aside to
// `settings.json.damaged-N` (the first free N) and the store loads the previous generation instead, or starts empty
// when that is unusable too (and then keeps it aside as well, as `settings.json.previous.damaged-N`); one warning goes
// to the debug log either way. A missing file with a previous generation beside it (a save cut off between its two
// renames) loads that generation. A save that fails keeps the values in memory, warns once a run, and is made again,
// whole, at the next save and when the game closes; so is a file whose folder was removed while the game ran. The store
// never throws. Its file operations go through a FileSystem, so a test can see each one a save makes.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/services/FileSystem.h"

namespace platform {

struct AppIdentity;
class DebugLog;

class SettingsStore {
public:
    /// Opens the store kept in `folder` (created if missing) in the file `fileName`. `log` must outlive the
    /// store.
    SettingsStore(std::filesystem::path folder, DebugLog& log, std::string fileName = "settings.json",
                  FileSystem& files = FileSystem::system());

    /// The per-user data folder of the application (SDL's preference path for its organisation and name),
    /// or "./NAME-data" (the name in lower case) when SDL cannot provide one.
    static std::filesystem::path defaultFolder(const AppIdentity& app);

    bool hasKey(std::string_view key) const;
    /// The stored int; `fallback` when the key is missing or holds a string.
    int getInt(std::string_view key, int fallback = 0) const;
    /// The stored string; `fallback` when the key is missing or holds an int.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    /// As getInt and getString, for a reader that knows what the key holds: a value of the other type (a text
    /// where a number belongs) gives `fallback`, with one warning per key and run.
    int readInt(std::string_view key, int fallback) const;
    std::string readString(std::string_view key, std::string_view fallback) const;
    /// As readInt, for a key whose values lie in `least`..`most`: a number outside that range (behind a valid
    /// checksum, so put there by hand or by another program) also gives `fallback`, with one warning per key
    /// and run.
    int readInt(std::string_view key, int fallback, int least, int most) const;
    /// As readString, for a key that holds one of `choices`: any other text gives `fallback`, with one warning
    /// per key and run.
    std::string readString(std::string_view key, std::string_view fallback,
                           std::initializer_list<std::string_view> choices) const;
    /// Writes and saves at once. A failed save keeps the value in memory and logs one warning.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    /// Writes several ints and saves them in one save: after a crash the disk holds all of them or none.
    void setInts(std::initializer_list<std::pair<std::string_view, int>> values);

    /// Called after every write with the key and the value as text: `12` for ints, `"Story"` (JSON-quoted)
    /// for strings.
    using WriteListener = std::function<void(std::string_view key, const std::string& valueText)>;
    void setWriteListener(WriteListener listener) { writeListener_ = std::move(listener); }

    /// Called after every save that reached the disk, so a front end whose disk is itself a copy (the web
    /// page's folder, kept in IndexedDB) can push it on at once.
    void setSavedListener(std::function<void()> listener) { savedListener_ = std::move(listener); }

    /// For the way out of the game: writes the whole map again when a save failed since the last good one
    /// (a folder that was read-only, a full disk), or when the file is gone (its folder removed while the
    /// game ran; the folder is made again, with one warning).
    void saveBeforeClosing();

    const std::filesystem::path& filePath() const { return file_; }
    /// True when the file found at start-up was damaged and moved aside.
    bool recoveredFromDamage() const { return recovered_; }
    /// True when the values came from the previous generation (the current file was damaged or missing).
    bool loadedPreviousGeneration() const { return loadedPrevious_; }

private:
    using Value = std::variant<int, std::string>;
    void load();
    void save();
    /// Where a save writes before the rename: `settings.json.tmp`, or a spare name when that is taken by
    /// something other than a file.
    std::filesystem::path tempFile() const;
    void notify(std::string_view key, const Value& value);
    void warnWrongType(std::string_view key, std::string_view expected, std::string_view found) const;
    /// One warning per key and run about an unusable saved value.
    void warnUnusable(std::string_view key, const std::string& why) const;

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path previousFile_;
    DebugLog& log_;
    FileSystem& files_;
    std::map<std::string, Value, std::less<>> values_;
    WriteListener writeListener_;
    mutable std::set<std::string, std::less<>> unusableWarned_;
    std::function<void()> savedListener_;
    bool recovered_ = false;
    bool loadedPrevious_ = false;
    // The file in place is a good generation (loaded or written by this store), so a save may put it
    // aside as the previous one.
    bool currentIsGood_ = false;
    bool saveFailureReported_ = false;
    // A save failed and nothing has been written since: the disk is behind memory.
    bool unsaved_ = false;
    // The folder was there (made or found) at a save: one missing later was removed during the run.
    bool madeFolder_ = false;
    bool folderGoneReported_ = false;
};

}  // namespace platform
