#pragma once
// The analytics service: named events without parameters, and a dependency check that completes later.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DebugLog;

/// Outcome of the analytics dependency check; `Available` is the first value (0).
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
/// "Available", "UnavailableDisabled", ...
const char* dependencyStatusName(DependencyStatus status);

/// Opaque handle of the analytics application instance.
struct AnalyticsApp {
    std::string name;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    /// Records one event by name.
    virtual void logEvent(std::string_view name) = 0;
    /// Starts the dependency check; `done` is called from a later `pump()`, never from inside this call.
    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    /// The default application instance; valid for the service's lifetime.
    virtual AnalyticsApp* defaultApp() = 0;
    /// Delivers pending completions. Called once per frame on the game thread.
    virtual void pump() = 0;
};

/// The local sink: appends each event as one JSON line ({"seq":N,"event":"NAME","unix_ms":T}) to a file.
/// The dependency check makes the file's folder if it is missing and then finds out whether events can be
/// written: `Available` when the file can be appended to; `UnavailableMissing` when the folder cannot be
/// had, `UnavailableInvalid` when something other than a file (a folder) is in the file's place,
/// `UnavailablePermission` when the system refuses the file, `UnavailableOther` for any other failure.
/// Write failures are reported once to the debug log and never thrown.
/// The file is kept bounded: an event that would take it past `maxBytes` first moves it to `FILE.1` (replacing
/// the older one there), so the events take at most about twice `maxBytes` on disk.
class LocalAnalytics final : public AnalyticsService {
public:
    /// A million bytes hold about 20,000 events, a year of daily play.
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024u * 1024u;
    /// `appName` names the analytics application.
    LocalAnalytics(std::filesystem::path file, DebugLog& log, std::string appName = "Game",
                   std::uintmax_t maxBytes = kDefaultMaxBytes);
    void logEvent(std::string_view name) override;
    void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    AnalyticsApp* defaultApp() override { return &app_; }
    void pump() override;

    const std::filesystem::path& filePath() const { return file_; }
    /// Where the older events go when the file is full: FILE.1.
    std::filesystem::path olderFilePath() const;

private:
    DependencyStatus checkSink() const;
    /// Moves a file that `extra` more bytes would take past the cap to FILE.1.
    void makeRoomFor(std::size_t extra);

    std::filesystem::path file_;
    DebugLog& log_;
    std::uintmax_t maxBytes_;
    std::ofstream out_;
    std::uint64_t sequence_ = 0;
    bool failureReported_ = false;
    AnalyticsApp app_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace platform
