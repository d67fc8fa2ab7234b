#pragma once

#include <cstdint>
#include <optional>

// The game's one source of random numbers: where a material appears, which fan picture, which cheer.
// It is the C library's lrand48 generator (48-bit linear congruential, the same numbers from the same
// seed), kept here so that a run with a fixed seed (--seed, the tests) draws exactly what it drew before
// and nothing else in the process can move it. Main thread only.
class GameRandom {
public:
    // The next number, 0 to 2^31 − 1.
    static long next();
    // The next number below bound (bound > 0).
    static int nextBelow(int bound) { return int(next() % bound); }
    // Starts the sequence of this seed.
    static void seed(long value);
    // With a seed: starts its sequence now, and every launch from now on starts it again, whatever its
    // clock says. Without one, launches seed from the clock.
    static void setFixedSeed(std::optional<long> value);
    // The launch's seeding (the root scene's): the fixed seed when there is one, else the clock.
    static void seedAtLaunch(long clockSeconds);

private:
    static uint64_t state;
    static std::optional<long> fixedSeed;
};
