#pragma once
// A small fixed pool of threads for drawing work: started once, each run hands out numbered tasks and
// returns when all are done (the calling thread takes tasks too). Only drawing runs here: the game's own
// logic never leaves the game thread.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
public:
    /// `threads` helpers besides the caller (0: every task runs on the caller).
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(threads_.size()); }
    /// Runs task(0) .. task(count - 1), each once, spread over the helpers and the caller; returns when all
    /// have finished. Not reentrant: one run at a time, from one thread.
    void run(int count, const std::function<void(int)>& task);
    /// Hands task(0) .. task(count - 1) to the helpers and returns at once, so the caller can get on with
    /// other work; wait() ends the run. `task` must live until then. With no helpers the tasks all run in
    /// wait(). Not while another run is going.
    void start(int count, const std::function<void(int)>& task);
    /// Takes the started run's tasks not yet begun on the calling thread too, and returns when all have
    /// finished. Returns at once when no run was started.
    void wait();
    /// Whether the started run's tasks have all finished (true when none was started).
    bool idle();

    /// Helpers worth starting on this machine for drawing: one less than its cores, at most `most`.
    static int helpersFor(int most);

private:
    void work();
    // Takes and runs tasks of the current run until none is left.
    void drain(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int unfinished_ = 0;
    std::size_t generation_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform
