#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The orvanta-check program: reads every master and every event script of a resources folder with the
// game's own loaders, prints each problem as "path:line: error: message" (or warning) and a summary line.
// Writers run it before they commit; ./test runs it on the packaged content.
class ContentChecker {
public:
    static constexpr int exitClean = 0;
    static constexpr int exitErrors = 1;
    static constexpr int exitUsage = 2;

    // `arguments` without the program name. Findings and the summary go to `out`; usage errors to `err`.
    // Returns the exit status: clean (warnings allowed), errors found, or bad usage.
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

    static const char* getUsage();
};
