#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Every key kept in the settings store, declared once: its text, how its value is stored, what its index
// names and which values the game makes. The game reaches the store only through these keys (GameStore);
// the save export, the import and the content checker read the same table, so a key added for a feature
// is importable the day it is written. The texts are what every existing store holds: never change one.
enum class SavedKey {
    GAME_INIT,
    CURRENT_MONEY,
    CURRENT_EXP,
    CURRENT_DIVERGENCE,
    CURRENT_ROUTE_ID,
    // the route the last warp at a route's end left; an ending reached by that warp sends the player back
    WARP_DEPARTURE_ROUTE_ID,
    REVIEW_ALERT_COUNT,
    BOOST_ITEM,
    // written by the host activity once a share message is posted
    IS_BOOST_DONE,
    SOUND_STATE,
    FOUND_ROUTE_LIST,
    // slot 1 is the emotion amplifier level
    ARCHIVE,
    // holds the tutorial's own id once it is done
    TUTORIAL,
    FOUND_PRODUCT_LIST,
    // the misspelling is the stored key and stays
    PURCHAED_PRODUCT_LIST,
    LAST_STAGE_PRODUCT_FLAG,
    // "materialId_slot" for each material on the field
    ACTIVE_MATERIAL_LIST,
    LAST_MATERIAL_APPEAR_DATE,
    MATERIAL_BOOST_FINISH_TIMESTAMP,
    LAST_AD_MOVIE_DATE,
    BOOST_TIME,
    // invokeScene, eventType, eventFileName
    PLAY_EVENT_INFO,
    // The player's comfort settings and reading history: a missing key reads as its default, so a store
    // from before these existed plays exactly as it did.
    MUSIC_VOLUME,
    EFFECTS_VOLUME,
    // characters per second; 0 shows a page at once
    TEXT_SPEED,
    AUTO_ADVANCE,
    // milliseconds
    AUTO_ADVANCE_DELAY,
    SKIP_READ_PAGES,
    // 0: the message window's text as it always was; 1: larger, the window taller
    TEXT_SIZE,
    // 1: the message window drawn dark behind its text
    HIGH_CONTRAST_WINDOW,
    // the pages of one script read so far
    READ_PAGES,
    // the page a queued event was on when the game last left it, so the next start resumes there
    EVENT_PAGE,
    // when the game last went to the background or quit (for the welcome back)
    LAST_SEEN_DATE,
    // when the running boost began (a boost found to begin later than now began before the clock went back)
    BOOST_START_DATE,
    // the desktop host's purchases that timed out and are not reported yet
    HOST_TIMED_OUT_PURCHASES,
    // What the album, the music room and the records show: each picture of the story seen (by its path
    // under the story's picture folder, without ".png") and each music loop heard (by its name) holds 1,
    // as does each achievement earned; the fuel gathered from materials and the seconds played add up.
    SEEN_PICTURE,
    HEARD_MUSIC,
    ACHIEVEMENT,
    FUEL_GATHERED,
    PLAY_SECONDS,
    COUNT
};

// How a value sits in the store: an integer, or text holding a time ("%u" seconds since 1970), a list
// ("a@b@"), a map ("k==I_1@") or plain text.
enum class SavedKind { INTEGER, TIME, TEXT_LIST, MAP, TEXT };

// What a number of the store names: the decimal (or, for READ_PAGES, textual) suffix of a key family, or
// an integer value.
enum class SavedIndex {
    NONE,
    ROUTE,
    PRODUCT,
    TUTORIAL,
    ARCHIVE_SLOT,
    LAST_STAGE_SLOT,
    SCRIPT,
    AMPLIFIER_LEVEL,
    // a packaged file's name without its folder and extension ("bg/school", "stage3"), or an
    // achievement's name: lower-case letters, digits, "_" and single "/" between them
    NAME
};

class Masters;

struct SavedKeySpec {
    SavedKey key;
    // The whole key, or the stem an index follows.
    const char* text;
    SavedKind kind;
    SavedIndex index;
    // Integers: the values the game makes, both inclusive.
    int64_t low = 0;
    int64_t high = 0;
    // What an integer value names, checked against the masters; TUTORIAL: the index's own id (or 0).
    SavedIndex value = SavedIndex::NONE;
};

// One key of the store: a SavedKey, with its index for a family.
struct SavedSlot {
    SavedKey key;
    std::string index;

    SavedSlot(SavedKey key) : key(key) {}
    SavedSlot(SavedKey key, int number) : key(key), index(std::to_string(number)) {}
    SavedSlot(SavedKey key, std::string name) : key(key), index(std::move(name)) {}
    // The key's text in the store: the stem followed by the index.
    std::string getText() const;
};

class SavedKeyTable {
public:
    static const SavedKeySpec& getSpec(SavedKey key);
    // The key's text in the store, or its family's stem.
    static const char* getText(SavedKey key) { return getSpec(key).text; }
    static const std::vector<SavedKeySpec>& getAll();
    // The slot whose text this is, when it is one the game makes: an exact key, or a stem followed by an
    // index in its canonical form (decimal without leading zeros, a script file's name).
    static std::optional<SavedSlot> findSlot(const std::string& text);
    // "" when the value may be stored under the slot, else why not (for the import's one line).
    static std::string checkInteger(const SavedSlot& slot, int64_t value);
    static std::string checkText(const SavedSlot& slot, const std::string& value);
    // "" when the slot's index and its integer value name what the masters hold (a route, a product, a
    // tutorial, an amplifier level), else why not.
    static std::string checkAgainstMasters(const SavedSlot& slot, int64_t value, const Masters& masters);
    // "" when a text slot's index and value name what the packaged content holds (the read pages: a
    // packaged script and, in order, pages it has), else why not. This bounds the read-page rows a save
    // may bring to one per packaged script.
    static std::string checkAgainstMasters(const SavedSlot& slot, const std::string& value,
                                           const Masters& masters);
    // Indices a family takes: 0 up to this (decimal families).
    static constexpr int64_t maxDecimalIndex = 99999;
    // A script's name under READ_PAGES: the files the game plays are short.
    static constexpr size_t maxScriptNameLength = 64;
    static constexpr size_t maxNameLength = 64;
};
