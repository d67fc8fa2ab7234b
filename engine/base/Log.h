#pragma once

#include <functional>
#include <string>

namespace engine {

// The debug log: one line per call, "tag: message". Tests install a sink to see what was said.
class Log {
public:
    using Sink = std::function<void(const std::string& tag, const std::string& message)>;

    static void write(const std::string& tag, const std::string& message);
    // printf-style convenience; the formatted text is cut at 1023 bytes.
    static void format(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Replaces the default sink (standard error); an empty sink restores it. Returns the previous one.
    static Sink setSink(Sink sink);
};

} // namespace engine
