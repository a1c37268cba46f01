#include "platform/services/SettingsStore.h"

#include "platform/services/AppIdentity.h"
#include "platform/services/DebugLog.h"
#include "platform/services/FileSystem.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

namespace {

using Json = nlohmann::json;

constexpr const char* kTempSuffix = ".tmp";
// The generation before the current one: a damaged current file then costs at most the last write.
constexpr const char* kPreviousSuffix = ".previous";
// Other temporary names, used when something that is not a file takes the first one.
constexpr int kSpareTempNames = 9;
constexpr const char* kDamagedSuffix = ".damaged-";
// Settings are a few dozen bytes; anything this large is not ours and is not worth loading.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
constexpr int kMaxDamagedCopies = 10000;

// The file is {"checksum":"<16 hex digits>","values":{...}}; the checksum is FNV-1a 64 over canonicalText()
// of the values, so any edit that changes a value, a key or the checksum itself is caught even when the
// file still parses.
constexpr const char* kChecksumField = "checksum";
constexpr const char* kValuesField = "values";

std::string canonicalText(const Json& json) {
    // nlohmann keeps object keys sorted, so equal maps always give the same text.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string checksumOf(const Json& values) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fnv1a64(canonicalText(values))));
    return text;
}

std::string errorText(int error) { return std::strerror(error); }

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

bool isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// `text` with every byte sequence that is not valid UTF-8 replaced by U+FFFD, so that what is kept in memory
// is exactly what the file can hold.
std::string validUtf8(std::string_view text) {
    if (isAscii(text)) return std::string(text);
    const std::string encoded = Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    const Json decoded = Json::parse(encoded, nullptr, false);
    return decoded.is_string() ? decoded.get<std::string>() : std::string();
}

struct ReadResult {
    bool present = false;
    std::string bytes;
    std::string problem;  // empty when `bytes` holds the whole file
};

ReadResult readWholeFile(const std::filesystem::path& file) {
    ReadResult result;
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        // No file (or no folder) yet: a fresh store, nothing is damaged.
        if (errno == ENOENT || errno == ENOTDIR) return result;
        result.present = true;
        result.problem = "cannot be examined: " + errorText(errno);
        return result;
    }
    result.present = true;
    if (S_ISDIR(info.st_mode)) {
        result.problem = "is a folder, not a file";
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.problem = "is not a regular file";
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
        result.problem = "is larger than 16 MiB";
        return result;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.problem = "cannot be opened: " + errorText(errno);
        return result;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            result.problem = "cannot be read: " + errorText(errno);
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(count));
        if (result.bytes.size() > kMaxFileBytes) {
            result.problem = "is larger than 16 MiB";
            break;
        }
    }
    ::close(fd);
    return result;
}

// Checks the layout and checksum; on success fills `values` and returns an empty string, otherwise returns
// what is wrong.
// The same map as the store keeps.
using StoredValues = std::map<std::string, std::variant<int, std::string>, std::less<>>;

std::string decode(const std::string& bytes, StoredValues& values) {
    if (bytes.empty()) return "is empty";
    const Json document = Json::parse(bytes, nullptr, false);
    if (document.is_discarded()) return "is not valid JSON (truncated or corrupted)";
    if (!document.is_object() || document.size() != 2 || !document.contains(kChecksumField) ||
        !document.contains(kValuesField))
        return "does not have the layout of a settings file";
    const Json& checksum = document[kChecksumField];
    const Json& stored = document[kValuesField];
    if (!checksum.is_string() || !stored.is_object()) return "does not have the layout of a settings file";
    if (checksum.get<std::string>() != checksumOf(stored)) return "fails its checksum";

    StoredValues loaded;
    for (const auto& [key, value] : stored.items()) {
        if (value.is_string()) {
            loaded.insert_or_assign(key, value.get<std::string>());
        } else if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return "holds a number out of range for \"" + key + "\"";
            loaded.insert_or_assign(key, static_cast<int>(number));
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
                return "holds a number out of range for \"" + key + "\"";
            loaded.insert_or_assign(key, static_cast<int>(number));
        } else {
            return "holds a value that is neither a whole number nor a text for \"" + key + "\"";
        }
    }
    values = std::move(loaded);
    return {};
}

// Reads and checks a settings file; on success fills `values` and returns an empty string. `present` tells
// whether there is anything at that path.
std::string readSettings(const std::filesystem::path& file, StoredValues& values, bool& present) {
    const ReadResult read = readWholeFile(file);
    present = read.present;
    if (!read.present) return "is missing";
    if (!read.problem.empty()) return read.problem;
    return decode(read.bytes, values);
}

struct MoveResult {
    bool moved = false;
    std::filesystem::path target;  // where it went, or the name that could not be used
    std::string problem;
};

// Renames `file` to `<file>.damaged-N` for the first N not in use; never replaces an existing entry.
MoveResult moveAside(FileSystem& files, const std::filesystem::path& file) {
    MoveResult result;
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        result.target = file;
        result.target += kDamagedSuffix + std::to_string(n);
        if (files.renameNoReplace(file, result.target) == 0) {
            result.moved = true;
            return result;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            result.problem = errorText(errno);
            return result;
        }
        // This file system cannot rename without replacing: look first, then rename.
        struct stat info {};
        if (::lstat(result.target.c_str(), &info) == 0) continue;
        if (errno != ENOENT) {
            result.problem = errorText(errno);
            return result;
        }
        if (files.rename(file, result.target) == 0) {
            result.moved = true;
            return result;
        }
        result.problem = errorText(errno);
        return result;
    }
    result.problem = "every name up to damaged-" + std::to_string(kMaxDamagedCopies) + " is taken";
    return result;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path folder, DebugLog& log, std::string fileName, FileSystem& files)
    : folder_(std::move(folder)), file_(folder_ / fileName), log_(log), files_(files) {
    previousFile_ = file_;
    previousFile_ += kPreviousSuffix;
    madeFolder_ = files_.createFolders(folder_) == 0;  // a folder that cannot be made shows up as a failed save
    try {
        load();
    } catch (const std::exception& error) {
        values_.clear();
        log_.warning("settings could not be loaded from " + quoted(file_) + " (" + error.what() +
                     "); started with empty settings");
    }
}

std::filesystem::path SettingsStore::defaultFolder(const AppIdentity& app) {
    if (char* preferences = SDL_GetPrefPath(app.organisation.c_str(), app.name.c_str())) {
        std::filesystem::path folder(preferences);
        SDL_free(preferences);
        if (!folder.empty()) {
            if (!folder.has_filename()) folder = folder.parent_path();  // SDL ends the path with a separator
            return folder;
        }
    }
    std::string fallback = app.name;
    std::transform(fallback.begin(), fallback.end(), fallback.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::filesystem::path(".") / (fallback + "-data");
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int SettingsStore::getInt(std::string_view key, int fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    if (const int* value = std::get_if<int>(&found->second)) return *value;
    return fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    if (found != values_.end())
        if (const std::string* value = std::get_if<std::string>(&found->second)) return *value;
    return std::string(fallback);
}

int SettingsStore::readInt(std::string_view key, int fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    if (const int* value = std::get_if<int>(&found->second)) return *value;
    warnWrongType(key, "a whole number", "a text");
    return fallback;
}

std::string SettingsStore::readString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::string(fallback);
    if (const std::string* value = std::get_if<std::string>(&found->second)) return *value;
    warnWrongType(key, "a text", "a whole number");
    return std::string(fallback);
}

int SettingsStore::readInt(std::string_view key, int fallback, int least, int most) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const int* value = std::get_if<int>(&found->second);
    if (!value) {
        warnWrongType(key, "a whole number", "a text");
        return fallback;
    }
    if (*value >= least && *value <= most) return *value;
    warnUnusable(key,
                 "is " + std::to_string(*value) + ", outside " + std::to_string(least) + " to " + std::to_string(most));
    return fallback;
}

std::string SettingsStore::readString(std::string_view key, std::string_view fallback,
                                      std::initializer_list<std::string_view> choices) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&found->second);
    if (!value) {
        warnWrongType(key, "a text", "a whole number");
        return std::string(fallback);
    }
    if (std::find(choices.begin(), choices.end(), *value) != choices.end()) return *value;
    std::string allowed;
    for (std::string_view choice : choices)
        allowed += (allowed.empty() ? "" : " or ") + Json(std::string(choice)).dump();
    warnUnusable(key, "is " + Json(*value).dump(-1, ' ', false, Json::error_handler_t::replace) + ", not " + allowed);
    return std::string(fallback);
}

void SettingsStore::warnWrongType(std::string_view key, std::string_view expected, std::string_view found) const {
    warnUnusable(key, "holds " + std::string(found) + " where " + std::string(expected) + " belongs");
}

void SettingsStore::warnUnusable(std::string_view key, const std::string& why) const {
    if (!unusableWarned_.insert(std::string(key)).second) return;
    log_.warning("saved \"" + std::string(key) + "\" " + why + "; using the default");
}

void SettingsStore::setInt(std::string_view key, int value) { setInts({{key, value}}); }

void SettingsStore::setInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    std::vector<std::map<std::string, Value, std::less<>>::iterator> written;
    for (const auto& [key, value] : values) {
        std::string name = validUtf8(key);
        if (name != key)
            log_.warning("settings key is not valid UTF-8; its invalid bytes were replaced by U+FFFD: " + name);
        written.push_back(values_.insert_or_assign(std::move(name), value).first);
    }
    save();
    for (const auto& entry : written) notify(entry->first, entry->second);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    std::string name = validUtf8(key);
    std::string text = validUtf8(value);
    if (name != key || text != value)
        log_.warning("settings key or text for \"" + name +
                     "\" is not valid UTF-8; its invalid bytes were replaced by U+FFFD");
    const auto entry = values_.insert_or_assign(std::move(name), std::move(text)).first;
    save();
    notify(entry->first, entry->second);
}

void SettingsStore::load() {
    bool present = false;
    std::string problem = readSettings(file_, values_, present);
    if (problem.empty()) {
        currentIsGood_ = true;
        return;
    }
    values_.clear();
    StoredValues previous;
    bool previousPresent = false;
    const std::string previousProblem = readSettings(previousFile_, previous, previousPresent);
    const bool previousGood = previousProblem.empty();
    if (previousGood) {
        values_ = std::move(previous);
        loadedPrevious_ = true;
    }

    // A damaged previous generation is kept aside too: the second save from now would put the current
    // file in its place.
    std::string previousOutcome;
    if (previousPresent && !previousGood) {
        const MoveResult move = moveAside(files_, previousFile_);
        previousOutcome = move.moved ? "; the previous generation " + quoted(previousFile_) + " " + previousProblem +
                                           " and was moved aside to " + quoted(move.target)
                                     : "; the previous generation " + quoted(previousFile_) + " " + previousProblem +
                                           " and could not be moved aside to " + quoted(move.target) + " (" +
                                           move.problem + ")";
        if (move.moved) files_.syncFolder(folder_);
    }

    if (!present) {
        // No file: a fresh store, or a save cut off between putting the last generation aside and putting the
        // new one in place.
        if (previousGood)
            log_.warning("settings file " + quoted(file_) + " is missing; loaded the previous generation " +
                         quoted(previousFile_));
        else if (previousPresent)
            log_.warning("settings file " + quoted(file_) + " is missing; started with empty settings" +
                         previousOutcome);
        return;
    }

    const std::string outcome = previousGood ? "loaded the previous generation " + quoted(previousFile_)
                                             : "started with empty settings" + previousOutcome;
    const MoveResult move = moveAside(files_, file_);
    if (move.moved) {
        recovered_ = true;
        files_.syncFolder(folder_);
        log_.warning("settings file " + quoted(file_) + " " + problem + "; moved it aside to " + quoted(move.target) +
                     " and " + outcome);
    } else {
        log_.warning("settings file " + quoted(file_) + " " + problem + " and could not be moved aside to " +
                     quoted(move.target) + " (" + move.problem + "); " + outcome +
                     ", and the damaged file will be replaced at the first settings write");
    }
}

std::filesystem::path SettingsStore::tempFile() const {
    // A folder or a link under the temporary name would make every save fail; write around it.
    std::filesystem::path candidate;
    for (int n = 0; n <= kSpareTempNames; ++n) {
        candidate = file_;
        candidate += kTempSuffix;
        if (n > 0) candidate += "-" + std::to_string(n);
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return candidate;
    }
    return candidate;  // every name taken: the save fails and says where
}

void SettingsStore::save() {
    Json values = Json::object();
    for (const auto& [key, value] : values_) {
        if (const int* number = std::get_if<int>(&value)) values[key] = *number;
        else values[key] = std::get<std::string>(value);
    }
    Json document = Json::object();
    document[kChecksumField] = checksumOf(values);
    document[kValuesField] = std::move(values);
    const std::string bytes = canonicalText(document) + "\n";

    std::string failure;
    struct stat folderInfo {};
    if (madeFolder_ && ::stat(folder_.c_str(), &folderInfo) != 0 && errno == ENOENT && !folderGoneReported_) {
        folderGoneReported_ = true;
        log_.warning("the settings folder " + quoted(folder_) + " was removed while the game ran; made it again for " +
                     quoted(file_));
    }
    if (files_.createFolders(folder_) == 0) madeFolder_ = true;
    const std::filesystem::path temp = tempFile();

    const int fd = files_.createFile(temp);
    if (fd < 0) {
        failure = "cannot create " + quoted(temp) + ": " + errorText(errno);
    } else {
        if (files_.writeAll(fd, bytes) != 0) failure = "cannot write " + quoted(temp) + ": " + errorText(errno);
        else if (files_.syncFile(fd) != 0) failure = "cannot flush " + quoted(temp) + ": " + errorText(errno);
        if (files_.closeFile(fd) != 0 && failure.empty())
            failure = "cannot close " + quoted(temp) + ": " + errorText(errno);
        // The good file in place becomes the previous generation (a damaged one is only replaced), and the
        // folder is synced so that it is there before the new file takes its place.
        if (failure.empty() && currentIsGood_) {
            if (files_.rename(file_, previousFile_) == 0) files_.syncFolder(folder_);
            else if (errno != ENOENT)
                failure = "cannot rename " + quoted(file_) + " to " + quoted(previousFile_) + ": " + errorText(errno);
        }
        if (failure.empty() && files_.rename(temp, file_) != 0)
            failure = "cannot rename " + quoted(temp) + " to " + quoted(file_) + ": " + errorText(errno);
        if (!failure.empty()) files_.remove(temp);
    }
    // Once the rename is done the new file is in place; syncing the folder only makes the rename itself
    // survive a power cut, so a folder that cannot be synced is not a failed save.
    if (failure.empty()) {
        files_.syncFolder(folder_);
        currentIsGood_ = true;
        unsaved_ = false;
        if (savedListener_) savedListener_();
        return;
    }
    // What is in memory is written whole at the next save, or when the store closes.
    unsaved_ = true;
    // A folder that comes and goes (a network share, a full disk) is reported once a run, not at every turn.
    if (saveFailureReported_) return;
    saveFailureReported_ = true;
    log_.warning("settings could not be saved to " + quoted(file_) + " (" + failure +
                 "); changed values are kept in memory and written at the next save or when the game closes");
}

void SettingsStore::saveBeforeClosing() {
    if (unsaved_) {
        save();
        return;
    }
    // A file (or its folder) removed while the game ran would take everything with it.
    struct stat info {};
    if (!currentIsGood_ || ::stat(file_.c_str(), &info) == 0 || errno != ENOENT) return;
    if (::stat(folder_.c_str(), &info) == 0 && !folderGoneReported_) {
        folderGoneReported_ = true;
        log_.warning("the settings file " + quoted(file_) + " was removed while the game ran; wrote it again");
    }
    save();
}

void SettingsStore::notify(std::string_view key, const Value& value) {
    if (!writeListener_) return;
    if (const int* number = std::get_if<int>(&value)) writeListener_(key, std::to_string(*number));
    else writeListener_(key, Json(std::get<std::string>(value)).dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace platform
