#pragma once

#include <cstdint>

// When the running boost ends. Each boost item adds a few seconds, from now or from the end of the boost
// that still runs; the end is stored, so a boost goes on across a scene change or a restart and keeps
// counting in real time. The main scene owns it and shows what it says.
class BoostClock {
public:
    // A boost item lasts this many seconds.
    static constexpr uint32_t boostSeconds = 4;

    // Reads the stored end; true when a boost still runs at now.
    bool resume(uint32_t now);
    // Uses one boost item and stores the new end; false, with nothing used, when the player has none.
    bool start(uint32_t now);
    // Only while the visuals are on: a clock set back under a boost that is over does not bring it back.
    bool isRunningAt(uint32_t now) const { return active && finishTimestamp > now; }
    // True once, when the boost the visuals show is over at now: the visuals are to go.
    bool end(uint32_t now);

    uint32_t getFinishTimestamp() const { return finishTimestamp; }
    // The boost visuals are on.
    bool isActive() const { return active; }

private:
    uint32_t finishTimestamp = 0;
    bool active = false;
};
