#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads for self-contained work off the main thread: the texture cache finishes large
// pictures here. A job may touch only what it owns (no nodes, no caches, no game code), so nothing
// ever calls back into the game from a worker. The threads start with the first job.
class WorkerPool {
public:
    explicit WorkerPool(unsigned threadCount);
    // Runs the jobs still queued, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues the job; called from one thread only (the main thread). Where no thread can be started the
    // job runs at once on the caller's thread.
    void post(std::function<void()> job);
    unsigned getThreadCount() const { return threadCount; }

private:
    void startThreads();
    void run();

    unsigned threadCount;
    std::vector<std::thread> threads;
    std::deque<std::function<void()>> jobs;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
};

} // namespace engine
