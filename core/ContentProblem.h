#pragma once

#include <string>

// One finding of a content check (the master tables, the event scripts): where it is and what is wrong,
// printed as "path:line: error: message" or "path:line: warning: message". Line 0 means the whole file.
struct ContentProblem {
    std::string path;
    int line = 0;
    bool isError = true;
    std::string message;

    std::string toString() const {
        return path + ":" + std::to_string(line) + (isError ? ": error: " : ": warning: ") + message;
    }
};
