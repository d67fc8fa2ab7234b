/*
 * Turns one script line into a tag and its decoded arguments. The caller runs the steps in order:
 * findTag picks the tag, parseTokens cuts the line into keys and values, and decode runs the
 * decoder in the tag's row over them. KeyValues stands between tokens and decoders and keeps just
 * the keys the row lists, so a decoder asking for an unlisted key finds it absent. The path
 * functions at the end are separate: they test a decoded text before it is used as a picture path.
 * Nothing is remembered from one line to the next.
 */
#include "story/EventTagParser.h"

#include "core/VelmUtil.h"
#include "story/StoryFiles.h"

#include <array>
#include <string_view>

namespace {

using Tag = EventTagParser::Tag;
using KeyValues = EventTagParser::KeyValues;
using Arguments = EventTagParser::Arguments;
// Fills the arguments from the keys of one line; name is the tag's own name.
using Decoder = void (*)(std::string_view name, const KeyValues& values, Arguments& arguments);

// For tags that say everything by their name. With it each row has a decoder, and decode needs no
// null check.
void decodeNothing(std::string_view, const KeyValues&, Arguments&) {}

// Each BG token acts in turn, up to a CLEAR.
void decodeBackgrounds(std::string_view name, const KeyValues& values, Arguments& arguments) {
    // getAll returns copies, so moving a value out leaves KeyValues whole. "BG=a.png BG=CLEAR
    // BG=b.png" gives backgrounds [a.png] and clearsBackgrounds true; b.png is dropped.
    for (std::string& value : values.getAll(std::string(name))) {
        if (value == "CLEAR") {
            arguments.clearsBackgrounds = true;
            return;
        }
        arguments.backgrounds.push_back(std::move(value));
    }
}

// The tags whose one key is their name.
void decodeOwnValue(std::string_view name, const KeyValues& values, Arguments& arguments) {
    std::string key(name);
    // Tells a missing key from an empty value: "SPEAKER=" and a bare "SPEAKER" both count as
    // given.
    arguments.given = values.has(key);
    arguments.text = values.get(key).value;
    arguments.number = values.getNumber(key);
}

void decodePicture(std::string_view, const KeyValues& values, Arguments& arguments) {
    arguments.text = values.get("IMAGE").value;
    // The list has two entries even when POS is missing or short, so the player may index it
    // without a size check. SIZE and COLOR keep the same rule with their own counts.
    arguments.position = values.getNumbers("POS", 2);
    arguments.size = values.getNumbers("SIZE", 2);
    arguments.number = values.getNumber("TAG");
    // Presence alone counts; a value after FADE is not read.
    arguments.fade = values.has("FADE");
}

void decodeMove(std::string_view, const KeyValues& values, Arguments& arguments) {
    // A missing TAG reads as 0, which the player takes as no picture at all.
    arguments.number = values.getNumber("TAG");
    arguments.position = values.getNumbers("POS", 2);
}

void decodeColour(std::string_view, const KeyValues& values, Arguments& arguments) {
    arguments.number = values.getNumber("TAG");
    arguments.color = values.getNumbers("COLOR", 3);
}

void decodeItem(std::string_view, const KeyValues& values, Arguments& arguments) {
    arguments.number = values.getNumber("ITEM_ID");
}

// The name serves as the opener searched for, as the text getTagName returns and, for
// decodeOwnValue and decodeBackgrounds, as the key to read.
struct TagRow {
    Tag tag;
    std::string_view name;
    // The keys the tag reads; the places after the last stay empty.
    std::array<std::string_view, 5> keys;
    Decoder decode;
};

// Search order matters: the first opener found decides the tag of the line.
constexpr std::array<TagRow, EventTagParser::tagCount> tagTable = {{
    {Tag::BG, "BG", {"BG"}, decodeBackgrounds},
    {Tag::IMAGE, "IMAGE", {"IMAGE", "POS", "SIZE", "TAG", "FADE"}, decodePicture},
    {Tag::REFRESH, "REFRESH", {"REFRESH"}, decodeOwnValue},
    {Tag::REMOVE, "REMOVE", {"REMOVE"}, decodeOwnValue},
    {Tag::SPEAKER, "SPEAKER", {"SPEAKER"}, decodeOwnValue},
    {Tag::MOVE_IMAGE, "MOVE_IMAGE", {"TAG", "POS"}, decodeMove},
    {Tag::TERMS, "TERMS", {"TERMS"}, decodeOwnValue},
    {Tag::COLOR_IMAGE, "COLOR_IMAGE", {"TAG", "COLOR"}, decodeColour},
    {Tag::GET_ITEM, "GET_ITEM", {"ITEM_ID"}, decodeItem},
    {Tag::NIKO, "NIKO", {}, decodeNothing},
    {Tag::FUTURE_MESSAGE, "FUTURE_MESSAGE", {}, decodeNothing},
    {Tag::END_FUTURE_MESSAGE, "END_FUTURE_MESSAGE", {}, decodeNothing},
    {Tag::END_NIKO, "END_NIKO", {}, decodeNothing},
    {Tag::CHANGE_SCENE, "CHANGE_SCENE", {}, decodeNothing},
    {Tag::CHANGE_BGM, "CHANGE_BGM", {"CHANGE_BGM"}, decodeOwnValue},
    {Tag::PLAY_SE, "PLAY_SE", {"PLAY_SE"}, decodeOwnValue},
}};

// Rows are found by their tag, so each must stand at its tag's place, and a tag without a row leaves a
// place with the wrong tag.
constexpr bool rowsStandAtTheirTags() {
    // A row left out leaves a zeroed entry with tag BG and an empty name. At place 0 the tag would
    // still match, so the name is tested too.
    for (size_t i = 0; i < tagTable.size(); ++i)
        if (tagTable[i].tag != static_cast<Tag>(i) || tagTable[i].name.empty())
            return false;
    return true;
}
static_assert(rowsStandAtTheirTags(), "every tag but TEXT needs its row, in the order of Tag");

// The tag must not be TEXT: its number is tagCount, one past the end of the table. Callers test
// for TEXT first.
const TagRow& getRow(Tag tag) {
    return tagTable[static_cast<size_t>(tag)];
}

// The "<" must stand right before the name, so "<END_NIKO" is not taken for NIKO. The end of the
// name is not tested, so a new tag whose name begins with another tag's name must stand before it
// in the table.
bool holdsOpener(const std::string& line, std::string_view name) {
    return line.find("<" + std::string(name)) != std::string::npos;
}

} // namespace

EventTagParser::Tag EventTagParser::findTag(const std::string& line) {
    // Table order decides, not the order on the line: "<PLAY_SE=1><BG=a.png>" is a BG line.
    for (const TagRow& row : tagTable)
        if (holdsOpener(line, row.name))
            return row.tag;
    return Tag::TEXT;
}

std::vector<EventTagParser::Tag> EventTagParser::findAllTags(const std::string& line) {
    std::vector<Tag> tags;
    for (const TagRow& row : tagTable)
        if (holdsOpener(line, row.name))
            tags.push_back(row.tag);
    return tags;
}

const char* EventTagParser::getTagName(Tag tag) {
    // The names are literals, so their views end in a terminating zero.
    return tag == Tag::TEXT ? "" : getRow(tag).name.data();
}

std::vector<std::string> EventTagParser::getKeysRead(Tag tag) {
    std::vector<std::string> keys;
    if (tag == Tag::TEXT)
        return keys;
    for (std::string_view key : getRow(tag).keys)
        if (!key.empty())
            keys.emplace_back(key);
    return keys;
}

bool EventTagParser::readsKey(Tag tag, const std::string& key) {
    // Rows fill their unused places with empty keys, so an empty key would match one of those if
    // it were let through.
    if (tag == Tag::TEXT || key.empty())
        return false;
    for (std::string_view read : getRow(tag).keys)
        if (read == key)
            return true;
    return false;
}

EventTagParser::Arguments EventTagParser::decode(Tag tag, const std::vector<Token>& tokens) {
    Arguments arguments;
    // The KeyValues exists only for this call, so a decoder must copy what it keeps into the
    // arguments.
    if (tag != Tag::TEXT)
        getRow(tag).decode(getRow(tag).name, KeyValues(tag, tokens), arguments);
    return arguments;
}

EventTagParser::KeyValues::KeyValues(Tag tag, const std::vector<Token>& tokens) {
    // Tokens with the same key gather in line order; get relies on that to return the last one and
    // getAll to return them all.
    for (const Token& token : tokens)
        if (readsKey(tag, token.key))
            tokensByKey[token.key].push_back(token);
}

bool EventTagParser::KeyValues::has(const std::string& key) const {
    return tokensByKey.count(key) > 0;
}

const EventTagParser::Token& EventTagParser::KeyValues::get(const std::string& key) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const Token absent;
    auto found = tokensByKey.find(key);
    // An entry is made only when a token is pushed into it, so its list has a last element.
    return found == tokensByKey.end() ? absent : found->second.back();
}

std::vector<std::string> EventTagParser::KeyValues::getAll(const std::string& key) const {
    std::vector<std::string> values;
    auto found = tokensByKey.find(key);
    if (found != tokensByKey.end())
        for (const Token& token : found->second)
            values.push_back(token.value);
    return values;
}

int EventTagParser::KeyValues::getNumber(const std::string& key) const {
    return readInteger(get(key).value);
}

std::vector<int> EventTagParser::KeyValues::getNumbers(const std::string& key, int count) const {
    return readIntegers(get(key).value, count);
}

std::vector<std::string> EventTagParser::extractTagContent(const std::string& line) {
    size_t open = line.find('<');
    if (open == std::string::npos)
        return {};
    size_t close = line.find('>', open + 1);
    // Text before the "<" and after the ">" is dropped: "<IMAGE=a.png TAG=3> x" gives "IMAGE=a.png
    // TAG=3".
    std::string inside =
        line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    std::vector<std::string> tokens;
    // Doubled spaces leave empty pieces, which are skipped. A value cannot hold a space:
    // "SPEAKER=A B" becomes the tokens "SPEAKER=A" and "B".
    for (std::string& piece : VelmUtil::splitString(inside, " "))
        if (!piece.empty())
            tokens.push_back(std::move(piece));
    return tokens;
}

void EventTagParser::parseOneTag(const std::string& token, std::string* key, std::string* value) {
    // "A=B=C" gives key "A" and value "B"; the rest is dropped.
    std::vector<std::string> pieces = VelmUtil::splitString(token, "=");
    *key = pieces.empty() ? std::string() : pieces[0];
    if (pieces.size() > 1)
        *value = pieces[1];
}

std::vector<EventTagParser::Token> EventTagParser::parseTokens(const std::string& line) {
    std::vector<Token> tokens;
    for (const std::string& text : extractTagContent(line)) {
        Token token;
        parseOneTag(text, &token.key, &token.value);
        // Asked of the text itself, because "KEY=" and "KEY" both end up with an empty value.
        token.hasValue = text.find('=') != std::string::npos;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

int EventTagParser::readInteger(const std::string& value) {
    return VelmUtil::getIntFromText(value);
}

std::vector<int> EventTagParser::readIntegers(const std::string& value, int count) {
    std::vector<std::string> pieces = VelmUtil::splitString(value, ",");
    // Starts as count zeros, so the size never depends on the text. With count 2, "10" gives 10, 0
    // and "10,20,30" gives 10, 20.
    std::vector<int> numbers(static_cast<size_t>(count), 0);
    for (size_t i = 0; i < numbers.size() && i < pieces.size(); ++i)
        numbers[i] = readInteger(pieces[i]);
    return numbers;
}

namespace {

// A relative path that cannot climb: no "..", no backslash, no leading "/".
bool staysInside(const std::string& relative) {
    return !relative.empty() && relative.front() != '/' && relative.find("..") == std::string::npos &&
           relative.find('\\') == std::string::npos;
}

} // namespace

std::string EventTagParser::createBackgroundPath(const std::string& value) {
    return staysInside(value) ? StoryFiles::BACKGROUND_FOLDER + value : std::string();
}

bool EventTagParser::isPicturePath(const std::string& path) {
    const std::string folder = StoryFiles::PICTURE_FOLDER;
    // The right start is not enough: "Images/event/../x.png" has it, but the remaining "../x.png"
    // fails staysInside. The size test refuses the bare folder.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           staysInside(path.substr(folder.size()));
}
