#pragma once

#include "core/VelmTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Stateless helpers the whole game shares: the saved-state store and its text encodings, the master
// CSV loader and its lookups, and the UTF-8 text helpers views use to measure, cut and break texts.
class VelmUtil {
public:
    // Value kinds of the saved-state store. The pointer handed with each kind points at:
    // INTEGER and TEXT a Variant, TEXT_LIST a std::vector<std::string>, MAP a VariantMap.
    static constexpr int KIND_INTEGER = 0;
    static constexpr int KIND_TEXT = 1;
    static constexpr int KIND_TEXT_LIST = 2;
    static constexpr int KIND_MAP = 3;

    // Saved state. Every write is committed before it returns (the store's own rule, so no flush is
    // needed); an unknown kind stores nothing.
    static void setValueToUserDefault(const std::string& key, const void* value, int kind);
    // False, with *out untouched, when the key is missing, holds a negative integer or an empty text.
    static bool getValueFromUserDefault(const std::string& key, int kind, void* out);
    // Deletes the key whatever it holds; the kind is not looked at.
    static void removeValueFromUserDefault(const std::string& key, int kind);
    // The stored integer, 0 when missing.
    static int getIntValueUserDefault(const std::string& key);
    static void setIntValueUserDefault(const std::string& key, int value);
    // "stem%d": the key of one member of an indexed family.
    static std::string createIndexedKey(const std::string& stem, int index);
    // A time as the store keeps it: whole seconds, "%u".
    static std::string createTimeString(int64_t seconds);
    // The current wall time in whole seconds, from the director's clock.
    static int64_t getCurrentTime();
    // The same as the store's times count it: unsigned 32-bit seconds, so it keeps going past 2038.
    static uint32_t getCurrentTime32();
    // A stored time ("%u" text) read back as unsigned 32-bit: the leading digits; 0 without any, and 0
    // for a value beyond 32 bits, which no time the game wrote can be. Every stored time is read here.
    static uint32_t getTimeFromText(const std::string& text);
    // The time under the key; 0 when it is missing, empty or beyond 32 bits (with a log line).
    static uint32_t getTimeValueUserDefault(const std::string& key);
    static void setTimeValueUserDefault(const std::string& key, uint32_t seconds);

    // The map encoding: "key==I_12@" for integers, "key==S_text@" for texts, in key order.
    static std::string serializeHashToString(const VariantMap& map);
    static VariantMap unSerializeStringToHash(const std::string& text);

    // Reads a text as an integer the C-library way: leading blanks, a sign, the leading digits; no digits
    // gives 0. Values beyond the range of int saturate.
    static int getIntFromText(const std::string& text);
    // Pieces between separators, empty ones kept, except an empty piece after the last separator.
    static std::vector<std::string> splitString(const std::string& text, const std::string& separator);

    // Master data: one packaged CSV file as rows of fields; a missing or empty file gives no rows.
    static MasterTable loadSomeCSV(const std::string& path);
    // A copy of the first row whose column 0 reads as id; the empty row when there is none.
    static MasterRow getArrayFromMasteArrayById(int id, const MasterTable& table);
    // One column of a master row; a column the row does not have reads 0 or "", so short rows never
    // index out of range.
    static int getColumnInt(const MasterRow& row, int column);
    static std::string getColumnText(const MasterRow& row, int column);
    // The text of textColumn with a line break after as many characters as breakColumn says (0: none).
    static std::string getColumnBrokenText(const MasterRow& row, int textColumn, int breakColumn);
    // Appends the rows of table to *out, then orders all of *out by the integer in column (exchangeSort).
    static void sortInfoArray(const MasterTable& table, int column, bool ascending, MasterTable* out);
    // The exchange sort the product list was tuned with: equal keys are never swapped, but items with
    // equal keys may still change places, and that order is what players see.
    template <typename Item, typename Key>
    static void exchangeSort(std::vector<Item>& items, bool ascending, Key keyOf) {
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j)
                if (ascending ? keyOf(items[i]) > keyOf(items[j]) : keyOf(items[i]) < keyOf(items[j]))
                    std::swap(items[i], items[j]);
    }

    // Texts, counted in UTF-8 characters.
    static std::string joinArray(const std::vector<std::string>& items, const std::string& separator);
    static int getUTF8Strlen(const std::string& text);
    // Characters start .. start + count − 1; count 0 means to the end.
    static std::string createMultiSubStr(const std::string& text, int start, int count);
    // A line feed after the first `position` characters; position 0 leaves the text as it is.
    static std::string createChLineString(const std::string& text, int position);
    static std::string changeSeparatorToChLine(const std::string& text, const std::string& separator);
    // A height on the 480-unit screen scale turned into layout units.
    static float convert480HeightToScreenHeight(float height);
};
