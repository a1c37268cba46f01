// A measuring aid, preloaded into the windowed game (LD_PRELOAD) to time its frames from outside. It knows
// nothing of the game: any SDL program that polls events and presents through SDL_RenderPresent, or shows its
// window surface with SDL_UpdateWindowSurface(Rects), can be timed with it, so two builds are timed alike.
//
// FRAME_LOG=FILE writes one line per presented frame: the time the present returned, then the frame's own
// cost in milliseconds: from the first event poll after the previous present to the frame being handed
// over (the last SDL_RenderFlush before the present, or the present's start where there is none), less
// the time slept in that span (nanosleep, clock_nanosleep: a frame held until it is due), plus the present
// itself. Sleeps that pace the frames are thus not counted. Times are in nanoseconds since
// FRAME_LOG_T0_NS (wall clock; the moment the library was loaded when unset). With
// FRAME_LOG_EXIT_AFTER_FIRST set the process ends right after its first present, so a whole-process
// timing is the time from the start to the first frame on screen.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Rect;
union SDL_Event;

namespace {

using PresentFunction = void (*)(SDL_Renderer*);
using FlushFunction = int (*)(SDL_Renderer*);
using PollFunction = int (*)(SDL_Event*);
using SurfaceFunction = int (*)(SDL_Window*);
using SurfaceRectsFunction = int (*)(SDL_Window*, const SDL_Rect*, int);
using SleepFunction = int (*)(const timespec*, timespec*);
using ClockSleepFunction = int (*)(clockid_t, int, const timespec*, timespec*);
SleepFunction realSleep = nullptr;
ClockSleepFunction realClockSleep = nullptr;
PresentFunction realPresent = nullptr;
SurfaceFunction realSurface = nullptr;
SurfaceRectsFunction realSurfaceRects = nullptr;
FlushFunction realFlush = nullptr;
PollFunction realPoll = nullptr;
int logFile = -1;
long long startNs = 0;
bool exitAfterFirst = false;
long long frameStart = 0;  // first poll since the last present; 0 while none
long long handedOver = 0;  // last flush since then
long long slept = 0;       // nanoseconds the polling thread slept since its first poll
pthread_t pollingThread{};
std::atomic<bool> polled{false};  // pollingThread is set
long long sleptAtHandOver = 0;

long long wallNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

template <class Function>
Function real(Function& cached, const char* name) {
    if (!cached) cached = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    return cached;
}

__attribute__((constructor)) void openFrameLog() {
    const char* t0 = std::getenv("FRAME_LOG_T0_NS");
    startNs = t0 && *t0 ? std::atoll(t0) : wallNs();
    if (const char* path = std::getenv("FRAME_LOG"); path && *path)
        logFile = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    exitAfterFirst = std::getenv("FRAME_LOG_EXIT_AFTER_FIRST") != nullptr;
}

// One presented frame: BEGIN and END bracket the present itself.
void logFrame(long long begin, long long end) {
    if (logFile >= 0) {
        const long long drawn = handedOver > frameStart ? handedOver : begin;
        const long long sleeps = handedOver > frameStart ? sleptAtHandOver : slept;
        const double costMs = frameStart > 0 ? ((drawn - frameStart) - sleeps + (end - begin)) / 1e6 : 0.0;
        char line[64];
        const int n = std::snprintf(line, sizeof line, "%lld %.3f\n", end - startNs, costMs);
        if (write(logFile, line, static_cast<size_t>(n)) != n) logFile = -1;
    }
    frameStart = handedOver = slept = sleptAtHandOver = 0;
    if (exitAfterFirst) _exit(0);
}

// Times a sleep of the frame being made (on the thread that makes it: other threads sleep as they like).
template <class Sleep>
int timedSleep(Sleep&& sleep) {
    const bool framesThread = polled.load(std::memory_order_acquire) && pthread_equal(pthread_self(), pollingThread);
    const long long begin = framesThread && frameStart != 0 ? wallNs() : 0;
    const int result = sleep();
    if (begin != 0) slept += wallNs() - begin;
    return result;
}

}  // namespace

extern "C" int SDL_PollEvent(SDL_Event* event) {
    if (!polled.load(std::memory_order_relaxed)) {
        pollingThread = pthread_self();
        polled.store(true, std::memory_order_release);
    }
    if (frameStart == 0) frameStart = wallNs();
    return real(realPoll, "SDL_PollEvent")(event);
}

extern "C" int SDL_RenderFlush(SDL_Renderer* renderer) {
    const int result = real(realFlush, "SDL_RenderFlush")(renderer);
    handedOver = wallNs();
    sleptAtHandOver = slept;
    return result;
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    const long long begin = wallNs();
    real(realPresent, "SDL_RenderPresent")(renderer);
    logFrame(begin, wallNs());
}

// SDL's own calls inside the library do not come through here, so a renderer's present is not counted twice.
extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    const long long begin = wallNs();
    const int result = real(realSurface, "SDL_UpdateWindowSurface")(window);
    logFrame(begin, wallNs());
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    const long long begin = wallNs();
    const int result = real(realSurfaceRects, "SDL_UpdateWindowSurfaceRects")(window, rects, count);
    logFrame(begin, wallNs());
    return result;
}

extern "C" int nanosleep(const timespec* request, timespec* remaining) {
    return timedSleep([&] { return real(realSleep, "nanosleep")(request, remaining); });
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const timespec* request, timespec* remaining) {
    return timedSleep([&] { return real(realClockSleep, "clock_nanosleep")(clock, flags, request, remaining); });
}
