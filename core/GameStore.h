#pragma once

#include "core/SavedKeyTable.h"
#include "core/VelmTypes.h"
#include "engine/io/UserDefault.h"

#include <cstdint>
#include <string>
#include <vector>

// The game's one way into the settings store: every read and write names a slot of SavedKeyTable, and the
// value goes through the encoding of the slot's kind (the VelmUtil store operations). A missing key, a
// negative integer and an empty text read as missing. Every write is committed before it returns; hold a
// Group to make several writes one commit. Main thread only.
class GameStore {
public:
    // Writes made while it lives commit together (groups nest): a kill half-way keeps none of them.
    using Group = engine::UserDefault::ScopedTransaction;

    // The stored integer; 0 when missing.
    static int getInt(const SavedSlot& slot);
    // The stored integer, or fallback when missing.
    static int getInt(const SavedSlot& slot, int fallback);
    static void setInt(const SavedSlot& slot, int value);
    // A flag family's member is set when it holds anything but 0.
    static bool isSet(const SavedSlot& slot) { return getInt(slot) != 0; }

    // The stored time; 0 when missing, empty or beyond 32 bits (with a log line).
    static uint32_t getTime(const SavedSlot& slot);
    static void setTime(const SavedSlot& slot, uint32_t seconds);

    static std::vector<std::string> getList(const SavedSlot& slot);
    static void setList(const SavedSlot& slot, const std::vector<std::string>& elements);
    static VariantMap getMap(const SavedSlot& slot);
    static void setMap(const SavedSlot& slot, const VariantMap& map);
    // A TEXT slot's text, or a TIME slot's as written.
    static std::string getText(const SavedSlot& slot);
    static void setText(const SavedSlot& slot, const std::string& text);

    static bool has(const SavedSlot& slot);
    // Writes the store has refused so far (a full disk, a store gone): a change tells a caller that what
    // it wrote did not take effect.
    static int getRefusedWriteCount() { return engine::UserDefault::getInstance()->getFailedWriteCount(); }
    static void remove(const SavedSlot& slot);
};
