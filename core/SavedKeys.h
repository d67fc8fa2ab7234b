#pragma once

// Every key the game keeps in the settings store, named once. Families marked "+ index" are stems:
// the key is the stem followed by the decimal index (VelmUtil::createIndexedKey). The host activity
// writes IS_BOOST_DONE into the same store, so these texts must never change.
namespace SavedKeys {

inline constexpr const char* GAME_INIT = "SAVED_KEY_GAME_INIT";
inline constexpr const char* CURRENT_MONEY = "SAVED_KEY_CURRENT_MONEY";
inline constexpr const char* CURRENT_EXP = "SAVED_KEY_CURRENT_EXP";
inline constexpr const char* CURRENT_DIVERGENCE = "SAVED_KEY_CURRENT_DIVERGENCE";
inline constexpr const char* CURRENT_ROUTE_ID = "SAVED_KEY_CURRENT_ROUTE_ID";
// the route the last warp at a route's end left; an ending reached by that warp sends the player back there
inline constexpr const char* WARP_DEPARTURE_ROUTE_ID = "SAVED_KEY_WARP_DEPARTURE_ROUTE_ID";
inline constexpr const char* REVIEW_ALERT_COUNT = "SAVED_KEY_REVIEW_ALERT_COUNT";
inline constexpr const char* BOOST_ITEM = "SAVED_KEY_BOOST_ITEM";
inline constexpr const char* IS_BOOST_DONE = "SAVED_KEY_IS_BOOST_DONE";
inline constexpr const char* SOUND_STATE = "SAVED_KEY_SOUND_STATE";
// + route id
inline constexpr const char* FOUND_ROUTE_LIST = "SAVED_KEY_FOUND_ROUTE_LIST";
// + slot; slot 1 is the emotion amplifier level
inline constexpr const char* ARCHIVE = "SAVED_KEY_ARCHIVE";
// + tutorial id
inline constexpr const char* TUTORIAL = "SAVED_KEY_TUTORIAL";
// + product id
inline constexpr const char* FOUND_PRODUCT_LIST = "SAVED_KEY_FOUND_PRODUCT_LIST";
// + product id (the misspelling is the stored key and stays)
inline constexpr const char* PURCHAED_PRODUCT_LIST = "SAVED_KEY_PURCHAED_PRODUCT_LIST";
// + last-stage slot 1–6
inline constexpr const char* LAST_STAGE_PRODUCT_FLAG = "SAVED_KEY_LAST_STAGE_PRODUCT_FLAG";
// text list of "materialId_slot"
inline constexpr const char* ACTIVE_MATERIAL_LIST = "SAVED_KEY_ACTIVE_MATERIAL_LIST";
// times, stored as text "%u" seconds since 1970
inline constexpr const char* LAST_MATERIAL_APPEAR_DATE = "SAVED_KEY_LAST_MATERIAL_APPEAR_DATE";
inline constexpr const char* MATERIAL_BOOST_FINISH_TIMESTAMP = "SAVED_KEY_MATERIAL_BOOST_FINISH_TIMESTAMP";
inline constexpr const char* LAST_AD_MOVIE_DATE = "SAVED_KEY_LAST_AD_MOVIE_DATE";
inline constexpr const char* BOOST_TIME = "SAVED_KEY_BOOST_TIME";
// map: invokeScene, eventType, eventFileName
inline constexpr const char* PLAY_EVENT_INFO = "SAVED_KEY_PLAY_EVENT_INFO";

// The player's comfort settings and reading history, beside what the game itself keeps. A missing key
// reads as its default, so a store from before these existed plays exactly as it did.
// integers 0–100, percent of full volume (default 100)
inline constexpr const char* MUSIC_VOLUME = "ORVANTA_MUSIC_VOLUME";
inline constexpr const char* EFFECTS_VOLUME = "ORVANTA_EFFECTS_VOLUME";
// characters per second; 0 shows a page at once (the default)
inline constexpr const char* TEXT_SPEED = "ORVANTA_TEXT_SPEED";
// 1 turns pages by themselves once shown, after AUTO_ADVANCE_DELAY milliseconds (default off, 1500 ms)
inline constexpr const char* AUTO_ADVANCE = "ORVANTA_AUTO_ADVANCE";
inline constexpr const char* AUTO_ADVANCE_DELAY = "ORVANTA_AUTO_ADVANCE_DELAY";
// 1 turns pages already read at once (default off)
inline constexpr const char* SKIP_READ_PAGES = "ORVANTA_SKIP_READ_PAGES";
// + script file name: text, the pages of that script read so far
inline constexpr const char* READ_PAGES = "ORVANTA_READ_PAGES_";
// time, stored as text "%u": when the game last went to the background or quit (for the welcome back)
inline constexpr const char* LAST_SEEN_DATE = "ORVANTA_LAST_SEEN_DATE";

} // namespace SavedKeys
