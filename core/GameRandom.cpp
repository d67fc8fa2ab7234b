#include "core/GameRandom.h"

namespace {

// The constants of the C library's 48-bit generator.
constexpr uint64_t multiplier = 0x5DEECE66DULL;
constexpr uint64_t increment = 0xB;
constexpr uint64_t mask = (1ULL << 48) - 1;
constexpr uint64_t seedLowBits = 0x330E;

} // namespace

uint64_t GameRandom::state = seedLowBits;
std::optional<long> GameRandom::fixedSeed;

long GameRandom::next() {
    state = (multiplier * state + increment) & mask;
    return long(state >> 17);
}

void GameRandom::seed(long value) {
    // As srand48: the low 32 bits of the seed above the fixed low word.
    state = (uint64_t(uint32_t(value)) << 16) | seedLowBits;
}

void GameRandom::setFixedSeed(std::optional<long> value) {
    fixedSeed = value;
    if (value)
        seed(*value);
}

void GameRandom::seedAtLaunch(long clockSeconds) {
    seed(fixedSeed.value_or(clockSeconds));
}
