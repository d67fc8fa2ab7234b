/*
 * Walks a text one UTF-8 sequence at a time and stops at the first one that is malformed or is a
 * NUL. The offset reported is where the sequence starts, not the later byte that broke it. Naming
 * the problem is a second step, which looks at the byte at that offset again.
 */
#include "core/TextValidity.h"

namespace {

// The length of the well-formed sequence starting at `at`, or 0 (overlong forms, surrogates and code
// points above U+10FFFF are not well-formed).
size_t measureSequence(const std::string& text, size_t at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    // Tested before any later byte is read: E3 81 at the end of a text promises 3 bytes, has 2,
    // and gives 0.
    if (length == 0 || at + length > text.size())
        return 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Four leads narrow the second byte: E0 80 80 is overlong and fails the A0 minimum, while ED
    // A0 80 is a surrogate and fails the 9F maximum.
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = at + 2; i < at + length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

} // namespace

size_t TextValidity::findBadByte(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        size_t length = text[at] == '\0' ? 0 : measureSequence(text, at);
        if (length == 0)
            return at;
        at += length;
    }
    return std::string::npos;
}

std::string TextValidity::describeBadByte(const std::string& text, size_t offset) {
    return offset < text.size() && text[offset] == '\0' ? "a NUL byte" : "invalid UTF-8";
}
