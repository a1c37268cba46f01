#pragma once
// The file operations through which the saved-settings store changes its folder: create and write a file,
// flush it, rename, remove, flush a folder. The system's own is the one the game uses; a test puts another
// in between to see every operation a save makes (and so every state a power cut can leave behind).
//
// Each call returns 0 (or a descriptor) on success and -1 with errno set on failure, as the system's calls do.

#include <filesystem>
#include <string_view>

namespace platform {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// Opens `file` for writing, created or emptied (never through a symbolic link); a descriptor, or -1.
    virtual int createFile(const std::filesystem::path& file) = 0;
    /// Writes all of `bytes` at the descriptor's end.
    virtual int writeAll(int fd, std::string_view bytes) = 0;
    /// Flushes the file's data to the disk (fsync).
    virtual int syncFile(int fd) = 0;
    virtual int closeFile(int fd) = 0;
    /// Renames `from` to `to`, replacing what is there.
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// Renames `from` to `to` unless `to` exists (EEXIST); EINVAL or ENOSYS where the system cannot tell.
    virtual int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual int remove(const std::filesystem::path& file) = 0;
    /// Makes the renames, creations and removals inside `folder` survive a power cut (fsync of the folder).
    /// A file system that cannot sync a folder (EINVAL) counts as success.
    virtual int syncFolder(const std::filesystem::path& folder) = 0;
    /// Makes `folder` and its parents where missing.
    virtual int createFolders(const std::filesystem::path& folder) = 0;

    /// The system's own.
    static FileSystem& system();
};

}  // namespace platform
