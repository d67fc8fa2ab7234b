#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Hands a fuzzer's bytes out piece by piece: numbers from the front, texts up to a separator. Every
// harness reads its input through this, so a short input simply gives zeros and empty texts.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : bytes(reinterpret_cast<const char*>(data), size) {}

    // Four bytes as a signed number (fewer when the input runs out).
    int takeInt();
    uint8_t takeByte();
    // Up to the next separator byte (dropped) or the end.
    std::string takeText(char separator = '\n');
    // Everything not taken yet.
    std::string takeRest();
    // The rest cut at every separator byte.
    std::vector<std::string> splitRest(char separator);
    bool isEmpty() const { return position >= bytes.size(); }

    // Drops the engine's log lines: harnesses feed bad input on purpose, and the lines would drown the
    // fuzzer's own output.
    static void silenceLog();
    // A property the parser promises; a broken one aborts, which the fuzzer reports as a crash.
    static void check(bool holds, const char* what);

private:
    std::string bytes;
    size_t position = 0;
};
