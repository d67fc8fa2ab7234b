#pragma once

#include <chrono>

// Holds the window's frame loop to the director's animation interval where vsync does not (SDL's
// software renderer, a virtual display): it sleeps until the next frame is due, and after a stall it
// starts the schedule again rather than rushing frames to catch up.
class FramePacer {
public:
    explicit FramePacer(double intervalSeconds);

    // Returns once the next frame is due (at once when it is already late).
    void waitForNextFrame();

private:
    using Clock = std::chrono::steady_clock;

    Clock::duration interval;
    Clock::time_point nextFrame;
};
