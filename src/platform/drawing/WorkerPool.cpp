/*
 * Spreads numbered tasks over helper threads and the thread that waits for them. start() publishes
 * a run under the mutex and wakes the helpers, drain() hands out its indices one by one, and
 * wait() joins in, blocks until nothing is unfinished and clears the run.
 */
#include "platform/drawing/WorkerPool.h"

#include <algorithm>

namespace platform {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int WorkerPool::helpersFor(int most) {
    // hardware_concurrency() may return 0 when the count is unknown; the clamp then gives 0
    // helpers, not -1. With 8 cores and `most` 3 it gives 3.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, std::max(most, 0));
}

void WorkerPool::drain(std::unique_lock<std::mutex>& lock) {
    while (task_ && next_ < count_) {
        // Claimed under the lock, so no two threads get the same index; the task itself runs
        // unlocked so the others can claim theirs meanwhile.
        const int index = next_++;
        const std::function<void(int)>& task = *task_;
        lock.unlock();
        task(index);
        lock.lock();
        if (--unfinished_ == 0) done_.notify_all();
    }
}

void WorkerPool::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::size_t seen = generation_;
    for (;;) {
        // A new generation marks a new run, so a helper that has drained one run sleeps until the
        // next.
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
        drain(lock);
    }
}

void WorkerPool::run(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    if (threads_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    start(count, task);
    wait();
}

void WorkerPool::start(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    unfinished_ = count;
    ++generation_;
    if (!threads_.empty()) wake_.notify_all();
}

void WorkerPool::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!task_) return;
    drain(lock);
    done_.wait(lock, [&] { return unfinished_ == 0; });
    task_ = nullptr;
}

bool WorkerPool::idle() {
    std::lock_guard<std::mutex> lock(mutex_);
    return unfinished_ == 0;
}

}  // namespace platform
