// Power loss: what a power cut can leave of the store's folder, and what the game then loads.
//
// Real saves of the settings and the options (both stores in one folder, their writes interleaved) run
// through a file system that records every operation. A model of a disk then replays each prefix of those
// operations and lists every state a power cut there can leave: data written to a file but not flushed
// (fsync) is kept, lost or torn (half written), and the entries of the folder created, renamed or removed
// since its last flush are each kept or lost. Each state is written to a real folder and the stores are
// opened on it as the game opens them. Every state must load the last write that had returned or the one
// being made, never anything older and never the defaults while a good generation could have been kept.
//
// The same check run on saves that skip the flush of the file before its rename, or the flushes of the
// folder, must find states that lose a write: the test sees what those flushes are for.

#include "platform/services/DebugLog.h"
#include "platform/services/FileSystem.h"
#include "platform/services/SettingsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using platform::DebugLog;
using platform::FileSystem;
using platform::SettingsStore;

namespace {

enum class OpKind { Create, Write, SyncFile, Rename, Remove, SyncFolder };

struct Op {
    OpKind kind;
    std::string name;   // a file name in the store's folder
    std::string to;     // Rename: the new name
    std::string bytes;  // Write
};

// Passes every call on to the system and records what changes the folder. A save that "forgets" a flush is
// one whose flush is passed on but not recorded: the model then treats that data or those entries as
// unflushed.
class RecordingFileSystem final : public FileSystem {
public:
    bool recordFileSyncs = true;
    bool recordFolderSyncs = true;
    std::vector<Op> ops;

    int createFile(const fs::path& file) override {
        const int fd = FileSystem::system().createFile(file);
        if (fd >= 0) {
            open_[fd] = file.filename().string();
            ops.push_back({OpKind::Create, open_[fd], {}, {}});
        }
        return fd;
    }
    int writeAll(int fd, std::string_view bytes) override {
        const int result = FileSystem::system().writeAll(fd, bytes);
        if (result == 0) ops.push_back({OpKind::Write, open_[fd], {}, std::string(bytes)});
        return result;
    }
    int syncFile(int fd) override {
        const int result = FileSystem::system().syncFile(fd);
        if (result == 0 && recordFileSyncs) ops.push_back({OpKind::SyncFile, open_[fd], {}, {}});
        return result;
    }
    int closeFile(int fd) override {
        open_.erase(fd);
        return FileSystem::system().closeFile(fd);
    }
    int rename(const fs::path& from, const fs::path& to) override {
        const int result = FileSystem::system().rename(from, to);
        if (result == 0) ops.push_back({OpKind::Rename, from.filename().string(), to.filename().string(), {}});
        return result;
    }
    int renameNoReplace(const fs::path& from, const fs::path& to) override {
        const int result = FileSystem::system().renameNoReplace(from, to);
        if (result == 0) ops.push_back({OpKind::Rename, from.filename().string(), to.filename().string(), {}});
        return result;
    }
    int remove(const fs::path& file) override {
        const int result = FileSystem::system().remove(file);
        if (result == 0) ops.push_back({OpKind::Remove, file.filename().string(), {}, {}});
        return result;
    }
    int syncFolder(const fs::path& folder) override {
        const int result = FileSystem::system().syncFolder(folder);
        if (result == 0 && recordFolderSyncs) ops.push_back({OpKind::SyncFolder, {}, {}, {}});
        return result;
    }
    int createFolders(const fs::path& folder) override { return FileSystem::system().createFolders(folder); }

private:
    std::map<int, std::string> open_;
};

// The disk as a power cut sees it: each file's flushed and written data, the folder's flushed entries and
// the changes to them made since.
class DiskModel {
public:
    struct Inode {
        std::string durable;
        std::string written;
    };
    struct EntryChange {
        OpKind kind;  // Create (a new entry), Rename or Remove
        std::string name, to;
        int inode = -1;
    };

    /// A file that was on the disk, flushed, before the recorded operations.
    void seed(const std::string& name, const std::string& bytes) {
        inodes_.push_back({bytes, bytes});
        entries_[name] = durableEntries_[name] = static_cast<int>(inodes_.size()) - 1;
    }

    void apply(const Op& op) {
        switch (op.kind) {
            case OpKind::Create:
                if (const auto found = entries_.find(op.name); found != entries_.end()) {
                    inodes_[found->second].written.clear();  // O_TRUNC of a file that is there
                    open_[op.name] = found->second;
                } else {
                    inodes_.push_back({});
                    const int inode = static_cast<int>(inodes_.size()) - 1;
                    entries_[op.name] = inode;
                    open_[op.name] = inode;
                    changes_.push_back({OpKind::Create, op.name, {}, inode});
                }
                break;
            case OpKind::Write:
                inodes_[open_.at(op.name)].written += op.bytes;
                break;
            case OpKind::SyncFile:
                inodes_[open_.at(op.name)].durable = inodes_[open_.at(op.name)].written;
                break;
            case OpKind::Rename: {
                const int inode = entries_.at(op.name);
                entries_.erase(op.name);
                entries_[op.to] = inode;
                changes_.push_back({OpKind::Rename, op.name, op.to, inode});
                break;
            }
            case OpKind::Remove:
                entries_.erase(op.name);
                changes_.push_back({OpKind::Remove, op.name, {}, -1});
                break;
            case OpKind::SyncFolder:
                durableEntries_ = entries_;
                changes_.clear();
                break;
        }
    }

    /// Every folder a power cut now can leave: name -> bytes. Each unflushed change to the folder is kept or
    /// lost on its own; past a dozen of them (saves that never flush the folder) only those that keep the
    /// changes up to some point, as a file system that journals them in order would.
    void forEachCrashState(const std::function<void(const std::map<std::string, std::string>&)>& visit) const {
        const std::size_t changeCount = changes_.size();
        const bool everySubset = changeCount <= 12;
        const std::uint64_t variants = everySubset ? (std::uint64_t{1} << changeCount) : changeCount + 1;
        for (std::uint64_t variant = 0; variant < variants; ++variant) {
            const std::uint64_t kept = everySubset ? variant : (std::uint64_t{1} << variant) - 1;
            std::map<std::string, int> entries = durableEntries_;
            for (std::size_t i = 0; i < changeCount; ++i) {
                if (!(kept & (std::uint64_t{1} << i))) continue;
                const EntryChange& change = changes_[i];
                if (change.kind == OpKind::Create) {
                    entries[change.name] = change.inode;
                } else if (change.kind == OpKind::Rename) {
                    // A rename whose source did not survive has nothing to move.
                    const auto from = entries.find(change.name);
                    if (from == entries.end()) continue;
                    const int inode = from->second;
                    entries.erase(from);
                    entries[change.to] = inode;
                } else {
                    entries.erase(change.name);
                }
            }
            // The files whose data was not all flushed: kept, lost (what was flushed), or torn.
            std::vector<int> unflushed;
            for (const auto& [name, inode] : entries)
                if (inodes_[inode].durable != inodes_[inode].written &&
                    std::find(unflushed.begin(), unflushed.end(), inode) == unflushed.end())
                    unflushed.push_back(inode);
            std::size_t choices = 1;
            for (std::size_t i = 0; i < unflushed.size(); ++i) choices *= 3;
            for (std::size_t choice = 0; choice < choices; ++choice) {
                std::map<int, std::string> data;
                std::size_t rest = choice;
                for (int inode : unflushed) {
                    const Inode& file = inodes_[inode];
                    const std::size_t pick = rest % 3;
                    rest /= 3;
                    data[inode] = pick == 0 ? file.written
                                  : pick == 1
                                      ? file.durable
                                      : file.written.substr(0, std::max<std::size_t>(1, file.written.size() / 2));
                }
                std::map<std::string, std::string> folder;
                for (const auto& [name, inode] : entries)
                    folder[name] = data.count(inode) ? data.at(inode) : inodes_[inode].durable;
                visit(folder);
            }
        }
    }

private:
    std::vector<Inode> inodes_;
    std::map<std::string, int> entries_, durableEntries_;
    std::vector<EntryChange> changes_;
    std::map<std::string, int> open_;
};

using Values = std::map<std::string, std::variant<int, std::string>>;

// One store's writes as they returned: the values after each, and where in the recorded operations each
// began and ended.
struct Write {
    std::size_t firstOp, endOp;
    Values after;
};

struct StoreHistory {
    std::string fileName;
    std::vector<Write> writes;
    std::set<std::string> keys;
};

struct Outcome {
    std::size_t states = 0;
    std::size_t loadedPrevious = 0;  // states in which a store came back through its previous generation
    std::size_t lost = 0;            // states that loaded something other than the last write or the one under way
    std::string firstLoss;
};

Values loadedValues(const SettingsStore& store, const std::set<std::string>& keys) {
    Values values;
    for (const std::string& key : keys) {
        if (!store.hasKey(key)) continue;
        const std::string text = store.getString(key, "\x01");
        if (text != "\x01") values[key] = text;
        else values[key] = store.getInt(key);
    }
    return values;
}

std::string describe(const Values& values) {
    std::string text = "{";
    for (const auto& [key, value] : values)
        text +=
            key + "=" +
            (std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value)) : std::get<std::string>(value)) +
            " ";
    return text + "}";
}

class PowerLossTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        root_ = fs::temp_directory_path() /
                ("sidekick-power-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Files on the disk before the recorded saves: name -> bytes.
    std::map<std::string, std::string> seeded_;

    // Real saves of both stores through `recorder`: a player's first fights, a purchase, options changed,
    // over a few sessions. With `damagedAtStart`, the settings file is damaged when the game starts (its
    // previous generation is good), so opening the store moves it aside first.
    std::vector<StoreHistory> recordSaves(RecordingFileSystem& recorder, bool damagedAtStart = false) {
        const fs::path folder = root_ / "recorded";
        fs::remove_all(folder);
        fs::create_directories(folder);
        seeded_.clear();
        DebugLog log;
        log.setListener([](std::string_view) {});
        Values initial;
        if (damagedAtStart) {
            {
                SettingsStore seed(root_ / "seed", log);
                seed.setInt("coins", 7);
            }
            std::ifstream in(root_ / "seed" / "settings.json", std::ios::binary);
            seeded_["settings.json.previous"] = std::string(std::istreambuf_iterator<char>(in), {});
            seeded_["settings.json"] = "{\"checksum\":\"0\",";
            for (const auto& [name, bytes] : seeded_) std::ofstream(folder / name, std::ios::binary) << bytes;
            initial["coins"] = 7;
        }
        std::vector<StoreHistory> histories{{"settings.json", {{0, 0, initial}}, {"coins"}},
                                            {"options.json", {{0, 0, {}}}, {}}};
        for (int session = 0; session < 3; ++session) {
            const std::size_t opening = recorder.ops.size();
            SettingsStore settings(folder, log, "settings.json", recorder);
            SettingsStore options(folder, log, "options.json", recorder);
            // Opening changes no value: the values before and after it are the same.
            if (recorder.ops.size() != opening)
                histories[0].writes.push_back({opening, recorder.ops.size(), histories[0].writes.back().after});
            const auto write = [&](std::size_t which, const std::function<void(SettingsStore&, Values&)>& change) {
                StoreHistory& history = histories[which];
                Values values = history.writes.back().after;
                const std::size_t first = recorder.ops.size();
                change(which == 0 ? settings : options, values);
                for (const auto& [key, value] : values) history.keys.insert(key);
                history.writes.push_back({first, recorder.ops.size(), values});
            };
            const auto setInt = [&](std::size_t which, const std::string& key, int value) {
                write(which, [&](SettingsStore& store, Values& values) {
                    store.setInt(key, value);
                    values[key] = value;
                });
            };
            setInt(0, "player", 1);
            write(0, [](SettingsStore& store, Values& values) {
                store.setString("mode", "Story");
                values["mode"] = std::string("Story");
            });
            setInt(1, "musicVolume", 50 + session);
            setInt(0, "coins", 3 + session);
            setInt(0, "openLevels1", 2 + session);
            setInt(1, "gore", session % 2);
            setInt(0, "zone", 2 + session);
            write(0, [session](SettingsStore& store, Values& values) {
                store.setInts({{"kungfu", 1}, {"coins", session}, {"player", 2}});
                values["kungfu"] = 1;
                values["coins"] = session;
                values["player"] = 2;
            });
            setInt(1, "musicVolume", 60 + session);
            setInt(0, "coins", 6 + session);
        }
        return histories;
    }

    // Opens both stores on every crash state of every prefix of `ops`.
    // With `untilFirstLoss`, stops at the first state that loses a write.
    Outcome tryEveryCrashState(const std::vector<Op>& ops, const std::vector<StoreHistory>& histories,
                               bool untilFirstLoss = false) {
        Outcome outcome;
        DiskModel disk;
        for (const auto& [name, bytes] : seeded_) disk.seed(name, bytes);
        const fs::path folder = root_ / "after-power-cut";
        for (std::size_t prefix = 0; prefix <= ops.size() && !(untilFirstLoss && outcome.lost > 0); ++prefix) {
            if (prefix > 0) disk.apply(ops[prefix - 1]);
            disk.forEachCrashState([&](const std::map<std::string, std::string>& files) {
                if (untilFirstLoss && outcome.lost > 0) return;
                ++outcome.states;
                fs::remove_all(folder);
                fs::create_directories(folder);
                for (const auto& [name, bytes] : files) std::ofstream(folder / name, std::ios::binary) << bytes;
                for (const StoreHistory& history : histories) {
                    DebugLog log;
                    log.setListener([](std::string_view) {});
                    const SettingsStore store(folder, log, history.fileName);
                    if (store.loadedPreviousGeneration()) ++outcome.loadedPrevious;
                    const Values loaded = loadedValues(store, history.keys);
                    // The last write that had returned, and the one under way when the power went.
                    std::vector<const Values*> allowed;
                    for (std::size_t i = 0; i < history.writes.size(); ++i) {
                        const Write& w = history.writes[i];
                        if (w.endOp <= prefix &&
                            (i + 1 == history.writes.size() || history.writes[i + 1].endOp > prefix))
                            allowed.push_back(&w.after);
                        if (w.firstOp < prefix && prefix < w.endOp) allowed.push_back(&w.after);
                    }
                    bool good = false;
                    for (const Values* values : allowed) good = good || *values == loaded;
                    if (good) continue;
                    if (++outcome.lost == 1)
                        outcome.firstLoss = history.fileName + " after " + std::to_string(prefix) + " of " +
                                            std::to_string(ops.size()) + " operations loaded " + describe(loaded) +
                                            ", expected " + describe(*allowed.front());
                }
            });
        }
        return outcome;
    }

    fs::path root_;
};

TEST_F(PowerLossTest, EveryStateAPowerCutCanLeaveLoadsTheLastWriteOrTheOneUnderWay) {
    for (const bool damagedAtStart : {false, true}) {
        SCOPED_TRACE(damagedAtStart ? "the settings file damaged at the start" : "a fresh folder");
        RecordingFileSystem recorder;
        const auto histories = recordSaves(recorder, damagedAtStart);
        const Outcome outcome = tryEveryCrashState(recorder.ops, histories);
        EXPECT_EQ(outcome.lost, 0u) << outcome.firstLoss;
        // The states reach every way back: the file in place, and the previous generation when a save was
        // cut off between its two renames.
        EXPECT_GT(outcome.loadedPrevious, 0u);
        std::cout << "[ crash states ] " << (damagedAtStart ? "damaged at start: " : "fresh folder: ")
                  << recorder.ops.size() << " operations, " << outcome.states << " crash states tried, "
                  << outcome.loadedPrevious << " store openings through the previous generation\n";
    }
}

TEST_F(PowerLossTest, SavesWithoutTheirFlushesLoseWrites) {
    struct Case {
        const char* name;
        bool fileSyncs, folderSyncs;
    };
    for (const Case c :
         {Case{"no flush of the file before its rename", false, true}, Case{"no flush of the folder", true, false}}) {
        SCOPED_TRACE(c.name);
        RecordingFileSystem recorder;
        recorder.recordFileSyncs = c.fileSyncs;
        recorder.recordFolderSyncs = c.folderSyncs;
        const auto histories = recordSaves(recorder);
        fs::remove_all(root_ / "recorded");
        const Outcome outcome = tryEveryCrashState(recorder.ops, histories, true);
        EXPECT_GT(outcome.lost, 0u);
        std::cout << "[ crash states ] " << c.name << ": " << outcome.firstLoss << "\n";
    }
}

}  // namespace
