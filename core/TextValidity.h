#pragma once

#include <cstddef>
#include <string>

// Finds the first byte of a text the game cannot show as written: a NUL, which ends the text in every
// C string it passes through, or a byte that is not part of well-formed UTF-8, which the labels turn
// into U+FFFD. The master and script checks use it to point writers at the exact byte.
class TextValidity {
public:
    // The 0-based offset of the first bad byte, or std::string::npos when the text is clean.
    static size_t findBadByte(const std::string& text);
    // "a NUL byte" or "invalid UTF-8", for the byte at `offset`.
    static std::string describeBadByte(const std::string& text, size_t offset);
};
