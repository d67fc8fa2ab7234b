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
    // Starts one worker thread running the given body; throws std::system_error when it cannot.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

    // The starter is std::thread's own unless a test hands in one that fails.
    explicit WorkerPool(unsigned threadCount, ThreadStarter starter = {});
    // Runs the jobs still queued, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues the job; called from one thread only (the main thread). Where no thread could be started the
    // job runs at once on the caller's thread: the threads are tried once, with the first job.
    void post(std::function<void()> job);
    unsigned getThreadCount() const { return threadCount; }
    // The cores the calling thread may run on, at least 1: a pinned or confined process (taskset, a
    // container's CPU set) gets fewer than the machine has, and threads beyond them only take turns.
    static unsigned countUsableCores();

private:
    void startThreads();
    void run();

    unsigned threadCount;
    ThreadStarter starter;
    bool threadsTried = false;
    std::vector<std::thread> threads;
    std::deque<std::function<void()>> jobs;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
};

} // namespace engine
