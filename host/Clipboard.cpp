#include "host/Clipboard.h"

#include <utility>

namespace {

Clipboard::Writer& installed() {
    static Clipboard::Writer writer;
    return writer;
}

} // namespace

Clipboard::Writer Clipboard::setWriter(Writer writer) {
    return std::exchange(installed(), std::move(writer));
}

bool Clipboard::setText(const std::string& text) {
    // A copy, so that a writer replacing itself while it runs stays alive until it returns.
    Writer writer = installed();
    if (!writer)
        return false;
    writer(text);
    return true;
}
