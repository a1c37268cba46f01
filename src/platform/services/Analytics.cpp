#include "platform/services/Analytics.h"

#include "platform/services/DebugLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <utility>

namespace platform {

const char* dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

namespace {

// Opens `out` on `file` for appending unless it is already usable; `problem` tells why it is not.
bool openForAppend(std::ofstream& out, const std::filesystem::path& file, std::string& problem) {
    if (out.is_open() && out.good()) return true;
    out.close();
    out.clear();
    if (file.has_parent_path()) {
        std::error_code ignored;  // a missing folder shows up as the open failing below
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    errno = 0;
    out.open(file, std::ios::out | std::ios::app | std::ios::binary);
    if (out.is_open()) return true;
    problem = errno != 0 ? std::strerror(errno) : "cannot be opened for appending";
    return false;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::filesystem::path file, DebugLog& log, std::string appName, std::uintmax_t maxBytes)
    : file_(std::move(file)), log_(log), maxBytes_(maxBytes), app_{std::move(appName)} {}

std::filesystem::path LocalAnalytics::olderFilePath() const {
    std::filesystem::path older = file_;
    older += ".1";
    return older;
}

void LocalAnalytics::makeRoomFor(std::size_t extra) {
    // The size on disk, not a count of this run's writes: the file grows across runs.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file_, error);
    if (error || size == 0 || size + extra <= maxBytes_) return;
    out_.close();
    out_.clear();
    std::filesystem::rename(file_, olderFilePath(), error);  // a failed move only lets the file grow
}

void LocalAnalytics::logEvent(std::string_view name) {
    const auto unixMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    ++sequence_;
    std::string line =
        "{\"seq\":" + std::to_string(sequence_) + ",\"event\":" +
        nlohmann::json(std::string(name)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
        ",\"unix_ms\":" + std::to_string(unixMs) + "}\n";

    std::string problem;
    makeRoomFor(line.size());
    if (openForAppend(out_, file_, problem)) {
        out_.write(line.data(), static_cast<std::streamsize>(line.size()));
        out_.flush();  // each event is on disk before the next frame, even if the game is killed
        if (out_.good()) return;
        problem = "write failed";
    }
    if (failureReported_) return;
    failureReported_ = true;
    log_.warning("analytics events cannot be written to '" + file_.string() + "' (" + problem +
                 "); events are not recorded");
}

DependencyStatus LocalAnalytics::checkSink() const {
    // What the sink needs: its folder (made if missing), and the file, which must be something events
    // can be appended to. Each check looks afresh, whatever the open stream still reaches.
    std::error_code error;
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) return DependencyStatus::UnavailableMissing;
    const auto status = std::filesystem::status(file_, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return DependencyStatus::UnavailableInvalid;
    errno = 0;
    std::ofstream probe(file_, std::ios::out | std::ios::app | std::ios::binary);
    if (probe.is_open()) return DependencyStatus::Available;
    if (errno == EACCES || errno == EPERM || errno == EROFS) return DependencyStatus::UnavailablePermission;
    return DependencyStatus::UnavailableOther;
}

void LocalAnalytics::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
    if (!done) return;
    // The check runs at the next pump, like a service that answers later, so callers never see the
    // completion inside their own call.
    pending_.push_back([this, done = std::move(done)] { done(checkSink()); });
}

void LocalAnalytics::pump() {
    // Completions that start a new check are delivered at the following pump, not in this one.
    std::vector<std::function<void()>> ready;
    ready.swap(pending_);
    for (auto& completion : ready) completion();
}

}  // namespace platform
