// The drawing threads' pool: runs that block, and runs started while the caller gets on with other work.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/drawing/WorkerPool.h"

using platform::WorkerPool;

TEST(WorkerPoolTest, AStartedRunGoesOnWhileTheCallerWorksAndWaitEndsIt) {
    WorkerPool pool(2);
    std::atomic<bool> go{false};
    std::atomic<int> done{0}, gaveUp{0};
    // Each task holds until the caller says go: had start() run them itself, nobody would say it.
    const std::function<void(int)> task = [&](int) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!go.load() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        if (!go.load()) ++gaveUp;
        ++done;
    };
    pool.start(5, task);
    EXPECT_FALSE(pool.idle());
    go = true;
    pool.wait();
    EXPECT_EQ(done.load(), 5);
    EXPECT_EQ(gaveUp.load(), 0);
    EXPECT_TRUE(pool.idle());
    pool.wait();  // nothing started: returns at once

    // A blocking run after it.
    std::atomic<int> sum{0};
    pool.run(4, [&](int i) { sum += i + 1; });
    EXPECT_EQ(sum.load(), 10);
}

TEST(WorkerPoolTest, WithoutHelpersAStartedRunIsDoneInWait) {
    WorkerPool pool(0);
    int done = 0;  // one thread: no atomics needed
    const std::function<void(int)> task = [&](int) { ++done; };
    EXPECT_TRUE(pool.idle());
    pool.start(3, task);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(pool.idle());
    pool.wait();
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(pool.idle());
}
