#pragma once

#include <cstdint>
#include <string>

// Times the game keeps in the settings store as "%u" text: whole seconds since 1970 as unsigned 32-bit
// numbers, so they stay right past 2038, where a signed reading would saturate.
class StoredTime {
public:
    // The time under the key; 0 when it is missing or is not a number of that range.
    static uint32_t read(const std::string& key);
    // The current wall time as the store keeps it.
    static uint32_t now();
    static void store(const std::string& key, uint32_t seconds);
};
