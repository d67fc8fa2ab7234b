#pragma once

#include "core/VelmTypes.h"

#include <cstddef>
#include <string>

// One field of a master row, read the way every master is read: a column the row does not have reads as
// an empty text or 0, so a short or missing row never reads out of range.
class MasterColumn {
public:
    static std::string getText(const MasterRow& row, size_t column);
    // The field read with the decimal rule (leading digits, else 0).
    static int getInt(const MasterRow& row, size_t column);
    // The text of textColumn with a line break after as many characters as breakColumn says (0: none).
    static std::string getBrokenText(const MasterRow& row, size_t textColumn, size_t breakColumn);
};
