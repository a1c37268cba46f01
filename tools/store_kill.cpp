// Kill test of the saved-settings store, run by hand: a child process writes "coins" = 1, 2, 3, ... in a loop
// and tells the parent, through a pipe, each value whose write has returned; the parent kills it with
// SIGKILL at a random moment, then opens the store and checks that it loads a value no older than the last
// acknowledged write (and no newer than the write under way). Repeats that many times.
//
//   cmake --build build --target sidekick_store_kill
//   build/sidekick_store_kill [KILLS] [FOLDER]      (default 10000 kills, a fresh folder under /tmp)
//
// Exit code 0 when every load was good, 1 otherwise. Warnings of the store are counted, not printed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/services/DebugLog.h"
#include "platform/services/SettingsStore.h"

namespace {

// The child: opens the store, then writes ever larger coins until it is killed.
[[noreturn]] void writeForever(const std::filesystem::path& folder, int acknowledgements) {
    platform::DebugLog log;
    platform::SettingsStore store(folder, log);
    for (int coins = store.getInt("coins", 0) + 1;; ++coins) {
        store.setInt("coins", coins);
        store.setString("mode", coins % 2 ? "Story" : "Survive");  // a second key, so files differ in length
        if (::write(acknowledgements, &coins, sizeof coins) != static_cast<ssize_t>(sizeof coins)) ::_exit(3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long kills = argc > 1 ? std::atol(argv[1]) : 10000;
    const std::filesystem::path folder =
        argc > 2 ? std::filesystem::path(argv[2])
                 : std::filesystem::temp_directory_path() / ("sidekick-store-kill-" + std::to_string(::getpid()));
    if (kills <= 0) {
        std::fprintf(stderr, "usage: sidekick_store_kill [KILLS] [FOLDER]\n");
        return 2;
    }
    std::filesystem::remove_all(folder);
    std::mt19937_64 random(12345);

    int acknowledged = 0;  // the last value whose write returned
    long bad = 0, older = 0, fromPrevious = 0, damaged = 0, warnings = 0, killedMidWrite = 0;
    long long writes = 0;
    const auto started = std::chrono::steady_clock::now();
    for (long kill = 0; kill < kills; ++kill) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return 1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            writeForever(folder, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Kill somewhere between the store's opening and a few dozen writes in.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int value = 0;
        int lastThisTime = acknowledged;
        while (::read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            lastThisTime = value;
            ++writes;
        }
        ::close(pipeFds[0]);

        platform::DebugLog log;
        log.setListener([&](std::string_view) { ++warnings; });
        const platform::SettingsStore store(folder, log);
        const int loaded = store.getInt("coins", 0);
        fromPrevious += store.loadedPreviousGeneration() ? 1 : 0;
        damaged += store.recoveredFromDamage() ? 1 : 0;
        if (loaded == lastThisTime + 1) ++killedMidWrite;  // the write under way had reached the disk
        if (loaded < lastThisTime) {
            ++older;
            std::printf("kill %ld: loaded %d, but %d was acknowledged\n", kill, loaded, lastThisTime);
        } else if (loaded > lastThisTime + 1) {
            ++bad;
            std::printf("kill %ld: loaded %d, never written (last acknowledged %d)\n", kill, loaded, lastThisTime);
        }
        acknowledged = loaded;  // the next child goes on from what the store holds
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%ld kills, %lld acknowledged writes, %.1f s\n", kills, writes, seconds);
    std::printf("loads older than the last acknowledged write: %ld; values never written: %ld\n", older, bad);
    std::printf(
        "loads with the write under way already in place: %ld; from the previous generation: %ld; "
        "damaged files moved aside: %ld; warnings: %ld\n",
        killedMidWrite, fromPrevious, damaged, warnings);
    std::filesystem::remove_all(folder);
    return older == 0 && bad == 0 ? 0 : 1;
}
