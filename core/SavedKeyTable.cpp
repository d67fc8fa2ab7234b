/*
 * Decides whether a key and its value can belong to this game's save. One constant table gives
 * each SavedKey its stored text, the kind and range of its value, what may follow the text as an
 * index and what the value names. findSlot splits a stored key into a SavedSlot by that table,
 * checkInteger or checkText judges the value, and checkAgainstMasters compares index and value
 * with the loaded masters. The checks return "" for a pass, else the rest of a sentence that the
 * caller begins with the key. Their order matters: the master checks convert numbers that the
 * earlier steps have bounded.
 */
#include "core/SavedKeyTable.h"

#include "core/GameIds.h"
#include "core/Masters.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

using Kind = SavedKind;
using Index = SavedIndex;

// The import writes integers as int, so no integer range may go above this.
constexpr int64_t anyCount = INT32_MAX;
// 4294967295 has ten digits, which is the length limit checkText sets for a time.
constexpr int64_t anyTime = UINT32_MAX;

// In the order of SavedKey; the static_assert below keeps the two in step.
constexpr std::array<SavedKeySpec, size_t(SavedKey::COUNT)> table = {{
    {SavedKey::GAME_INIT, "SAVED_KEY_GAME_INIT", Kind::INTEGER, Index::NONE, 0, 1},
    {SavedKey::CURRENT_MONEY, "SAVED_KEY_CURRENT_MONEY", Kind::INTEGER, Index::NONE, 0, anyCount},
    {SavedKey::CURRENT_EXP, "SAVED_KEY_CURRENT_EXP", Kind::INTEGER, Index::NONE, 0, 6},
    {SavedKey::CURRENT_DIVERGENCE, "SAVED_KEY_CURRENT_DIVERGENCE", Kind::INTEGER, Index::NONE, 0, anyCount},
    {SavedKey::CURRENT_ROUTE_ID, "SAVED_KEY_CURRENT_ROUTE_ID", Kind::INTEGER, Index::NONE, 0, anyCount,
     Index::ROUTE},
    {SavedKey::WARP_DEPARTURE_ROUTE_ID, "SAVED_KEY_WARP_DEPARTURE_ROUTE_ID", Kind::INTEGER, Index::NONE, 0,
     anyCount, Index::ROUTE},
    {SavedKey::REVIEW_ALERT_COUNT, "SAVED_KEY_REVIEW_ALERT_COUNT", Kind::INTEGER, Index::NONE, 0, 10},
    {SavedKey::BOOST_ITEM, "SAVED_KEY_BOOST_ITEM", Kind::INTEGER, Index::NONE, 0, anyCount},
    {SavedKey::IS_BOOST_DONE, "SAVED_KEY_IS_BOOST_DONE", Kind::INTEGER, Index::NONE, 0, 1},
    {SavedKey::SOUND_STATE, "SAVED_KEY_SOUND_STATE", Kind::INTEGER, Index::NONE, 0, 1},
    {SavedKey::FOUND_ROUTE_LIST, "SAVED_KEY_FOUND_ROUTE_LIST", Kind::INTEGER, Index::ROUTE, 0, 1},
    {SavedKey::ARCHIVE, "SAVED_KEY_ARCHIVE", Kind::INTEGER, Index::ARCHIVE_SLOT, 0, anyCount,
     Index::AMPLIFIER_LEVEL},
    {SavedKey::TUTORIAL, "SAVED_KEY_TUTORIAL", Kind::INTEGER, Index::TUTORIAL, 0, anyCount, Index::TUTORIAL},
    {SavedKey::FOUND_PRODUCT_LIST, "SAVED_KEY_FOUND_PRODUCT_LIST", Kind::INTEGER, Index::PRODUCT, 0, 1},
    {SavedKey::PURCHAED_PRODUCT_LIST, "SAVED_KEY_PURCHAED_PRODUCT_LIST", Kind::INTEGER, Index::PRODUCT, 0, 1},
    {SavedKey::LAST_STAGE_PRODUCT_FLAG, "SAVED_KEY_LAST_STAGE_PRODUCT_FLAG", Kind::INTEGER,
     Index::LAST_STAGE_SLOT, 0, 1},
    {SavedKey::ACTIVE_MATERIAL_LIST, "SAVED_KEY_ACTIVE_MATERIAL_LIST", Kind::TEXT_LIST, Index::NONE},
    {SavedKey::LAST_MATERIAL_APPEAR_DATE, "SAVED_KEY_LAST_MATERIAL_APPEAR_DATE", Kind::TIME, Index::NONE, 0,
     anyTime},
    {SavedKey::MATERIAL_BOOST_FINISH_TIMESTAMP, "SAVED_KEY_MATERIAL_BOOST_FINISH_TIMESTAMP", Kind::TIME,
     Index::NONE, 0, anyTime},
    {SavedKey::LAST_AD_MOVIE_DATE, "SAVED_KEY_LAST_AD_MOVIE_DATE", Kind::TIME, Index::NONE, 0, anyTime},
    {SavedKey::BOOST_TIME, "SAVED_KEY_BOOST_TIME", Kind::TIME, Index::NONE, 0, anyTime},
    {SavedKey::PLAY_EVENT_INFO, "SAVED_KEY_PLAY_EVENT_INFO", Kind::MAP, Index::NONE},
    {SavedKey::MUSIC_VOLUME, "ORVANTA_MUSIC_VOLUME", Kind::INTEGER, Index::NONE, 0, 100},
    {SavedKey::EFFECTS_VOLUME, "ORVANTA_EFFECTS_VOLUME", Kind::INTEGER, Index::NONE, 0, 100},
    {SavedKey::TEXT_SPEED, "ORVANTA_TEXT_SPEED", Kind::INTEGER, Index::NONE, 0, 1000},
    {SavedKey::AUTO_ADVANCE, "ORVANTA_AUTO_ADVANCE", Kind::INTEGER, Index::NONE, 0, 1},
    {SavedKey::AUTO_ADVANCE_DELAY, "ORVANTA_AUTO_ADVANCE_DELAY", Kind::INTEGER, Index::NONE, 0, 60000},
    {SavedKey::SKIP_READ_PAGES, "ORVANTA_SKIP_READ_PAGES", Kind::INTEGER, Index::NONE, 0, 1},
    {SavedKey::TEXT_SIZE, "ORVANTA_TEXT_SIZE", Kind::INTEGER, Index::NONE, 0, 1},
    {SavedKey::HIGH_CONTRAST_WINDOW, "ORVANTA_HIGH_CONTRAST_WINDOW", Kind::INTEGER, Index::NONE, 0, 1},
    {SavedKey::READ_PAGES, "ORVANTA_READ_PAGES_", Kind::TEXT_LIST, Index::SCRIPT},
    {SavedKey::EVENT_PAGE, "ORVANTA_EVENT_PAGE_", Kind::INTEGER, Index::SCRIPT, 1, anyCount},
    {SavedKey::LAST_SEEN_DATE, "ORVANTA_LAST_SEEN_DATE", Kind::TIME, Index::NONE, 0, anyTime},
    {SavedKey::BOOST_START_DATE, "ORVANTA_BOOST_START_DATE", Kind::TIME, Index::NONE, 0, anyTime},
    {SavedKey::HOST_TIMED_OUT_PURCHASES, "DESKTOP_HOST_TIMED_OUT_PURCHASES", Kind::TEXT, Index::NONE},
    {SavedKey::SEEN_PICTURE, "ORVANTA_SEEN_PICTURE_", Kind::INTEGER, Index::NAME, 0, 1},
    {SavedKey::HEARD_MUSIC, "ORVANTA_HEARD_MUSIC_", Kind::INTEGER, Index::NAME, 0, 1},
    {SavedKey::ACHIEVEMENT, "ORVANTA_ACHIEVEMENT_", Kind::INTEGER, Index::NAME, 0, 1},
    {SavedKey::FUEL_GATHERED, "ORVANTA_FUEL_GATHERED", Kind::INTEGER, Index::NONE, 0, anyCount},
    {SavedKey::PLAY_SECONDS, "ORVANTA_PLAY_SECONDS", Kind::INTEGER, Index::NONE, 0, anyCount},
}};

// getSpec uses the enum value as the position in the table, so two swapped rows would give each
// key the other's rules. A row left out at the end would be zero-filled and carry the first key,
// which fails here too.
constexpr bool isInKeyOrder() {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].key != SavedKey(i))
            return false;
    return true;
}
static_assert(isInKeyOrder(), "the table lists every SavedKey once, in the enum's order");

// Compares characters directly, so the locale has no say and a negative char is harmless, unlike
// with std::isdigit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal without a sign or leading zeros, within the families' range.
bool isCanonicalNumber(const std::string& text) {
    // Five digits at most, so later conversions of an index or a page cannot overflow.
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), isDigit))
        return false;
    // One number has one spelling: "0" and "7" pass, "07" does not. Otherwise two different keys
    // could stand for the same slot.
    return text == "0" || text.front() != '0';
}

bool isNameCharacter(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || c == '_';
}

// The name of a packaged script: lower-case letters, digits and "_", then ".txt".
bool isScriptName(const std::string& text) {
    const std::string suffix = ".txt";
    // The length test comes first because the position given to compare would wrap around for a
    // text shorter than the suffix. It also refuses a bare ".txt".
    if (text.size() <= suffix.size() || text.size() > SavedKeyTable::maxScriptNameLength ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // The part before the suffix may hold no further dot: "ab_1.txt" passes, "a.b.txt" does not.
    return std::all_of(text.begin(), text.end() - suffix.size(), isNameCharacter);
}

// Name characters in parts joined by single "/".
bool isName(const std::string& text) {
    // "bg/room_1" passes; "/bg", "bg/" and "bg//room" do not. The empty test must precede front()
    // and back().
    if (text.empty() || text.size() > SavedKeyTable::maxNameLength || text.front() == '/' ||
        text.back() == '/' || text.find("//") != std::string::npos)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return isNameCharacter(c) || c == '/'; });
}

// Judges only the form of the index. Whether a route, product or tutorial of that number exists is
// left to checkNamed, which needs the masters.
bool takesIndex(const SavedKeySpec& spec, const std::string& index) {
    switch (spec.index) {
    case SavedIndex::NONE:
        return index.empty();
    case SavedIndex::SCRIPT:
        return isScriptName(index);
    case SavedIndex::NAME:
        return isName(index);
    case SavedIndex::LAST_STAGE_SLOT:
        // The single-character rule is what makes the text comparison a numeric one: "10" would
        // otherwise sort between "1" and "6" and pass.
        return isCanonicalNumber(index) && index.size() == 1 && index >= "1" && index <= "6";
    default:
        return isCanonicalNumber(index);
    }
}

const char* describeKind(SavedKind kind) {
    switch (kind) {
    case SavedKind::INTEGER:
        return "an integer";
    case SavedKind::TIME:
        return "a time";
    // Plain texts, lists and maps are all stored as text, so they share one description.
    default:
        return "a text";
    }
}

// "" when the number names what the masters hold.
std::string checkNamed(SavedIndex names, int64_t number, const Masters& masters) {
    const std::string shown = std::to_string(number);
    switch (names) {
    case SavedIndex::ROUTE:
        // The cast loses nothing: an index has at most five digits, and a value has passed a range
        // that ends at INT32_MAX or below.
        return masters.hasRoute(int(number)) ? "" : "names route " + shown + ", which the game does not have";
    case SavedIndex::PRODUCT:
        return masters.findProduct(int(number)) ? ""
                                                : "names product " + shown + ", which the game does not have";
    case SavedIndex::TUTORIAL:
        return masters.findTutorial(int(number))
                   ? ""
                   : "names tutorial " + shown + ", which the game does not have";
    case SavedIndex::ARCHIVE_SLOT:
        // Slot 1 is the amplifier's; no other slot is ever written.
        return number == 1 ? "" : "names archive slot " + shown + ", which the game does not use";
    case SavedIndex::AMPLIFIER_LEVEL:
        return number >= PlayerLimits::FIRST_AMPLIFIER_LEVEL && number <= PlayerLimits::LAST_AMPLIFIER_LEVEL
                   ? ""
                   : "holds amplifier level " + shown + ", which the game does not have";
    // Reached by values that name nothing in the masters, so there is nothing to look up.
    default:
        return "";
    }
}

// The texts a save may hold under one key: longer ones are no value the game wrote.
constexpr size_t maxTextLength = 64 * 1024;

} // namespace

// The reverse of findSlot: stem and index joined give back the stored key.
std::string SavedSlot::getText() const {
    return SavedKeyTable::getSpec(key).text + index;
}

const SavedKeySpec& SavedKeyTable::getSpec(SavedKey key) {
    return table[size_t(key)];
}

const std::vector<SavedKeySpec>& SavedKeyTable::getAll() {
    // Copied from the table once, on the first call, so the returned reference stays good for the
    // rest of the run.
    static const std::vector<SavedKeySpec> all(table.begin(), table.end());
    return all;
}

std::optional<SavedSlot> SavedKeyTable::findSlot(const std::string& text) {
    for (const SavedKeySpec& spec : table) {
        const std::string stem = spec.text;
        if (text.compare(0, stem.size(), stem) != 0)
            continue;
        std::string index = text.substr(stem.size());
        // A refused index does not end the search, because one stem can begin another.
        // "ORVANTA_AUTO_ADVANCE_DELAY" first meets the AUTO_ADVANCE row with "_DELAY" left over,
        // which that row refuses, then matches its own row with an empty index.
        if (takesIndex(spec, index))
            return SavedSlot(spec.key, std::move(index));
    }
    return std::nullopt;
}

std::string SavedKeyTable::checkInteger(const SavedSlot& slot, int64_t value) {
    const SavedKeySpec& spec = getSpec(slot.key);
    // A time counts as a mismatch too: it is kept as a text of digits, so an integer under a time
    // key is refused.
    if (spec.kind != SavedKind::INTEGER)
        return "holds an integer where the game keeps " + std::string(describeKind(spec.kind));
    // Both bounds are allowed. A music volume of 100 passes; 101 gives "holds 101, out of range 0
    // to 100".
    if (value < spec.low || value > spec.high)
        return "holds " + std::to_string(value) + ", out of range " + std::to_string(spec.low) + " to " +
               std::to_string(spec.high);
    return "";
}

std::string SavedKeyTable::checkText(const SavedSlot& slot, const std::string& value) {
    const SavedKeySpec& spec = getSpec(slot.key);
    if (spec.kind == SavedKind::INTEGER)
        return "holds a text where the game keeps an integer";
    // Counted in bytes, not characters; exactly 65536 still passes.
    if (value.size() > maxTextLength)
        return "holds a text of " + std::to_string(value.size()) + " bytes";
    // An empty time passes.
    if (spec.kind == SavedKind::TIME && !value.empty()) {
        // Digits and length are tested before std::stoull, which would throw on other text or on
        // too long a number. "4294967295" passes; "4294967296" also has ten digits but exceeds the
        // range.
        if (!std::all_of(value.begin(), value.end(), isDigit) || value.size() > 10 ||
            std::stoull(value) > uint64_t(spec.high))
            return "holds \"" + value + "\" where the game keeps a time";
    }
    return "";
}

std::string SavedKeyTable::checkAgainstMasters(const SavedSlot& slot, int64_t value, const Masters& masters) {
    const SavedKeySpec& spec = getSpec(slot.key);
    // The kinds left out here have no index to look up as a number: std::stoll would throw on an
    // empty index or a script name, and takesIndex has already held a last-stage slot to 1 to 6.
    if (spec.index != SavedIndex::NONE && spec.index != SavedIndex::SCRIPT &&
        spec.index != SavedIndex::LAST_STAGE_SLOT && spec.index != SavedIndex::NAME)
        if (std::string wrong = checkNamed(spec.index, std::stoll(slot.index), masters); !wrong.empty())
            return wrong;
    // A done tutorial holds its own id; 0 is one not done.
    if (spec.value == SavedIndex::TUTORIAL)
        return value == 0 || std::to_string(value) == slot.index
                   ? ""
                   : "holds " + std::to_string(value) + ", not its tutorial's id";
    // Here the value itself is looked up, apart from the index: under CURRENT_ROUTE_ID it must be
    // a known route, under ARCHIVE a known amplifier level. A value that names nothing passes.
    return checkNamed(spec.value, value, masters);
}

std::string SavedKeyTable::checkAgainstMasters(const SavedSlot& slot, const std::string& value,
                                               const Masters& masters) {
    // Only a list kept per script can be compared with the masters; other texts pass as they are.
    if (getSpec(slot.key).index != SavedIndex::SCRIPT)
        return "";
    const int pages = masters.getScriptPageCount(slot.index);
    // A page count of 0 is taken to mean that the script is unknown, so even an empty list is
    // refused under such a name.
    if (pages == 0)
        return "names a script the game does not have";
    // The reader writes each page it shows once, in order, as "1@2@…".
    const std::string range = "1 to " + std::to_string(pages);
    int last = 0;
    // Each round takes the text up to the next "@". "1@2@5@" gives 1, 2 and 5 with start at 0, 2
    // and 4, and ends at 6. An empty value skips the loop and passes.
    for (size_t start = 0; start < value.size();) {
        size_t end = value.find('@', start);
        if (end == std::string::npos)
            return "holds a list that does not end in \"@\"";
        const std::string entry = value.substr(start, end - start);
        // An entry that is not a plain number becomes 0, so "", "01" and "x" fail the same range
        // test as a page beyond the last.
        const int page = isCanonicalNumber(entry) ? std::stoi(entry) : 0;
        if (page < 1 || page > pages)
            return "holds an entry that is no page of its script (" + range + ")";
        // Pages must rise but may leave gaps: "1@3@" passes in a script of three pages, while
        // "2@1@" and "2@2@" fail at their second entry. As last starts at 0, page 1 can come
        // first.
        if (page <= last)
            return "holds its pages out of order or twice";
        last = page;
        start = end + 1;
    }
    return "";
}
