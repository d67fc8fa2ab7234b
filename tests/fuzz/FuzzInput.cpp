/*
 * Reads the bytes through one position that moves forward and stops at the end, so the take
 * methods can be mixed in any order.
 */
#include "FuzzInput.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>

int FuzzInput::takeInt() {
    uint32_t value = 0;
    // The first byte is the highest: 0, 0, 1, 2 give 258, while a lone 1 gives 16777216.
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | takeByte();
    return int(value);
}

uint8_t FuzzInput::takeByte() {
    return position < bytes.size() ? uint8_t(bytes[position++]) : 0;
}

std::string FuzzInput::takeText(char separator) {
    size_t end = bytes.find(separator, position);
    if (end == std::string::npos)
        end = bytes.size();
    std::string text = bytes.substr(position, end - position);
    // Stepping over the separator keeps splitRest from looping forever on empty pieces.
    position = end < bytes.size() ? end + 1 : end;
    return text;
}

std::string FuzzInput::takeRest() {
    std::string rest = bytes.substr(position);
    position = bytes.size();
    return rest;
}

std::vector<std::string> FuzzInput::splitRest(char separator) {
    std::vector<std::string> pieces;
    while (!isEmpty())
        pieces.push_back(takeText(separator));
    return pieces;
}

void FuzzInput::silenceLog() {
    engine::Log::setSink([](const std::string&, const std::string&) {});
}

void FuzzInput::check(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}
