#pragma once

#include <functional>
#include <random>

namespace testing_support {

// Kills a child process with SIGKILL at a random moment inside one of its steps, so a test can show that
// a kill at any moment leaves the store consistent. `steps` runs in a forked child: it does its steps,
// writing one byte to `acknowledgements` after each, and never returns. The parent lets between `fewest`
// and `most` steps finish (the random generator's choice), then waits a random part of one step's length
// (guessed from the steps before) and kills. False, with a test failure naming why, when the child ended
// by itself or reported fewer steps. The caller's connections must not be shared across the fork: reopen
// them first.
bool killInsideAStep(const std::function<void(int acknowledgements)>& steps, int fewest, int most,
                     std::mt19937& random);

} // namespace testing_support
