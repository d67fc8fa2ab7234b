#pragma once

#include <functional>
#include <string>

// The system clipboard as the desktop host uses it: the windowed runtime installs a writer that puts
// text on the real clipboard; without one (headless runs, tests) a write goes nowhere. Main thread only.
class Clipboard {
public:
    using Writer = std::function<void(const std::string& text)>;

    // Installs the writer; an empty one brings back the default that drops the text. Returns the
    // previous writer.
    static Writer setWriter(Writer writer);
    // Hands the text to the writer; false when none is installed.
    static bool setText(const std::string& text);
};
