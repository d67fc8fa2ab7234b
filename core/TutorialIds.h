#pragma once

// The rows of resources/csv/tutorial_master.csv the game raises, named once. A row is a tutorial when the
// root scene shows it once (its seen flag is the saved TUTORIAL key + id) and a message when it is shown
// every time. These numbers are not the system messages' (SystemMessageIds): row 9 is not message 9.
namespace TutorialIds {

// The stage on the first launch: the idols, the crowd and the materials to tap.
inline constexpr int FIRST_STEPS = 1;
// The first material tapped for fuel.
inline constexpr int FIRST_FUEL = 2;
// The power-up screen opened the first time; the advertisement strip there waits until it was seen.
inline constexpr int POWER_UP = 3;
// The product strip opened the first time.
inline constexpr int PRODUCTS = 4;
// The first product put on the stage.
inline constexpr int FIRST_PUT = 5;
// The second product found.
inline constexpr int SECOND_PRODUCT = 6;
// The first module bought.
inline constexpr int MODULE_BOUGHT = 7;
// The shop opened the first time, with its gift.
inline constexpr int SHOP_WELCOME = 8;

// Messages: the boost tapped with no boost item left.
inline constexpr int NO_BOOST_ITEM_MESSAGE = 9;
// An earlier purchase restored.
inline constexpr int PURCHASE_RESTORED_MESSAGE = 10;
// The shop's movie and purchase results.
inline constexpr int MOVIE_CANNOT_SHOW_MESSAGE = 11;
inline constexpr int MOVIE_NOT_FINISHED_MESSAGE = 12;
inline constexpr int MOVIE_SKIPPED_MESSAGE = 13;
inline constexpr int MOVIE_REWARDED_MESSAGE = 14;
inline constexpr int PURCHASE_FAILED_MESSAGE = 15;
inline constexpr int PURCHASE_DONE_MESSAGE = 16;

// The three review prompts, in the order they are asked.
inline constexpr int REVIEW_PROMPTS[] = {17, 18, 19};
// The last stage reached.
inline constexpr int LAST_STAGE = 20;
// The first warp done.
inline constexpr int ROUTE_ONE = 21;
// A purchase asked of a host with no store (the web page's); the last row the game raises.
inline constexpr int PURCHASE_UNAVAILABLE_MESSAGE = 22;

} // namespace TutorialIds
