/*
 * Sends log lines to an installed sink, or to standard error without one. One mutex guards the
 * sink, so lines from several threads do not mix and the sink is not replaced during a call.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::mutex sinkMutex;
Log::Sink currentSink;

} // namespace

void Log::write(const std::string& tag, const std::string& message) {
    std::lock_guard lock(sinkMutex);
    if (currentSink) {
        // Runs with the lock held, and the mutex is not recursive: a sink must not log or call
        // setSink.
        currentSink(tag, message);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", tag.c_str(), message.c_str());
}

void Log::format(const char* tag, const char* format, ...) {
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    write(tag, buffer);
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex);
    // After the swap the parameter holds the previous sink, which is what gets returned.
    std::swap(currentSink, sink);
    return sink;
}

} // namespace engine
