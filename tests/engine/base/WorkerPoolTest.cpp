#include "engine/base/WorkerPool.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace engine;

namespace {

TEST(WorkerPoolTest, EveryJobRunsOffTheCallersThreadBeforeThePoolGoes) {
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        std::atomic<int> done{0};
        std::atomic<int> onCaller{0};
        const std::thread::id caller = std::this_thread::get_id();
        {
            WorkerPool pool(threads);
            for (int i = 0; i < 200; ++i)
                pool.post([&] {
                    if (std::this_thread::get_id() == caller)
                        ++onCaller;
                    ++done;
                });
            // The pool goes with jobs still queued: they run first.
        }
        EXPECT_EQ(done.load(), 200);
        EXPECT_EQ(onCaller.load(), 0);
    }
}

TEST(WorkerPoolTest, JobsRunSideBySide) {
    // Two jobs that each wait for the other can only both finish on two threads.
    WorkerPool pool(2);
    std::promise<void> firstStarted, secondStarted;
    std::future<void> first = firstStarted.get_future(), second = secondStarted.get_future();
    std::atomic<int> finished{0};
    pool.post([&] {
        firstStarted.set_value();
        second.wait();
        ++finished;
    });
    pool.post([&] {
        secondStarted.set_value();
        first.wait();
        ++finished;
    });
    while (finished.load() < 2)
        std::this_thread::yield();
    EXPECT_EQ(finished.load(), 2);
}

} // namespace
