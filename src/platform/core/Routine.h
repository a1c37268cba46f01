#pragma once
// Timed routines: C++20 coroutines that read top to bottom like the timeline they describe.
//
//     inline constexpr platform::RoutineName kBlink{"Blink"};
//
//     platform::Routine Blink(Light& light) {
//         light.on();
//         co_await platform::WaitSeconds{0.5f};   // game time: slowed by the global time scale
//         light.off();
//         co_await platform::WaitUntil{[&] { return light.cool(); }};
//         co_await platform::During{1.0f, [&](float progress) { light.setGlow(progress); }};
//         co_await FadeOut(light);                 // a child routine: goes on once it has ended
//     }
//     ...
//     startRoutine(Blink(light), kBlink);  ...  stopRoutines(kBlink);
//
// A routine is started by its owner (Behaviour::startRoutine), runs at once up to its first wait, and is
// then advanced by the scene once per frame, after every behaviour's per-frame work, in the order in which
// routines were started (a child routine in its parent's turn). A wait always ends in a later frame, never in the frame
// it began (WaitUntil and a child routine excepted: they do not wait when there is nothing to wait for). A routine ends
// when its body returns, when its owner stops it, or when its owner's object is destroyed.
//
// A SteppedRoutine is one that its owner resumes itself, from its own per-frame work, for a timeline whose
// every step must keep its place among the behaviours of a frame:
//
//     void onFirstFrame() override { spawning.set(Spawning(), scene()); }
//     void onFrame() override { spawning.step(); }

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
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
/// Waits until `condition` holds. It is tested at once (when it holds, the routine does not wait) and then
/// once a frame, in the routine's turn; the routine goes on in the first test that holds. The condition
/// lives in the routine, so it may use the routine's locals.
struct WaitUntil {
    std::function<bool()> condition;
};
/// A timed block of `seconds` of game time: calls `step(progress)` at once with 0, then once a frame in the
/// routine's turn with the share of the time gone (0 to 1), and with exactly 1 in the first frame whose game
/// clock has reached the end, in which the routine goes on (as WaitSeconds, never in the frame it began).
struct During {
    float seconds = 0.0f;
    std::function<void(float progress)> step;
};

/// The name under which a routine is started and stopped. Declare each once, as a constant beside the
/// routine, and use the constant at both ends:
///     inline constexpr platform::RoutineName kOnKickingEnd{"OnKickingEnd"};
struct RoutineName {
    constexpr explicit RoutineName(std::string_view name) : text(name) {}
    std::string_view text;
};

/// Identifies a started routine; 0 is "none".
using RoutineId = std::uint64_t;

class RoutineScheduler;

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
        /// What the routine waits for now.
        enum class Wait { Frame, Seconds, Until, During, Child };

        const RoutineClock* clock = nullptr;
        RoutineScheduler* scheduler = nullptr;
        RoutineId id = 0;
        Wait wait = Wait::Frame;
        double startClock = 0.0;
        double resumeAtClock = 0.0;
        std::uint64_t suspendedInFrame = 0;
        std::function<bool()> condition;  // Wait::Until
        std::function<void(float)> step;  // Wait::During
        float seconds = 0.0f;             // Wait::During
        RoutineId child = 0;              // Wait::Child

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitSeconds wait) {
            suspend(Wait::Seconds);
            resumeAtClock = startClock + static_cast<double>(wait.seconds);
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            suspend(Wait::Frame);
            return {};
        }
        std::suspend_always await_transform(During during) {
            suspend(Wait::During);
            seconds = during.seconds;
            resumeAtClock = startClock + static_cast<double>(during.seconds);
            step = std::move(during.step);
            if (step) step(0.0f);
            return {};
        }

        /// Suspends only when there is something to wait for.
        struct MaybeSuspend {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        MaybeSuspend await_transform(WaitUntil wait) {
            if (!wait.condition || wait.condition()) return {true};
            suspend(Wait::Until);
            condition = std::move(wait.condition);
            return {false};
        }
        /// Starts `child` for the same owner, under the same name, and waits until it has ended.
        MaybeSuspend await_transform(Routine child);

    private:
        void suspend(Wait kind) {
            wait = kind;
            startClock = clock ? clock->routineClock() : 0.0;
            suspendedInFrame = clock ? clock->routineFrame() : 0;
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
    /// Starts `child` on behalf of the running routine `parent`, for the same owner and name, and runs it at
    /// once up to its first wait. Returns its id (0 when it finished without waiting). The child takes its
    /// turn in each frame right after its parent's, and ends with its parent; when it ends by returning, the
    /// parent goes on at once, in that same frame.
    RoutineId startChild(Routine child, RoutineId parent);
    /// Stops one routine (and the child it awaits). Safe from inside any routine, including the one being
    /// stopped.
    void stop(RoutineId id);
    /// Stops every routine of `owner` with that name (empty name: every routine of `owner`).
    void stopOwned(const void* owner, std::string_view name = {});
    /// Ends every routine at once (the scene is going away). Must not be called from inside a routine.
    void clear();
    /// Resumes, in start order, every routine whose wait is over. Called once per frame.
    void advance();

    bool isRunning(RoutineId id) const;
    /// Routines started and not yet ended (a child routine counts as part of the one awaiting it).
    std::size_t runningCount() const;
    /// Running routines of `owner` with that name (empty name: all of `owner`).
    std::size_t runningCount(const void* owner, std::string_view name) const;
    /// The clock at which the first routine waiting a number of seconds wakes; +infinity when none does.
    /// (Routines waiting for a frame or a condition wake whenever a frame runs.)
    double nextTimedWake() const;
    /// What this scheduler's waits are measured against.
    const RoutineClock& clock() const { return clock_; }

private:
    struct Entry {
        RoutineId id = 0;
        RoutineId parent = 0;  // the routine awaiting this one; 0 for a routine started by its owner
        Routine::Handle handle;
        const void* owner = nullptr;
        std::string name;
        bool stopped = false;
        bool running = false;
    };
    RoutineId add(Routine routine, const void* owner, std::string name, RoutineId parent);
    Entry* find(RoutineId id);
    /// True when the routine's wait is over in this frame (a timed block takes its step here).
    bool due(Entry& entry, std::uint64_t frame, double now);
    void resume(Entry& entry);
    void markStopped(Entry& entry);
    void collect();

    const RoutineClock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    int advancing_ = 0;
};

/// A routine resumed by its owner, from the owner's own per-frame work, rather than by the scene after every
/// behaviour's: what it does in a frame happens in the owner's turn, between the behaviours before and after
/// it (what it draws from a shared random stream, what it makes before the next behaviour looks). Its waits
/// are those of any routine, measured against the clock it is set on; a wait that is over goes on in the
/// owner's first step after it, and a frame in which the owner takes no step (its object inactive, the scene
/// held) goes by without it. Its timed waits do not wake a sleeping window: it is stepped in frames that run
/// anyway. It ends when its body returns, on stop(), or with this object.
class SteppedRoutine {
public:
    SteppedRoutine() = default;
    SteppedRoutine(const SteppedRoutine&) = delete;
    SteppedRoutine& operator=(const SteppedRoutine&) = delete;

    /// Takes `routine` to run on `clock`'s time, ending the one held before (safe from inside that one). It
    /// does not run before the next step.
    void set(Routine routine, const RoutineClock& clock);
    /// The first step after set() runs the routine from its start to its first wait; each later one goes on
    /// with it if its wait is over. Call it once per frame; a second step in a frame finds nothing due.
    void step();
    /// Ends the routine (safe from inside it).
    void stop();
    /// True from set() until the routine has ended.
    bool running() const;

private:
    std::unique_ptr<RoutineScheduler> scheduler_;
    Routine pending_;  // set and not yet stepped
    bool hasPending_ = false;
    RoutineId id_ = 0;
};

}  // namespace platform
