#pragma once
// One game per data folder: a lock on a file in the folder, held for the whole run. Two copies of the game
// writing one store would each save their own coins and scores over the other's. The lock is the system's
// (flock), so it goes with the process: a game that was killed leaves a lock file that the next start simply
// takes.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class FolderLock {
public:
    /// The lock file's name in the folder.
    static constexpr const char* kFileName = "game.lock";

    /// Takes the lock of `folder` (made if missing). nullopt, with `error` telling why, when another process
    /// holds it. Where no lock can be had at all (a read-only folder, a file in its place, a file system
    /// without locks), no other copy is shown to be there: a lock that holds nothing is returned, with
    /// `warning` telling why, and the game plays on as its store does there (saves that fail say so).
    static std::optional<FolderLock> take(const std::filesystem::path& folder, std::string& error,
                                          std::string& warning);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace platform
