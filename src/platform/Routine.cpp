/*
 * Starts, resumes and frees coroutines on behalf of their owners. Stopping marks an entry, and
 * collect() destroys its frame and erases it once no routine is executing, since a routine may
 * stop itself or others from inside its own frame. Entries are heap-allocated, so a reference to
 * one survives the list growing when a running routine starts another.
 */
#include "platform/Routine.h"

#include <algorithm>

namespace platform {

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_)
        if (entry->handle) entry->handle.destroy();
}

RoutineId RoutineScheduler::start(Routine routine, const void* owner, std::string name) {
    Routine::Handle handle = routine.release();
    if (!handle) return 0;
    // Set before the first resume: without a clock, waits would be measured from time 0 and frame
    // 0.
    handle.promise().clock = &clock_;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = handle;
    entry->owner = owner;
    entry->name = std::move(name);
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    resume(ref);
    // Copied first because collect() may free the entry that ref names.
    const RoutineId id = ref.id;
    if (ref.stopped || !ref.handle || ref.handle.done()) {
        collect();
        return isRunning(id) ? id : 0;
    }
    return id;
}

// The advancing_ count tracks nesting: it reaches 2 when a resumed routine starts another, and
// collect() frees nothing until it is back to 0. A routine that ran to its end is marked stopped
// here, which makes it collectable.
void RoutineScheduler::resume(Entry& entry) {
    if (entry.stopped || entry.running || !entry.handle || entry.handle.done()) return;
    entry.running = true;
    ++advancing_;
    entry.handle.resume();
    --advancing_;
    entry.running = false;
    if (entry.handle.done()) entry.stopped = true;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& entry : entries_)
        if (entry->id == id) entry->stopped = true;
    collect();
}

void RoutineScheduler::stopOwned(const void* owner, std::string_view name) {
    for (auto& entry : entries_)
        if (entry->owner == owner && (name.empty() || entry->name == name)) entry->stopped = true;
    collect();
}

void RoutineScheduler::clear() {
    for (auto& entry : entries_)
        if (entry->handle) entry->handle.destroy();
    entries_.clear();
}

void RoutineScheduler::advance() {
    const std::uint64_t frame = clock_.routineFrame();
    const double now = clock_.routineClock();
    // Routines started during this pass were suspended in this frame and are not due yet, so iterating
    // by index over a growing list is safe.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (entry.stopped || !entry.handle || entry.handle.done()) continue;
        auto& promise = entry.handle.promise();
        // Suspended in this frame, so not due yet, even after a wait of zero seconds.
        if (promise.suspendedInFrame >= frame) continue;
        // A 0.5 second wait begun at clock 2.0 resumes in the first later frame whose clock reads
        // 2.5 or more.
        if (promise.timed && now < promise.resumeAtClock) continue;
        resume(entry);
    }
    collect();
}

void RoutineScheduler::collect() {
    if (advancing_ > 0) return;  // a routine is on the stack: frames are freed once it has suspended
    auto finished = [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; };
    for (auto& entry : entries_)
        if (finished(entry) && entry->handle) {
            // Entry does not destroy its frame itself, so that happens here before the erase,
            // which keeps the survivors in start order.
            entry->handle.destroy();
            entry->handle = {};
        }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), finished), entries_.end());
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    for (const auto& entry : entries_)
        if (entry->id == id) return !entry->stopped;
    return false;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

std::size_t RoutineScheduler::runningCount(const void* owner, std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        return !e->stopped && e->owner == owner && (name.empty() || e->name == name);
    }));
}

}  // namespace platform
