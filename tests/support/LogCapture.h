#pragma once

#include "engine/base/Log.h"

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

// Collects the engine's log lines while it lives, so a test can check what was said (or keep the
// test output quiet); the sink it replaced comes back when it goes. Captures nest: the innermost one
// collects, and they must end in the reverse order they began.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line since the capture began or was last cleared, as "tag: message", oldest first.
    const std::vector<std::string>& getLines() const { return lines; }
    // The tag of each of those lines.
    const std::vector<std::string>& getTags() const { return tags; }
    // The messages alone, of every tag, or only of `tag` when one is given.
    std::vector<std::string> getMessages(const std::string& tag = "") const;
    // How many lines ("tag: message") contain `text`.
    size_t count(const std::string& text) const;
    void clear();

private:
    // tags[i] is the tag of lines[i].
    std::vector<std::string> tags;
    std::vector<std::string> lines;
    engine::Log::Sink previousSink;
};

} // namespace testing_support
