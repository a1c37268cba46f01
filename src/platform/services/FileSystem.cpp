/*
 * Carries out the settings store's file operations with direct system calls, through one stateless
 * object shared by the whole process. A save runs them in order: create, write, flush and close a
 * temporary file, rename it into place, then sync the folder. Failures come back as -1, and
 * callers read errno straight afterwards.
 */
#include "platform/services/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace platform {

namespace {

class SystemFileSystem final : public FileSystem {
public:
    int createFile(const std::filesystem::path& file) override {
        return ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    }

    int writeAll(int fd, std::string_view bytes) override {
        std::size_t written = 0;
        // A write may take only part of the bytes: if 60 of 100 go out, the next call starts at
        // offset 60 with 40 left.
        while (written < bytes.size()) {
            const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (count < 0) {
                if (errno == EINTR) continue;
                return -1;
            }
            written += static_cast<std::size_t>(count);
        }
        return 0;
    }

    int syncFile(int fd) override { return ::fsync(fd); }
    int closeFile(int fd) override { return ::close(fd); }

    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return std::rename(from.c_str(), to.c_str());
    }

    int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override {
#ifdef RENAME_NOREPLACE
        return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
        (void)from;
        (void)to;
        // ENOSYS sends moveAside to its fallback, which looks for the target with lstat before a
        // plain rename.
        errno = ENOSYS;
        return -1;
#endif
    }

    int remove(const std::filesystem::path& file) override { return ::unlink(file.c_str()); }

    int syncFolder(const std::filesystem::path& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return -1;
        int result = 0;
        if (::fsync(fd) != 0 && errno != EINVAL) result = -1;
        // Kept across the close, which could overwrite the errno the caller reads.
        const int error = errno;
        ::close(fd);
        errno = error;
        return result;
    }

    int createFolders(const std::filesystem::path& folder) override {
        std::error_code error;
        // A folder that already exists sets no error, so it counts as success.
        std::filesystem::create_directories(folder, error);
        if (!error) return 0;
        errno = error.value();
        return -1;
    }
};

}  // namespace

FileSystem& FileSystem::system() {
    static SystemFileSystem instance;
    return instance;
}

}  // namespace platform
