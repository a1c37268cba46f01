/*
 * Keeps coroutines in one ordered list and resumes each when the wait recorded in its promise is
 * over. Ids link a child to its parent: the child first runs inside the parent's co_await, and
 * resume passes control back once the child returns. Stopping only sets a flag, and collect frees
 * the frames when advancing_ is back at zero, so routine code may start or stop routines while it
 * runs. SteppedRoutine drives a scheduler of its own: set stores a routine, the next step starts
 * it and later steps advance it.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <limits>

namespace platform {

Routine::promise_type::MaybeSuspend Routine::promise_type::await_transform(Routine child) {
    // The child runs up to its first wait inside this call, so 0 means there is nothing left to
    // wait for. The parent's wait is recorded only afterwards; until then it still counts as
    // running, and a child that ends at once does not resume it.
    const RoutineId started = scheduler ? scheduler->startChild(std::move(child), id) : 0;
    if (started == 0) return {true};
    suspend(Wait::Child);
    this->child = started;
    return {false};
}

RoutineScheduler::~RoutineScheduler() {
    // A coroutine handle does not own its frame, so each one has to be destroyed by hand.
    for (auto& entry : entries_)
        if (entry->handle) entry->handle.destroy();
}

RoutineId RoutineScheduler::start(Routine routine, const void* owner, std::string name) {
    return add(std::move(routine), owner, std::move(name), 0);
}

RoutineId RoutineScheduler::startChild(Routine child, RoutineId parent) {
    const Entry* awaiting = find(parent);
    if (!awaiting) return 0;
    return add(std::move(child), awaiting->owner, awaiting->name, parent);
}

RoutineId RoutineScheduler::add(Routine routine, const void* owner, std::string name, RoutineId parent) {
    // From here the handle is the only hold on the frame; the emptied routine destroys nothing
    // when it goes out of scope.
    Routine::Handle handle = routine.release();
    if (!handle) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->parent = parent;
    entry->handle = handle;
    entry->owner = owner;
    entry->name = std::move(name);
    // A routine is created suspended, so its body has not run yet and finds these set at its first
    // wait.
    handle.promise().clock = &clock_;
    handle.promise().scheduler = this;
    handle.promise().id = entry->id;
    Entry& ref = *entry;
    // A child takes its turn right after the routine awaiting it, so that a timeline split into children
    // acts in the same order among the other routines as written in one piece.
    auto at = entries_.end();
    if (parent != 0)
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == parent) at = std::next(it);
    // With A and B listed and A awaiting a new child C, the order becomes A, C, B. The entry goes
    // in before its first run because a child awaited during that run looks its parent up in the
    // list.
    entries_.insert(at, std::move(entry));
    const RoutineId id = ref.id;
    resume(ref);
    const bool ended = ref.stopped || !ref.handle || ref.handle.done();
    if (ended) {
        collect();
        // Within another routine's run collect does nothing, so an ended entry may still be listed
        // and its flag has to be tested too.
        return find(id) && !find(id)->stopped ? id : 0;
    }
    return id;
}

RoutineScheduler::Entry* RoutineScheduler::find(RoutineId id) {
    for (auto& entry : entries_)
        if (entry->id == id) return entry.get();
    return nullptr;
}

void RoutineScheduler::resume(Entry& entry) {
    // Resuming a coroutine that is already on the stack or has finished is undefined behaviour,
    // hence the tests of running and done.
    if (entry.stopped || entry.running || !entry.handle || entry.handle.done()) return;
    entry.running = true;
    ++advancing_;
    entry.handle.resume();
    --advancing_;
    entry.running = false;
    if (!entry.handle.done()) return;
    entry.stopped = true;
    // A child that returned hands over to the routine awaiting it in the same frame.
    if (Entry* parent = find(entry.parent); parent && !parent->stopped && parent->handle &&
                                            parent->handle.promise().wait == Routine::promise_type::Wait::Child &&
                                            parent->handle.promise().child == entry.id)
        resume(*parent);
}

bool RoutineScheduler::due(Entry& entry, std::uint64_t frame, double now) {
    auto& promise = entry.handle.promise();
    // Holds a wait back in the frame it began, even one of zero seconds.
    if (promise.suspendedInFrame >= frame) return false;
    using Wait = Routine::promise_type::Wait;
    switch (promise.wait) {
        case Wait::Frame:
            return true;
        case Wait::Seconds:
            return now >= promise.resumeAtClock;
        case Wait::Until: {
            ++advancing_;  // the condition is the routine's code: it may stop routines
            const bool holds = !promise.condition || promise.condition();
            --advancing_;
            return holds && !entry.stopped;
        }
        // A block of 2 seconds begun at clock 10 steps with 0.25 at 10.5; at 12.3 it is over and
        // steps with exactly 1. The step may stop its own routine, so the flag is read after the
        // call.
        case Wait::During: {
            const bool over = now >= promise.resumeAtClock;
            const float progress =
                over || promise.seconds <= 0.0f
                    ? 1.0f
                    : static_cast<float>((now - promise.startClock) / static_cast<double>(promise.seconds));
            ++advancing_;
            if (promise.step) promise.step(std::min(progress, 1.0f));
            --advancing_;
            return over && !entry.stopped;
        }
        case Wait::Child: {
            // A child that returns resumes its parent directly from resume. This test serves a
            // child that was stopped instead: the parent goes on in its own turn.
            const Entry* child = find(promise.child);
            return !child || child->stopped;
        }
    }
    return true;
}

// Reaches children of children by recursion. It changes flags only, so callers can go on looping
// over entries_.
void RoutineScheduler::markStopped(Entry& entry) {
    entry.stopped = true;
    for (auto& other : entries_)
        if (other->parent == entry.id && !other->stopped) markStopped(*other);
}

void RoutineScheduler::stop(RoutineId id) {
    if (Entry* entry = find(id)) markStopped(*entry);
    collect();
}

void RoutineScheduler::stopOwned(const void* owner, std::string_view name) {
    for (auto& entry : entries_)
        if (entry->owner == owner && entry->parent == 0 && (name.empty() || entry->name == name)) markStopped(*entry);
    collect();
}

// Frees the frames without looking at advancing_, unlike collect. Ids keep counting up afterwards,
// so an old id never matches a later routine.
void RoutineScheduler::clear() {
    for (auto& entry : entries_)
        if (entry->handle) entry->handle.destroy();
    entries_.clear();
}

void RoutineScheduler::advance() {
    // Read once, so that the whole pass is judged against the same frame and time.
    const std::uint64_t frame = clock_.routineFrame();
    const double now = clock_.routineClock();
    // Routines started during this pass were suspended in this frame and are not due yet, so iterating
    // by index over a growing list is safe. A child is put before the current index only when the entry
    // there has just ended (a child handing over to its parent), so the one place it moves along skips nothing.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (entry.stopped || entry.running || !entry.handle || entry.handle.done()) continue;
        if (due(entry, frame, now)) resume(entry);
    }
    collect();
}

void RoutineScheduler::collect() {
    if (advancing_ > 0) return;  // a routine is on the stack: frames are freed once it has suspended
    auto finished = [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; };
    for (auto& entry : entries_)
        if (finished(entry) && entry->handle) {
            entry->handle.destroy();
            entry->handle = {};
        }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), finished), entries_.end());
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    // A stopped entry can stay listed until collect runs, so being found is not enough.
    for (const auto& entry : entries_)
        if (entry->id == id) return !entry->stopped;
    return false;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped && e->parent == 0; }));
}

std::size_t RoutineScheduler::runningCount(const void* owner, std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        return !e->stopped && e->parent == 0 && e->owner == owner && (name.empty() || e->name == name);
    }));
}

double RoutineScheduler::nextTimedWake() const {
    double first = std::numeric_limits<double>::infinity();
    for (const auto& entry : entries_) {
        if (entry->stopped || !entry->handle || entry->handle.done()) continue;
        const auto& promise = entry->handle.promise();
        // A timed block counts by its end, not by its steps. With waits ending at 12 and 9.5 the
        // result is 9.5.
        if (promise.wait == Routine::promise_type::Wait::Seconds || promise.wait == Routine::promise_type::Wait::During)
            first = std::min(first, promise.resumeAtClock);
    }
    return first;
}

void SteppedRoutine::set(Routine routine, const RoutineClock& clock) {
    // A scheduler is bound to its clock for life, so only a different clock needs a new one.
    if (scheduler_ && &scheduler_->clock() == &clock) stop();
    else scheduler_ = std::make_unique<RoutineScheduler>(clock);
    pending_ = std::move(routine);
    hasPending_ = true;
}

void SteppedRoutine::step() {
    if (!scheduler_) return;
    if (hasPending_) {
        hasPending_ = false;
        // start already runs the routine to its first wait, so this step does not advance as well.
        // The id is 0 if it ended there.
        id_ = scheduler_->start(std::move(pending_), this, {});
        return;
    }
    scheduler_->advance();
}

void SteppedRoutine::stop() {
    hasPending_ = false;
    // Destroys the frame of a routine that was set but not yet stepped.
    pending_ = {};
    if (scheduler_ && id_ != 0) scheduler_->stop(id_);
    id_ = 0;
}

// Ids begin at 1, so an id_ of 0 is never found running.
bool SteppedRoutine::running() const { return hasPending_ || (scheduler_ && scheduler_->isRunning(id_)); }

}  // namespace platform
