#include "story/EventTagParser.h"

#include "core/VelmUtil.h"
#include "story/StoryFiles.h"

#include <array>

namespace {

struct TagInfo {
    EventTagParser::Tag tag;
    const char* name;
    std::vector<std::string> keys;
};

// Search order matters: the first opener found decides the tag of the line.
const std::array<TagInfo, 16>& getTagTable() {
    using Tag = EventTagParser::Tag;
    static const std::array<TagInfo, 16> table = {{
        {Tag::BG, "BG", {"BG"}},
        {Tag::IMAGE, "IMAGE", {"IMAGE", "POS", "SIZE", "TAG", "FADE"}},
        {Tag::REFRESH, "REFRESH", {"REFRESH"}},
        {Tag::REMOVE, "REMOVE", {"REMOVE"}},
        {Tag::SPEAKER, "SPEAKER", {"SPEAKER"}},
        {Tag::MOVE_IMAGE, "MOVE_IMAGE", {"TAG", "POS"}},
        {Tag::TERMS, "TERMS", {"TERMS"}},
        {Tag::COLOR_IMAGE, "COLOR_IMAGE", {"TAG", "COLOR"}},
        {Tag::GET_ITEM, "GET_ITEM", {"ITEM_ID"}},
        {Tag::NIKO, "NIKO", {}},
        {Tag::FUTURE_MESSAGE, "FUTURE_MESSAGE", {}},
        {Tag::END_FUTURE_MESSAGE, "END_FUTURE_MESSAGE", {}},
        {Tag::END_NIKO, "END_NIKO", {}},
        {Tag::CHANGE_SCENE, "CHANGE_SCENE", {}},
        {Tag::CHANGE_BGM, "CHANGE_BGM", {"CHANGE_BGM"}},
        {Tag::PLAY_SE, "PLAY_SE", {"PLAY_SE"}},
    }};
    return table;
}

bool holdsOpener(const std::string& line, const char* name) {
    return line.find(std::string("<") + name) != std::string::npos;
}

} // namespace

EventTagParser::Tag EventTagParser::findTag(const std::string& line) {
    for (const TagInfo& info : getTagTable())
        if (holdsOpener(line, info.name))
            return info.tag;
    return Tag::TEXT;
}

std::vector<EventTagParser::Tag> EventTagParser::findAllTags(const std::string& line) {
    std::vector<Tag> tags;
    for (const TagInfo& info : getTagTable())
        if (holdsOpener(line, info.name))
            tags.push_back(info.tag);
    return tags;
}

const char* EventTagParser::getTagName(Tag tag) {
    return tag == Tag::TEXT ? "" : getTagTable()[static_cast<size_t>(tag)].name;
}

const std::vector<std::string>& EventTagParser::getKeysRead(Tag tag) {
    static const std::vector<std::string> none;
    return tag == Tag::TEXT ? none : getTagTable()[static_cast<size_t>(tag)].keys;
}

std::vector<std::string> EventTagParser::extractTagContent(const std::string& line) {
    size_t open = line.find('<');
    if (open == std::string::npos)
        return {};
    size_t close = line.find('>', open + 1);
    std::string inside =
        line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    std::vector<std::string> tokens;
    for (std::string& piece : VelmUtil::splitString(inside, " "))
        if (!piece.empty())
            tokens.push_back(std::move(piece));
    return tokens;
}

void EventTagParser::parseOneTag(const std::string& token, std::string* key, std::string* value) {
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
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           staysInside(path.substr(folder.size()));
}
