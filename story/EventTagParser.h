#pragma once

#include <string>
#include <vector>

// Reads the tag lines of event scripts: which tag a line holds, its tokens, each token's key and value,
// and the number lists of POS, SIZE and COLOR. Shared by the event player and the content checker, so
// both read a line the same way. No scene code.
class EventTagParser {
public:
    // The tags, in the order a line is searched for their openers ("<BG" first). TEXT: no opener, the
    // line is dialogue.
    enum class Tag {
        BG,
        IMAGE,
        REFRESH,
        REMOVE,
        SPEAKER,
        MOVE_IMAGE,
        TERMS,
        COLOR_IMAGE,
        GET_ITEM,
        NIKO,
        FUTURE_MESSAGE,
        END_FUTURE_MESSAGE,
        END_NIKO,
        CHANGE_SCENE,
        CHANGE_BGM,
        PLAY_SE,
        TEXT,
    };

    // One token of a tag line: "KEY=value". hasValue is false for a token without "=".
    struct Token {
        std::string key;
        std::string value;
        bool hasValue = false;
    };

    // The first tag whose opener ("<" + name) stands anywhere in the line, in the order above.
    static Tag findTag(const std::string& line);
    // Every tag whose opener stands in the line, in search order (the checker wants exactly one).
    static std::vector<Tag> findAllTags(const std::string& line);
    // "BG", "IMAGE", ...; "" for TEXT.
    static const char* getTagName(Tag tag);
    // The keys the tag's handler reads; other keys on its line are ignored by the player.
    static const std::vector<std::string>& getKeysRead(Tag tag);

    // The non-empty pieces, cut at single spaces, between the line's first "<" and its first ">" (the
    // rest of the line when there is no ">").
    static std::vector<std::string> extractTagContent(const std::string& line);
    // Key: before the first "="; value: between the first and second "=". Writes the value only when the
    // token has a "=".
    static void parseOneTag(const std::string& token, std::string* key, std::string* value);
    // extractTagContent then parseOneTag for each token.
    static std::vector<Token> parseTokens(const std::string& line);

    // A value read as an integer the C-library way (leading digits, else 0), saturating at the int range.
    static int readInteger(const std::string& value);
    // A value split at ",", each piece read as readInteger; missing pieces read as 0, extra ones are
    // dropped. POS and SIZE read 2, COLOR 3.
    static std::vector<int> readIntegers(const std::string& value, int count);

    // The picture a BG value names, "Images/event/bg/<value>"; "" for an empty value or one that would
    // leave that folder ("..", "\\", a leading "/").
    static std::string createBackgroundPath(const std::string& value);
    // True for an IMAGE path that stays inside "Images/event/".
    static bool isPicturePath(const std::string& path);
};
