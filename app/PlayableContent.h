#pragma once

#include <string>

// The content check a run of the game passes before it plays: the masters and the scripts by the
// content checker's own rules, and every script the routes play present. Content that orvanta-check
// faults is refused with its first error instead of being shown wrong (a missing prologue skipped in
// silence, an autoplay counting an empty route master as everything reached).
class PlayableContent {
public:
    // Why the resources folder the engine reads cannot be played, naming the first error; "" when it can.
    static std::string findWhyUnplayable();

private:
    static std::string findFirstError();
};
