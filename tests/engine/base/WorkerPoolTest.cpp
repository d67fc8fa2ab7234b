#include "engine/base/WorkerPool.h"

#include "support/LogCapture.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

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

// A machine where threads run out: the pool tries them once, keeps the ones it got, says so in one line
// and from then on runs every job on what it has (on the caller's thread when that is nothing).
TEST(WorkerPoolTest, AFailureToStartThreadsIsRememberedAndSaidOnce) {
    struct Case {
        unsigned threadsThatStart;
        bool jobsRunOnCaller;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.threadsThatStart);
        testing_support::LogCapture log;
        unsigned attempts = 0;
        auto starter = [&](std::function<void()> body) {
            if (attempts++ >= c.threadsThatStart)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(body));
        };
        std::atomic<int> done{0};
        std::atomic<int> onCaller{0};
        const std::thread::id caller = std::this_thread::get_id();
        {
            WorkerPool pool(3, starter);
            for (int i = 0; i < 50; ++i)
                pool.post([&] {
                    onCaller += std::this_thread::get_id() == caller;
                    ++done;
                });
        }
        EXPECT_EQ(done.load(), 50);
        EXPECT_EQ(onCaller.load(), c.jobsRunOnCaller ? 50 : 0);
        EXPECT_EQ(attempts, c.threadsThatStart + 1);
        EXPECT_EQ(log.count("WorkerPool"), 1u);
    }
}

#ifdef __linux__
// A pinned process (taskset -c 5) sees all the machine's cores in hardware_concurrency, but may use one.
TEST(WorkerPoolTest, UsableCoresFollowTheAffinityOfTheCaller) {
    std::thread pinned([] {
        cpu_set_t all;
        ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
        EXPECT_EQ(WorkerPool::countUsableCores(), unsigned(CPU_COUNT(&all)));
        int first = 0;
        while (!CPU_ISSET(first, &all))
            ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        EXPECT_EQ(WorkerPool::countUsableCores(), 1u);
    });
    pinned.join();
}
#endif

} // namespace
