#include "platform/services/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {

std::optional<FolderLock> FolderLock::take(const std::filesystem::path& folder, std::string& error,
                                           std::string& warning) {
#ifdef __EMSCRIPTEN__
    // The web page's folder lives in the page's own memory; a second tab is a matter for the page.
    (void)folder;
    (void)error;
    (void)warning;
    return FolderLock(-1);
#else
    std::error_code ignored;  // a folder that cannot be made shows up as the open failing
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        warning = "cannot lock the data folder: cannot open '" + file.string() + "': " + std::strerror(errno);
        return FolderLock(-1);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        // The holder wrote its process number there; it is only for the message.
        char text[32] = {};
        const ssize_t count = ::pread(fd, text, sizeof text - 1, 0);
        std::string holder;
        for (ssize_t i = 0; i < count && text[i] >= '0' && text[i] <= '9'; ++i) holder += text[i];
        ::close(fd);
        if (cause != EWOULDBLOCK) {
            warning = "cannot lock the data folder: cannot lock '" + file.string() + "': " + std::strerror(cause);
            return FolderLock(-1);
        }
        error = "another copy of the game" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                " is using the data folder '" + folder.string() +
                "'; close it first, or give this one another folder with --store";
        return std::nullopt;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return FolderLock(fd);
#endif
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace platform
