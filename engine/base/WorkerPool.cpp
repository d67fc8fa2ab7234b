/*
 * Runs posted jobs on threads created at the first post, or inside post() when there are none. The
 * mutex guards the job queue and the stopping flag, which the workers share with the posting
 * thread and the destructor.
 */
#include "engine/base/WorkerPool.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <system_error>
#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

namespace engine {

WorkerPool::WorkerPool(unsigned count, ThreadStarter threadStarter)
    : threadCount(count > 0 ? count : 1), starter(std::move(threadStarter)) {
    if (!starter)
        starter = [](std::function<void()> body) { return std::thread(std::move(body)); };
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex so a worker about to sleep cannot miss the wake-up and leave join()
        // waiting forever.
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

unsigned WorkerPool::countUsableCores() {
#ifdef __linux__
    cpu_set_t usable;
    if (sched_getaffinity(0, sizeof usable, &usable) == 0)
        return unsigned(std::max(CPU_COUNT(&usable), 1));
#endif
    // The library may report 0 when it cannot tell the number.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

void WorkerPool::startThreads() {
    // A machine that refuses a thread once refuses it again: the pool keeps what it got and never retries.
    threadsTried = true;
    // A page has one thread: no worker starts there, so post() runs every job at once.
#ifndef __EMSCRIPTEN__
    try {
        while (threads.size() < threadCount)
            threads.push_back(starter([this] { run(); }));
    } catch (const std::system_error& error) {
        Log::format("WorkerPool", "started %zu of %u threads: %s", threads.size(), threadCount, error.what());
    }
#endif
}

void WorkerPool::post(std::function<void()> job) {
    if (!threadsTried)
        startThreads();
    if (threads.empty()) {
        job();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // Empty here means stopping is set, so a worker leaves only once the queue is drained.
            if (jobs.empty())
                return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // Runs with the mutex released, so other workers can take jobs meanwhile; an exception
        // escaping the job would terminate the process.
        job();
    }
}

} // namespace engine
