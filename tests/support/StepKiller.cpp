/*
 * Forks a child that runs the steps, counts the bytes it sends through a pipe, and kills it during
 * the step after a randomly chosen count. The wait status then tells whether the kill ended it.
 */
#include "support/StepKiller.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

bool killInsideAStep(const std::function<void(int acknowledgements)>& steps, int fewest, int most,
                     std::mt19937& random) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe for the child";
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot fork";
        return false;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        steps(pipeEnds[1]);
        // _exit keeps the child from returning into the parent's test run and from running its
        // exit handlers.
        _exit(0);
    }
    // With this write end open, read would never see the end of the pipe if the child ended early.
    close(pipeEnds[1]);
    const int stepsBeforeKill = std::uniform_int_distribution<int>(fewest, most)(random);
    char done = 0;
    int finished = 0;
    // Timing starts after the first step, leaving out start-up; after 5 steps the elapsed time is
    // divided by 4.
    auto firstStepEnd = std::chrono::steady_clock::now();
    while (finished < stepsBeforeKill && read(pipeEnds[0], &done, 1) == 1)
        if (++finished == 1)
            firstStepEnd = std::chrono::steady_clock::now();
    // A random moment inside the next step, which takes about as long as the ones before it.
    const auto stepLength = (std::chrono::steady_clock::now() - firstStepEnd) / std::max(1, finished - 1);
    const long nanoseconds = std::uniform_int_distribution<long>(
        0, long(std::chrono::duration_cast<std::chrono::nanoseconds>(stepLength).count()))(random);
    pollfd next{pipeEnds[0], POLLIN, 0};
    const timespec moment{nanoseconds / 1000000000, nanoseconds % 1000000000};
    // Waits for the chosen moment, but wakes early if another byte arrives or the child closes the
    // pipe.
    ppoll(&next, 1, &moment, nullptr);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    if (!WIFSIGNALED(status)) {
        ADD_FAILURE() << "the child ended by itself with " << WEXITSTATUS(status);
        return false;
    }
    if (finished != stepsBeforeKill) {
        ADD_FAILURE() << "the child reported " << finished << " of " << stepsBeforeKill << " steps";
        return false;
    }
    return true;
}

} // namespace testing_support
