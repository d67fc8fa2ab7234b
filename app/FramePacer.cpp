#include "app/FramePacer.h"

#include <thread>

FramePacer::FramePacer(double intervalSeconds)
    : interval(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(intervalSeconds))),
      nextFrame(Clock::now() + interval) {}

void FramePacer::waitForNextFrame() {
    Clock::time_point now = Clock::now();
    if (now < nextFrame) {
        std::this_thread::sleep_until(nextFrame);
        nextFrame += interval;
        return;
    }
    // More than a frame behind (a blocking vsync, a busy machine, a window being dragged): going on
    // from now keeps the game from running a burst of frames with no time between them.
    nextFrame = now - nextFrame > interval ? now + interval : nextFrame + interval;
}
