#pragma once

#include <cstdint>

namespace engine {

// Where the engine and the game read the time: wall time in whole seconds since 1970 and a
// high-resolution time in seconds. Tests and the headless runner install a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t getWallSeconds() const = 0;
    virtual double getSeconds() const = 0;
};

// The real clocks of the machine.
class SystemClock : public Clock {
public:
    int64_t getWallSeconds() const override;
    double getSeconds() const override;
};

// A clock that moves only when told: `advance` moves both readings together.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t wallSeconds = 1767225600);

    int64_t getWallSeconds() const override;
    double getSeconds() const override { return seconds; }
    void advance(double deltaSeconds);
    void setWallSeconds(int64_t wallSeconds);

private:
    int64_t wallBase;
    double seconds = 0;
    double secondsAtWallBase = 0;
};

} // namespace engine
