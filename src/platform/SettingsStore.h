#pragma once
// The saved-settings store: a persistent map from key names to 32-bit ints or strings.
//
// Kept as one file, `settings.json`, in a folder. Every write reaches the disk before the call returns:
// the whole map is written to a temporary file in the same folder, flushed with fsync, renamed over the
// old file, and the folder is fsynced. The file carries a checksum of its content, so a damaged file is
// recognised even when it still parses. A damaged, truncated or unreadable file is moved aside to
// `settings.json.damaged-N` (the first free N), one warning goes to the debug log, and the store starts
// empty; it never throws.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class DebugLog;

class SettingsStore {
public:
    /// Opens the store kept in `folder` (created if missing). `log` must outlive the store.
    SettingsStore(std::filesystem::path folder, DebugLog& log);

    /// The per-user data folder of the game (SDL's preference path for "Sidekick"), or "./sidekick-data"
    /// when SDL cannot provide one.
    static std::filesystem::path defaultFolder();

    bool hasKey(std::string_view key) const;
    /// The stored int; `fallback` when the key is missing or holds a string.
    int getInt(std::string_view key, int fallback = 0) const;
    /// The stored string; `fallback` when the key is missing or holds an int.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    /// Writes and saves at once. A failed save keeps the value in memory and logs one warning.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    /// Called after every write with the key and the value as text: `12` for ints, `"Story"` (JSON-quoted)
    /// for strings.
    using WriteListener = std::function<void(std::string_view key, const std::string& valueText)>;
    void setWriteListener(WriteListener listener) { writeListener_ = std::move(listener); }

    const std::filesystem::path& filePath() const { return file_; }
    /// True when the file found at start-up was damaged and moved aside.
    bool recoveredFromDamage() const { return recovered_; }

private:
    using Value = std::variant<int, std::string>;
    void load();
    void save();
    void notify(std::string_view key, const Value& value);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    DebugLog& log_;
    std::map<std::string, Value, std::less<>> values_;
    WriteListener writeListener_;
    bool recovered_ = false;
    bool saveFailureReported_ = false;
};

}  // namespace platform
