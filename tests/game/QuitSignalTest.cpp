// The usual quit signals close a windowed game the way its close button does: what the fight won is saved.
// Each signal goes to the real game in its own virtual X display, once the auto-player has won a story zone.
// Every wait is bounded, and the first failure ends the test (a game that ends early or never wins is told
// at once, with its log), stopping the other games and displays.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/DebugLog.h"
#include "platform/services/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Tries each colon-separated entry of PATH in turn, so "/usr/bin:/bin" tests /usr/bin/Xvfb, then
// /bin/Xvfb. An unset PATH counts as empty and finds nothing.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty entries are skipped, though a shell would read them as the current directory.
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Starts `args` with `extraEnvironment` added, its output to `log`; `keepFd` (if not -1) stays open in the child
// as descriptor 3.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment, const fs::path& log,
            int keepFd = -1) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (const std::string& assignment : extraEnvironment) ::putenv(const_cast<char*>(assignment.c_str()));
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
    }
    if (keepFd >= 0) ::dup2(keepFd, 3);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

// Waits for `pid` for at most `limit`; its wait status, or -1 if it is still running.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        if (std::chrono::steady_clock::now() > until) return -1;
        std::this_thread::sleep_for(50ms);
    }
}

// A file that doesn't exist yet reads as an empty string, so callers can poll before the game has
// written it.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string describe(int status) {
    if (status == -1) return "still running";
    if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

// Reads the display number that Xvfb writes to `fd` once it is ready; empty if it does not within `limit`.
std::string readDisplayNumber(int fd, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::string number;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return {};
        char c = 0;
        if (::read(fd, &c, 1) != 1) return {};  // Xvfb ended without a display
        if (c == '\n') return number;
        number += c;
    }
}

struct GameRun {
    int signal = 0;
    fs::path folder;
    pid_t display = -1;
    pid_t game = -1;
    bool gameEnded = false;
    std::string log() const {
        return "\n--- game log ---\n" + readAll(folder / "game.log") + "\n--- Xvfb log ---\n" +
               readAll(folder / "xvfb.log");
    }
};

// Whatever way the test ends (at its first failed assertion too), no game or display outlives it; the folders
// of a failed test stay for a look.
struct GameRuns {
    std::vector<GameRun> runs;
    ~GameRuns() {
        const bool failed = ::testing::Test::HasFailure();
        for (GameRun& run : runs) {
            if (run.game > 0 && !run.gameEnded) {
                ::kill(run.game, SIGKILL);
                waitFor(run.game, 10s);
            }
            if (run.display > 0) {
                ::kill(run.display, SIGTERM);
                if (waitFor(run.display, 10s) == -1) {
                    ::kill(run.display, SIGKILL);
                    waitFor(run.display, 10s);
                }
            }
            if (failed) {
                std::cerr << "kept " << run.folder << "\n";
            } else {
                fs::remove_all(run.folder);
            }
        }
    }
};

// The three games play at once; a zone takes them well under a minute, the bound leaves room for a loaded
// machine and a sanitized build. A game that ends or loses ends the test at once, one that stalls at the bound.
constexpr auto kDisplayLimit = 30s;
constexpr auto kWinLimit = 180s;
constexpr auto kQuitLimit = 30s;

TEST(QuitSignal, TermHangUpAndInterruptEachSaveAWonZone) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (make deps installs it)";
    GameRuns games;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        GameRun& run = games.runs.emplace_back();
        run.signal = sig;
        run.folder =
            fs::temp_directory_path() / ("sidekick-signal-" + std::to_string(::getpid()) + "-" + std::to_string(sig));
        fs::remove_all(run.folder);
        fs::create_directories(run.folder / "store");
        // Xvfb picks a free display itself and writes its number to descriptor 3 once it is ready.
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        run.display = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {},
                            run.folder / "xvfb.log", pipeFds[1]);
        ::close(pipeFds[1]);
        const std::string number = readDisplayNumber(pipeFds[0], kDisplayLimit);
        ::close(pipeFds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb gave no display within " << kDisplayLimit.count() << " s ("
                                     << describe(waitFor(run.display, 0ms)) << ")" << run.log();
        run.game =
            spawn({SIDEKICK_BINARY, "--store", (run.folder / "store").string(), "--bot", "--seed", "1", "--size",
                   "640x360", "--scene", "Level100", "--set", "mode=Story", "--set", "level=1", "--set", "zone=1"},
                  // No session bus: without an address, SDL's D-Bus library would fork to launch one, which
                  // a sanitized build can deadlock in (its allocator's lock taken by the sound threads).
                  {"DISPLAY=:" + number, "ALSOFT_DRIVERS=null", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"},
                  run.folder / "game.log");
    }

    const auto winDeadline = std::chrono::steady_clock::now() + kWinLimit;
    for (GameRun& run : games.runs) {
        SCOPED_TRACE(strsignal(run.signal));
        const fs::path analytics = run.folder / "store" / "analytics.jsonl";
        for (;;) {
            const std::string events = readAll(analytics);
            if (events.find("level1_zone1_complete") != std::string::npos) break;
            ASSERT_TRUE(events.find("level_defeat") == std::string::npos)
                << "the auto-player lost the zone\n--- analytics ---\n"
                << events << run.log();
            const int status = waitFor(run.game, 0ms);
            run.gameEnded = status != -1;
            ASSERT_FALSE(run.gameEnded) << "the game " << describe(status)
                                        << " before it won the zone\n--- analytics ---\n"
                                        << events << run.log();
            ASSERT_TRUE(std::chrono::steady_clock::now() < winDeadline)
                << "the zone was not won within " << kWinLimit.count() << " s\n--- analytics ---\n"
                << events << run.log();
            std::this_thread::sleep_for(200ms);
        }
        std::this_thread::sleep_for(300ms);  // the victory menu is up
        ASSERT_EQ(::kill(run.game, run.signal), 0);
        const int status = waitFor(run.game, kQuitLimit);
        run.gameEnded = status != -1;
        ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "after " << strsignal(run.signal) << " the game " << describe(status)
            << (status == -1 ? " after " + std::to_string(kQuitLimit.count()) + " s" : std::string()) << run.log();
        platform::DebugLog log;
        const platform::SettingsStore store(run.folder / "store", log);
        EXPECT_GE(store.getInt("coins"), 3) << "the zone's reward";
        EXPECT_GE(store.getInt("score"), 10);
        EXPECT_EQ(store.getInt("openLevels1"), 2);
        ASSERT_FALSE(HasFailure());
    }
}

}  // namespace
