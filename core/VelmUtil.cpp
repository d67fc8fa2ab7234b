/*
 * Turns game values into the text the user-default store holds and back, splits master CSV text
 * into rows, and cuts UTF-8 text by characters. No state is kept between calls. Lists and maps are
 * written with the separators and tags below and read back through splitString, so the writing and
 * reading sides have to change together. Column lookups rest on getIntFromText, and measuring and
 * cutting rest on walkCharacters.
 */
#include "core/VelmUtil.h"

#include "core/VelmGlobalData.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"

#include <climits>
#include <cstdio>

namespace {

constexpr const char* logTag = "VelmUtil";
// The separators and tags are part of the saved text, so changing one changes how values already
// stored are read.
constexpr const char* listSeparator = "@";
constexpr const char* entrySeparator = "@";
constexpr const char* keyValueSeparator = "==";
// Both tags are two characters long, and unSerializeStringToHash cuts off exactly two.
constexpr const char* integerTag = "I_";
constexpr const char* textTag = "S_";

engine::UserDefault* getStore() {
    return engine::UserDefault::getInstance();
}

bool containsText(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The encodings have no escaping, so a separator inside a key or value would come back as other
// entries; such elements are left out rather than stored damaged.
bool isStorableMapKey(const std::string& key) {
    // A key ending in '=' would shift the split: "a=" with 1 becomes "a===I_1", which reads back
    // as key "a" and value "=I_1".
    return !containsText(key, entrySeparator) && !containsText(key, keyValueSeparator) &&
           (key.empty() || key.back() != '=');
}

bool isStorableMapText(const std::string& text) {
    // A single '=' is harmless in a value, because the tag stands between it and the key's
    // separator.
    return !containsText(text, entrySeparator) && !containsText(text, keyValueSeparator);
}

// Bytes in the character that starts with `lead`, by the lead byte alone.
size_t getCharacterLength(unsigned char lead) {
    // The bands are tested in rising order, so 0xC3 gives 2 and 0xE3 gives 3. Nothing is
    // validated: a stray continuation byte (0x80 to 0xBF) falls into the two-byte band.
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

// Visits every character as (index, byte offset, byte length). A lead byte that promises more bytes
// than the text has left is clipped to the text's end, so the walk never reads past it.
template <typename Visit> void walkCharacters(const std::string& text, Visit visit) {
    int64_t index = 0;
    for (size_t offset = 0; offset < text.size(); ++index) {
        size_t length = getCharacterLength(static_cast<unsigned char>(text[offset]));
        if (length > text.size() - offset)
            length = text.size() - offset;
        visit(index, offset, length);
        offset += length;
    }
}

} // namespace

// The pointer is cast by kind alone, so the caller has to hand in the type that belongs to the
// kind; a mismatch is undefined behaviour.
void VelmUtil::setValueToUserDefault(const std::string& key, const void* value, int kind) {
    engine::UserDefault* store = getStore();
    // Limited to the known kinds, so an unknown kind passes through every branch without a log
    // line.
    if (!value && kind >= KIND_INTEGER && kind <= KIND_MAP) {
        engine::Log::format(logTag, "no value to store under %s", key.c_str());
    } else if (kind == KIND_INTEGER) {
        store->setIntegerForKey(key, static_cast<const Variant*>(value)->asInt());
    } else if (kind == KIND_TEXT) {
        store->setStringForKey(key, static_cast<const Variant*>(value)->asString());
    } else if (kind == KIND_TEXT_LIST) {
        std::string text;
        for (const std::string& element : *static_cast<const std::vector<std::string>*>(value)) {
            if (containsText(element, listSeparator)) {
                engine::Log::format(logTag, "left out a list element holding \"@\" under %s", key.c_str());
                continue;
            }
            text += element;
            text += listSeparator;
        }
        // Each element is followed by a separator, so {"", "b"} becomes "@b@" and its empty
        // element survives the reading. An empty list becomes "", which reads back as missing.
        store->setStringForKey(key, text);
    } else if (kind == KIND_MAP) {
        store->setStringForKey(key, serializeHashToString(*static_cast<const VariantMap*>(value)));
    }
}

bool VelmUtil::getValueFromUserDefault(const std::string& key, int kind, void* out) {
    if (kind < KIND_INTEGER || kind > KIND_MAP)
        return false;
    if (!out) {
        engine::Log::format(logTag, "no place to read %s into", key.c_str());
        return false;
    }
    if (kind == KIND_INTEGER) {
        // The default of -1 marks a missing key, which is why a stored negative number cannot be
        // told from none.
        int stored = getStore()->getIntegerForKey(key, -1);
        if (stored < 0)
            return false;
        *static_cast<Variant*>(out) = Variant(stored);
        return true;
    }
    std::string stored = getStore()->getStringForKey(key, "");
    if (stored.empty())
        return false;
    if (kind == KIND_TEXT)
        *static_cast<Variant*>(out) = Variant(stored);
    else if (kind == KIND_TEXT_LIST)
        *static_cast<std::vector<std::string>*>(out) = splitString(stored, listSeparator);
    else
        *static_cast<VariantMap*>(out) = unSerializeStringToHash(stored);
    return true;
}

void VelmUtil::removeValueFromUserDefault(const std::string& key, int) {
    getStore()->deleteValueForKey(key);
}

int VelmUtil::getIntValueUserDefault(const std::string& key) {
    Variant value;
    return getValueFromUserDefault(key, KIND_INTEGER, &value) ? value.asInt() : 0;
}

void VelmUtil::setIntValueUserDefault(const std::string& key, int value) {
    Variant stored(value);
    setValueToUserDefault(key, &stored, KIND_INTEGER);
}

std::string VelmUtil::createIndexedKey(const std::string& stem, int index) {
    return stem + std::to_string(index);
}

std::string VelmUtil::createTimeString(int64_t seconds) {
    char buffer[16];
    // The cast wraps modulo 2^32, so 4294967296 becomes "0". The longest result has ten digits and
    // fits the buffer with its terminator.
    std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(static_cast<uint32_t>(seconds)));
    return buffer;
}

uint32_t VelmUtil::getTimeFromText(const std::string& text) {
    size_t position = 0;
    while (position < text.size() && text[position] == ' ')
        ++position;
    uint64_t value = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        value = value * 10 + uint64_t(text[position] - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > UINT32_MAX)
            return 0;
    }
    return uint32_t(value);
}

uint32_t VelmUtil::getTimeValueUserDefault(const std::string& key) {
    Variant stored;
    if (!getValueFromUserDefault(key, KIND_TEXT, &stored))
        return 0;
    uint32_t seconds = getTimeFromText(stored.asString());
    // Zero alone could also be a stored "0"; a nonzero digit in the text tells that the value was
    // refused, not zero.
    if (seconds == 0 && stored.asString().find_first_of("123456789") != std::string::npos)
        engine::Log::format(logTag, "%s holds \"%s\", beyond any time; read as none", key.c_str(),
                            stored.asString().c_str());
    return seconds;
}

void VelmUtil::setTimeValueUserDefault(const std::string& key, uint32_t seconds) {
    Variant text(createTimeString(seconds));
    setValueToUserDefault(key, &text, KIND_TEXT);
}

uint32_t VelmUtil::getCurrentTime32() {
    return static_cast<uint32_t>(getCurrentTime());
}

int64_t VelmUtil::getCurrentTime() {
    return engine::Director::getInstance()->getClock().getWallSeconds();
}

std::string VelmUtil::serializeHashToString(const VariantMap& map) {
    std::string text;
    for (const auto& [key, value] : map) {
        std::string coded;
        // Values of other types have no encoding and are dropped without a log line.
        if (value.getType() == Variant::Type::INTEGER)
            coded = std::string(integerTag) + std::to_string(value.asInt());
        else if (value.getType() == Variant::Type::STRING)
            coded = std::string(textTag) + value.asString();
        else
            continue;
        if (!isStorableMapKey(key) ||
            (value.getType() == Variant::Type::STRING && !isStorableMapText(value.asString()))) {
            engine::Log::format(logTag, "left out map entry \"%s\": it holds a separator", key.c_str());
            continue;
        }
        text += key;
        text += keyValueSeparator;
        text += coded;
        text += entrySeparator;
    }
    return text;
}

VariantMap VelmUtil::unSerializeStringToHash(const std::string& text) {
    VariantMap map;
    // The separator after the last entry yields no extra piece, so it does not show up as a
    // damaged entry.
    for (const std::string& entry : splitString(text, entrySeparator)) {
        std::vector<std::string> parts = splitString(entry, keyValueSeparator);
        // "a==I_12" splits into "a" and "I_12", while "a==" gives one piece and is skipped. An
        // empty text is stored as "a==S_" and so still has two.
        if (parts.size() < 2) {
            engine::Log::format(logTag, "skipped damaged map entry \"%s\"", entry.c_str());
            continue;
        }
        const std::string& coded = parts[1];
        // The size check keeps substr from throwing on a one-character piece. Whatever lacks the
        // integer tag is read as text, also without its first two characters.
        std::string body = coded.size() > 2 ? coded.substr(2) : std::string();
        if (coded.rfind(integerTag, 0) == 0)
            map[parts[0]] = Variant(getIntFromText(body));
        else
            map[parts[0]] = Variant(body);
    }
    return map;
}

int VelmUtil::getIntFromText(const std::string& text) {
    size_t position = 0;
    while (position < text.size() &&
           (text[position] == ' ' || (text[position] >= '\t' && text[position] <= '\r')))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    int64_t value = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        value = value * 10 + (text[position] - '0');
        // Capped one above INT_MAX so that a negative number can reach INT_MIN exactly. The cap
        // also keeps the next multiplication far inside 64 bits: "-99999999999" gives -2147483648,
        // and without the sign 2147483647.
        if (value > int64_t(INT_MAX) + 1)
            value = int64_t(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::vector<std::string> VelmUtil::splitString(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        // Nothing to split at: the text is one piece (searching for "" would never advance).
        engine::Log::write(logTag, "split with an empty separator");
        if (!text.empty())
            pieces.push_back(text);
        return pieces;
    }
    size_t position = 0;
    for (size_t found; (found = text.find(separator, position)) != std::string::npos;
         position = found + separator.size())
        pieces.push_back(text.substr(position, found - position));
    // When the text ends with a separator, position equals its size and no piece is added: "a,,b,"
    // gives "a", "" and "b". An empty text gives no pieces.
    if (position < text.size())
        pieces.push_back(text.substr(position));
    return pieces;
}

MasterTable VelmUtil::loadSomeCSV(const std::string& path) {
    MasterTable table;
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        engine::Log::format(logTag, "master %s is missing or empty", path.c_str());
        return table;
    }
    // Commas split without regard to quotes. A blank line becomes an empty row, and a trailing
    // empty field is dropped ("1,2," has two fields), so readers must expect short rows.
    for (const std::string& line : splitString(text, "\n"))
        table.push_back(splitString(line, ","));
    return table;
}

MasterRow VelmUtil::getArrayFromMasteArrayById(int id, const MasterTable& table) {
    for (const MasterRow& row : table) {
        // A first field without leading digits reads as 0, so id 0 also matches a row that starts
        // with plain text.
        if (!row.empty() && getIntFromText(row[0]) == id)
            return row;
    }
    return MasterRow();
}

std::string VelmUtil::getColumnText(const MasterRow& row, int column) {
    if (column < 0 || static_cast<size_t>(column) >= row.size())
        return std::string();
    return row[static_cast<size_t>(column)];
}

int VelmUtil::getColumnInt(const MasterRow& row, int column) {
    if (column < 0 || static_cast<size_t>(column) >= row.size())
        return 0;
    return getIntFromText(row[static_cast<size_t>(column)]);
}

std::string VelmUtil::getColumnBrokenText(const MasterRow& row, int textColumn, int breakColumn) {
    // A row without the break column reads 0 there, which leaves the text unbroken.
    return createChLineString(getColumnText(row, textColumn), getColumnInt(row, breakColumn));
}

void VelmUtil::sortInfoArray(const MasterTable& table, int column, bool ascending, MasterTable* out) {
    if (!out) {
        engine::Log::write(logTag, "sort without a result table");
        return;
    }
    // Copied first: table may be *out itself.
    MasterTable added = table;
    out->insert(out->end(), added.begin(), added.end());

    // Rows too short for the column sort as 0. Equal keys can change order: ascending 2a, 2b, 1
    // swaps 2a with 1 and ends as 1, 2b, 2a.
    exchangeSort(*out, ascending, [column](const MasterRow& row) { return getColumnInt(row, column); });
}

std::string VelmUtil::joinArray(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += separator;
        text += items[i];
    }
    return text;
}

int VelmUtil::getUTF8Strlen(const std::string& text) {
    int64_t count = 0;
    walkCharacters(text, [&count](int64_t, size_t, size_t) { ++count; });
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

std::string VelmUtil::createMultiSubStr(const std::string& text, int start, int count) {
    std::string result;
    // Added in 64 bits, so a large start and count cannot overflow.
    int64_t end = int64_t(start) + count;
    walkCharacters(text, [&](int64_t index, size_t offset, size_t length) {
        // Indexes count characters while the append uses bytes: for "aéb" with start 1 and count
        // 1, the two bytes at offset 1 are copied. A negative count puts end before start and
        // selects nothing.
        bool inside = count != 0 ? (index >= start && index < end) : index >= start;
        if (inside)
            result.append(text, offset, length);
    });
    return result;
}

std::string VelmUtil::createChLineString(const std::string& text, int position) {
    // Needed because a count of 0 means "to the end" in createMultiSubStr: without this return,
    // the whole text would appear twice. A position past the end still adds the line feed, so "ab"
    // at 5 gives "ab" and a line feed.
    if (position == 0)
        return text;
    return createMultiSubStr(text, 0, position) + "\n" + createMultiSubStr(text, position, 0);
}

std::string VelmUtil::changeSeparatorToChLine(const std::string& text, const std::string& separator) {
    // A separator at the very end leaves no line feed behind, since splitString drops the empty
    // last piece.
    return joinArray(splitString(text, separator), "\n");
}

float VelmUtil::convert480HeightToScreenHeight(float height) {
    // The visible height, not the design frame's: on a screen wider than 9:16 the frame reaches past it.
    float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // The height is taken as a share of 480 and applied to the visible height in layout units:
    // with 1920 visible, a scale of 3 and a height of 120, 640 * 0.25 gives 160.
    return visibleHeight / VelmGlobalData::sharedManager()->getScaleX() * (height / 480);
}
