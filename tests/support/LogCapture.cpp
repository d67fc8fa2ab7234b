/*
 * Swaps the engine's log sink for one that stores each line and its tag in two parallel vectors,
 * which the queries read.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace testing_support {

LogCapture::LogCapture() {
    previousSink = engine::Log::setSink([this](const std::string& tag, const std::string& message) {
        tags.push_back(tag);
        lines.push_back(tag + ": " + message);
    });
}

LogCapture::~LogCapture() {
    engine::Log::setSink(previousSink);
}

std::vector<std::string> LogCapture::getMessages(const std::string& tag) const {
    std::vector<std::string> messages;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The 2 skips the ": " separator: with tag "net", "net: lost" is cut at 5, leaving "lost".
        if (tag.empty() || tags[i] == tag)
            messages.push_back(lines[i].substr(tags[i].size() + 2));
    }
    return messages;
}

size_t LogCapture::count(const std::string& text) const {
    // A line counts once, however often it contains the text.
    return size_t(std::count_if(lines.begin(), lines.end(), [&text](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

void LogCapture::clear() {
    tags.clear();
    lines.clear();
}

} // namespace testing_support
