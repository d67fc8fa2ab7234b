#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// Reads the tag lines of event scripts: which tag a line holds, its tokens, each token's key and value,
// and what the line asks for. Shared by the event player and the content checker, so both read a line
// the same way. No scene code.
//
// Each tag is one row of one table (EventTagParser.cpp): its name, the keys it reads and how those keys
// decode into Arguments. The decoder sees only the keys its row lists, the player acts on nothing but
// the decoded Arguments, and the checker judges the same Arguments and calls every other key ignored by
// the same row, so the two cannot read a line differently. The table and the player's handlers are
// keyed by Tag and checked at compile time to cover every tag: a new tag is its row here, its handler
// in the player and its case in the checker's switch on Tag.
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
    // The tags that have an opener: every one but TEXT, which is last.
    static constexpr size_t tagCount = static_cast<size_t>(Tag::TEXT);

    // One token of a tag line: "KEY=value". hasValue is false for a token without "=".
    struct Token {
        std::string key;
        std::string value;
        bool hasValue = false;
    };

    // The tokens of one tag line the tag reads, by key; every other token is left out.
    class KeyValues {
    public:
        KeyValues(Tag tag, const std::vector<Token>& tokens);
        bool has(const std::string& key) const;
        // The last token with the key (the later one wins); an absent key reads as an empty token.
        const Token& get(const std::string& key) const;
        // Every value of the key in line order.
        std::vector<std::string> getAll(const std::string& key) const;
        int getNumber(const std::string& key) const;
        std::vector<int> getNumbers(const std::string& key, int count) const;

    private:
        std::map<std::string, std::vector<Token>> tokensByKey;
    };

    // What one tag line asks for, decoded by its tag's row. A field the tag does not read, or whose key
    // is missing, keeps its default, which is what the player uses then.
    struct Arguments {
        // BG: the values in line order up to the first CLEAR, and whether a CLEAR stopped them.
        std::vector<std::string> backgrounds;
        bool clearsBackgrounds = false;
        // Tags whose name is their key (REFRESH, REMOVE, SPEAKER, TERMS, CHANGE_BGM, PLAY_SE): whether
        // the key stands on the line, its value and that value as a number.
        bool given = false;
        std::string text;
        int number = 0;
        // IMAGE: the picture's path (in text), POS, SIZE, TAG (in number) and FADE. MOVE_IMAGE and
        // COLOR_IMAGE: TAG (in number) and POS or COLOR. GET_ITEM: ITEM_ID (in number).
        std::vector<int> position{0, 0};
        std::vector<int> size{0, 0};
        std::vector<int> color{0, 0, 0};
        bool fade = false;

        bool operator==(const Arguments&) const = default;
    };

    // The first tag whose opener ("<" + name) stands anywhere in the line, in the order above.
    static Tag findTag(const std::string& line);
    // Every tag whose opener stands in the line, in search order (the checker wants exactly one).
    static std::vector<Tag> findAllTags(const std::string& line);
    // "BG", "IMAGE", ...; "" for TEXT.
    static const char* getTagName(Tag tag);
    // The keys the tag reads, in its row's order; other keys on its line are ignored by the player.
    static std::vector<std::string> getKeysRead(Tag tag);
    static bool readsKey(Tag tag, const std::string& key);
    // The tokens of a line of the tag, decoded by the tag's row; TEXT decodes to the defaults.
    static Arguments decode(Tag tag, const std::vector<Token>& tokens);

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
