// The usual quit signals close a windowed game the way its close button does: what the fight won is saved.
// Each signal goes to the real game in its own virtual X display, once the auto-player has won a story zone.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/SettingsStore.h"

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
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment,
            const fs::path& log, int keepFd = -1) {
    // The parent returns here with the child's pid, or -1 if the fork failed; everything below
    // runs in the child only.
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // putenv keeps the pointer instead of copying, which works because the child's strings stay
    // alive until exec replaces the process.
    for (const std::string& assignment : extraEnvironment) ::putenv(const_cast<char*>(assignment.c_str()));
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
    }
    // Must follow the log's dup2 calls: the log itself may have been opened as descriptor 3, and
    // by now 1 and 2 hold copies of it.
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

struct GameRun {
    int signal = 0;
    fs::path folder;
    pid_t display = -1;
    pid_t game = -1;
};

// All three games are started first and play side by side; the second loop then takes them one by
// one, so the later ones have usually been playing for a while when their turn comes.
TEST(QuitSignal, TermHangUpAndInterruptEachSaveAWonZone) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (make deps installs it)";
    std::vector<GameRun> runs;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        GameRun run;
        run.signal = sig;
        // Process id and signal number keep the runs' stores and logs apart; a leftover folder of
        // the same name is cleared first.
        run.folder = fs::temp_directory_path() / ("sidekick-signal-" + std::to_string(::getpid()) + "-" + std::to_string(sig));
        fs::remove_all(run.folder);
        fs::create_directories(run.folder / "store");
        // Xvfb picks a free display itself and writes its number to descriptor 3 once it is ready.
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        run.display = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {},
                            run.folder / "xvfb.log", pipeFds[1]);
        ::close(pipeFds[1]);
        // Reading blocks until Xvfb reports: "7" and a newline give DISPLAY=:7. With the parent's
        // write end closed, an Xvfb that dies early ends the read and leaves the number empty.
        std::string number;
        char c = 0;
        while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipeFds[0]);
        ASSERT_FALSE(number.empty()) << readAll(run.folder / "xvfb.log");
        run.game = spawn({SIDEKICK_BINARY, "--store", (run.folder / "store").string(), "--bot", "--seed", "1", "--size",
                          "640x360", "--scene", "Level100", "--set", "mode=Story", "--set", "level=1", "--set", "zone=1"},
                         {"DISPLAY=:" + number, "ALSOFT_DRIVERS=null"}, run.folder / "game.log");
        runs.push_back(run);
    }

    for (GameRun& run : runs) {
        SCOPED_TRACE(strsignal(run.signal));
        const fs::path analytics = run.folder / "store" / "analytics.jsonl";
        const auto until = std::chrono::steady_clock::now() + 240s;
        bool won = false;
        // -1 means the game is still running; one that exits early ends the wait at once instead
        // of using up the 240 s.
        while (!won && std::chrono::steady_clock::now() < until && waitFor(run.game, 0ms) == -1) {
            won = readAll(analytics).find("level1_zone1_complete") != std::string::npos;
            if (!won) std::this_thread::sleep_for(200ms);
        }
        EXPECT_TRUE(won) << "the zone was not won: " << readAll(analytics) << readAll(run.folder / "game.log");
        if (won) {
            std::this_thread::sleep_for(300ms);  // the victory menu is up
            ::kill(run.game, run.signal);
            const int status = waitFor(run.game, 30s);
            // A process killed by the signal's default action fails WIFEXITED, so this passes only
            // if the game caught the signal and exited with 0.
            EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "status " << status << "\n" << readAll(run.folder / "game.log");
            platform::DebugLog log;
            // Opened only after the wait for the game's exit, on the same folder the game was
            // given with --store.
            const platform::SettingsStore store(run.folder / "store", log);
            EXPECT_GE(store.getInt("coins"), 3) << "the zone's reward";
            EXPECT_GE(store.getInt("score"), 10);
            EXPECT_EQ(store.getInt("openLevels1"), 2);
        }
        ::kill(run.game, SIGKILL);
        waitFor(run.game, 10s);
        ::kill(run.display, SIGTERM);
        waitFor(run.display, 10s);
        // HasFailure covers the whole test so far: after one failure, this and later runs' folders
        // stay for inspection.
        if (!HasFailure()) fs::remove_all(run.folder);
    }
}

}  // namespace
