#pragma once

#include "core/VelmTypes.h"

#include <cstring>

// Reads the untyped parameter of a view event (eventFromView's void*). The sender owns what it points at
// for the length of the call. A parameter that is missing or of another kind reads as absent, with one log
// line naming the event, so a receiver never dereferences what a sender did not send.
class ViewEventParam {
public:
    // The integer of a Variant parameter; false when it is null or not an integer.
    static bool readInt(const char* eventName, const void* param, int* out);
    // The text of a Variant parameter; false when it is null or not a text.
    static bool readText(const char* eventName, const void* param, std::string* out);
    // A VariantList parameter (a dialog answer: [dialog id, context, ...]); null when it is null or empty.
    static const VariantList* readList(const char* eventName, const void* param);
};

// The entry of a receiver's table (each entry with a `name`) that an event's name picks; null for a name
// the table does not hold, or none.
template <typename Entry, size_t count>
const Entry* findViewEvent(const Entry (&entries)[count], const char* name) {
    if (!name)
        return nullptr;
    for (const Entry& entry : entries)
        if (std::strcmp(name, entry.name) == 0)
            return &entry;
    return nullptr;
}
