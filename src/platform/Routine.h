#pragma once
// Timed routines: C++20 coroutines that read top to bottom like the timeline they describe.
//
//     platform::Routine Blink(Light& light) {
//         light.on();
//         co_await platform::WaitSeconds{0.5f};   // game time: slowed by the global time scale
//         light.off();
//         co_await platform::NextFrame{};
//     }
//
// A routine is started by its owner (Behaviour::startRoutine), runs at once up to its first wait, and is
// then advanced by the scene once per frame, after every behaviour's per-frame work, in the order in which
// routines were started. A wait always ends in a later frame, never in the frame it began. A routine ends
// when its body returns, when its owner stops it, or when its owner's object is destroyed.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// Waits `seconds` of game time: resumes in the first frame whose game clock has reached the clock at the
/// wait's start plus `seconds`, and never in the frame in which the wait began.
struct WaitSeconds {
    float seconds = 0.0f;
};
/// Waits exactly one frame.
struct NextFrame {};

/// Identifies a started routine; 0 is "none".
using RoutineId = std::uint64_t;

/// What waits are measured against: the game clock (seconds of scaled game time) and the frame number.
class RoutineClock {
public:
    virtual ~RoutineClock() = default;
    virtual double routineClock() const = 0;
    virtual std::uint64_t routineFrame() const = 0;
};

class Routine {
public:
    struct promise_type {
        const RoutineClock* clock = nullptr;
        double resumeAtClock = 0.0;
        std::uint64_t suspendedInFrame = 0;
        bool timed = false;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitSeconds wait) {
            timed = true;
            resumeAtClock = (clock ? clock->routineClock() : 0.0) + static_cast<double>(wait.seconds);
            suspendedInFrame = clock ? clock->routineFrame() : 0;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            timed = false;
            suspendedInFrame = clock ? clock->routineFrame() : 0;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Runs routines for one scene. Owners are identified by address; the scheduler never dereferences them.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const RoutineClock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` for `owner` and runs it at once up to its first wait. Returns its id (0 when the
    /// routine was empty or finished without waiting).
    RoutineId start(Routine routine, const void* owner, std::string name);
    /// Stops one routine. Safe from inside any routine, including the one being stopped.
    void stop(RoutineId id);
    /// Stops every routine of `owner` with that name (empty name: every routine of `owner`).
    void stopOwned(const void* owner, std::string_view name = {});
    /// Ends every routine at once (the scene is going away). Must not be called from inside a routine.
    void clear();
    /// Resumes, in start order, every routine whose wait is over. Called once per frame.
    void advance();

    bool isRunning(RoutineId id) const;
    /// Routines started and not yet ended.
    std::size_t runningCount() const;
    /// Running routines of `owner` with that name (empty name: all of `owner`).
    std::size_t runningCount(const void* owner, std::string_view name) const;

private:
    struct Entry {
        RoutineId id = 0;
        Routine::Handle handle;
        const void* owner = nullptr;
        std::string name;
        bool stopped = false;
        bool running = false;
    };
    void resume(Entry& entry);
    void collect();

    const RoutineClock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    int advancing_ = 0;
};

}  // namespace platform
