/*
 * Checks that LocalAnalytics writes each event as one JSON line, keeps its file under a cap by
 * moving the full one aside, and reports whether the file can be written. The fixture gives each
 * of its tests a fresh temporary folder and a DebugLog whose listener collects lines in lines_, so
 * a test can compare what reached the disk with what was logged. A dependency check takes two
 * steps: checkAndFixDependencies() accepts a callback, and a later pump() runs it. The last test
 * needs no fixture and pins the names behind DependencyStatus.
 */
#include "platform/services/Analytics.h"
#include "platform/services/DebugLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::DebugLog;
using platform::DependencyStatus;
using platform::LocalAnalytics;

namespace {

// Uses the wall clock because the result is compared with the events' unix_ms; a steady clock
// counts from an arbitrary point.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A final newline adds no empty line, so the size equals the number of events written. A file that
// can't be opened gives an empty vector, which is why callers check the size before indexing.
std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The process id and a random number keep tests that run at the same time out of each
        // other's folders.
        folder_ = fs::temp_directory_path() /
                  ("sidekick-analytics-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(folder_);
        // Each line is copied into a string, as a string_view doesn't own its text.
        log_.setListener([this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        std::error_code ignored;
        // With an error_code, a failed removal doesn't throw out of TearDown.
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    DebugLog log_;
    std::vector<std::string> lines_;
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLines) {
    const fs::path file = folder_ / "events" / "analytics.jsonl";  // the folder is made on demand
    // The third name has a quote, a backslash and a newline: unless they are escaped, its event
    // would break the JSON or spill onto a second line. The last one checks that UTF-8 text comes
    // back unchanged.
    const std::vector<std::string> names = {"Story", "level2_zone7_complete", "quote \" back\\slash\nnewline", "東京"};
    const std::int64_t before = nowMs();
    {
        LocalAnalytics analytics(file, log_);
        EXPECT_EQ(analytics.filePath(), file);
        EXPECT_EQ(analytics.defaultApp(), analytics.defaultApp());
        for (const auto& name : names) analytics.logEvent(name);
    }
    // The block above has already destroyed the first instance, so this one stands for a new run
    // on an existing file.
    LocalAnalytics(file, log_).logEvent("second run");  // appends, never truncates
    const std::int64_t after = nowMs();

    const std::vector<std::string> lines = linesOf(file);
    ASSERT_EQ(lines.size(), names.size() + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const auto event = nlohmann::json::parse(lines[i]);
        ASSERT_TRUE(event.is_object());
        EXPECT_EQ(event.size(), 3u);
        EXPECT_EQ(event.at("event"), i < names.size() ? names[i] : "second run");
        // Numbering belongs to the instance, not to the file: the four names get 1 to 4, and the
        // fifth line, from the second instance, gets 1 again.
        EXPECT_EQ(event.at("seq").get<int>(), i < names.size() ? static_cast<int>(i) + 1 : 1);
        EXPECT_GE(event.at("unix_ms").get<std::int64_t>(), before);
        EXPECT_LE(event.at("unix_ms").get<std::int64_t>(), after);
    }
    // Parsing hides the order of the keys, so the raw text is compared here. rfind() with position
    // 0 can match only at the start of the line.
    EXPECT_EQ(lines[0].rfind("{\"seq\":1,\"event\":\"Story\",\"unix_ms\":", 0), 0u) << lines[0];
    EXPECT_TRUE(lines_.empty());
}

// Run after run the events stay within the cap: the full file becomes FILE.1 (the older one there goes) and a
// new one starts, and no event is split between the two.
TEST_F(AnalyticsTest, TheFileStaysWithinItsCapKeepingOneOlderFile) {
    const fs::path file = folder_ / "analytics.jsonl";
    constexpr std::uintmax_t kCap = 300;  // about five events
    int sent = 0;
    for (int run = 0; run < 6; ++run) {
        // Each run opens the same file anew, so the cap has to count the bytes that earlier runs
        // left there.
        LocalAnalytics analytics(file, log_, "Game", kCap);
        for (int i = 0; i < 7; ++i) analytics.logEvent("event" + std::to_string(sent++));
        EXPECT_LE(fs::file_size(file), kCap);
        // file_size() throws for a missing file, so the older file must exist from the first run
        // on: seven events are sent and only about five fit.
        EXPECT_LE(fs::file_size(analytics.olderFilePath()), kCap);
    }
    const fs::path older = folder_ / "analytics.jsonl.1";
    const std::vector<std::string> olderLines = linesOf(older), lines = linesOf(file);
    ASSERT_FALSE(lines.empty());
    ASSERT_FALSE(olderLines.empty());
    EXPECT_EQ(nlohmann::json::parse(lines.back()).at("event"), "event" + std::to_string(sent - 1));
    // The two files hold the latest events, in order, each line whole.
    std::vector<std::string> all = olderLines;
    all.insert(all.end(), lines.begin(), lines.end());
    // Numbers are counted back from the newest event. With 42 sent and, say, 9 lines kept, the
    // first must be event33 and the last event41; a lost, repeated or reordered event breaks the
    // match.
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(nlohmann::json::parse(all[i]).at("event"),
                  "event" + std::to_string(sent - static_cast<int>(all.size()) + static_cast<int>(i)));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2) << "one older file only";
}

TEST_F(AnalyticsTest, DependencyCheckCompletesOnTheNextPumpOnly) {
    LocalAnalytics analytics(folder_ / "analytics.jsonl", log_);
    std::vector<DependencyStatus> results;
    bool checkedAgain = false;
    // The inner callback runs after the outer one has returned, but it refers to results, a local
    // of the test, and so stays valid. checkedAgain limits the chain to one extra check.
    analytics.checkAndFixDependencies([&](DependencyStatus status) {
        results.push_back(status);
        if (!checkedAgain) {
            checkedAgain = true;  // a check started from a completion waits for the following pump
            analytics.checkAndFixDependencies([&](DependencyStatus again) { results.push_back(again); });
        }
    });
    EXPECT_TRUE(results.empty());
    analytics.pump();
    EXPECT_EQ(results, std::vector<DependencyStatus>{DependencyStatus::Available});
    analytics.pump();
    EXPECT_EQ(results, (std::vector<DependencyStatus>{DependencyStatus::Available, DependencyStatus::Available}));
    // A third pump adds nothing, so a completion runs once and is then dropped.
    analytics.pump();
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(AnalyticsTest, UnwritableFileFailsTheCheckAndWarnsOnceWithoutThrowing) {
    fs::create_directories(folder_ / "taken");  // a folder where the file should be
    LocalAnalytics analytics(folder_ / "taken", log_);
    // Stays empty if the callback never runs, and an empty optional equals no status, so a missing
    // answer fails the comparison too.
    std::optional<DependencyStatus> result;
    analytics.checkAndFixDependencies([&](DependencyStatus status) { result = status; });
    analytics.pump();
    EXPECT_EQ(result, DependencyStatus::UnavailableInvalid);
    EXPECT_TRUE(lines_.empty());  // the game reports a failed check itself

    EXPECT_NO_THROW({
        analytics.logEvent("Story");
        analytics.logEvent("level_defeat");
    });
    // Two events failed but only the first was reported.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].rfind("warning: ", 0), 0u);
    EXPECT_NE(lines_[0].find((folder_ / "taken").string()), std::string::npos) << lines_[0];
}

TEST_F(AnalyticsTest, CheckLooksAfreshEveryTimeAndMakesAMissingFolder) {
    LocalAnalytics analytics(folder_ / "new" / "analytics.jsonl", log_);
    std::vector<DependencyStatus> results;
    // Asks and pumps in one go, so the status is in results when the call returns.
    const auto check = [&] {
        analytics.checkAndFixDependencies([&](DependencyStatus status) { results.push_back(status); });
        analytics.pump();
    };
    check();
    EXPECT_TRUE(fs::is_directory(folder_ / "new"));
    analytics.logEvent("Story");  // the sink now holds the file open
    // The file is replaced by a folder: the open stream would still write, but events can no longer be
    // appended to the file, and the next check says so.
    fs::remove(folder_ / "new" / "analytics.jsonl");
    fs::create_directories(folder_ / "new" / "analytics.jsonl");
    check();
    // A plain file where the folder should be: no folder can be had.
    std::ofstream(folder_ / "blocked") << "x";
    // Here the parent path is a plain file, which gives UnavailableMissing, while a folder in the
    // file's own place gives UnavailableInvalid.
    LocalAnalytics blocked(folder_ / "blocked" / "analytics.jsonl", log_);
    blocked.checkAndFixDependencies([&](DependencyStatus status) { results.push_back(status); });
    blocked.pump();
    EXPECT_EQ(results, (std::vector<DependencyStatus>{DependencyStatus::Available, DependencyStatus::UnavailableInvalid,
                                                      DependencyStatus::UnavailableMissing}));
}

TEST(DependencyStatusName, NamesEveryStatus) {
    const std::vector<std::pair<DependencyStatus, std::string>> names = {
        {DependencyStatus::Available, "Available"},
        {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
        {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
        {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
        {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
        {DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
    // name is a std::string, so the text is compared, not pointers.
    for (const auto& [status, name] : names) EXPECT_EQ(platform::dependencyStatusName(status), name);
    EXPECT_EQ(static_cast<int>(DependencyStatus::Available), 0);
    // 99 matches no enumerator; the function still has to return a readable string.
    EXPECT_STREQ(platform::dependencyStatusName(static_cast<DependencyStatus>(99)), "Unknown");
}

}  // namespace
