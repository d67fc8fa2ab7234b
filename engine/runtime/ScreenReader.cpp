#include "engine/runtime/ScreenReader.h"

#include <utility>

namespace engine {

namespace {

ScreenReader::Reader& installed() {
    static ScreenReader::Reader reader;
    return reader;
}

} // namespace

ScreenReader::Reader ScreenReader::setReader(Reader reader) {
    return std::exchange(installed(), std::move(reader));
}

void ScreenReader::announce(const std::string& words) {
    // A copy, so that a reader replacing itself while it runs stays alive until it returns.
    Reader reader = installed();
    if (reader)
        reader(words);
}

} // namespace engine
