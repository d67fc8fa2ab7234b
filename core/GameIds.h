#pragma once

// The ids and limits the game's rules name, each kept once: the special routes of the route master, the
// event types a story event is played as, the kinds of warp, the root scene's child scenes and the bounds
// of what a player can hold.

namespace RouteIds {
inline constexpr int START = 0;
// Every route from here up is played as the last stage.
inline constexpr int FIRST_LAST_STAGE = 50;
inline constexpr int LAST_STAGE = 60;
// Route ids from here up are endings.
inline constexpr int FIRST_ENDING = 100;
// The ending the last stage leads to.
inline constexpr int TRUE_ENDING = 202;
// Where a divergence outside every band of the route leads.
inline constexpr int NO_BAND = 666;
} // namespace RouteIds

namespace ProductIds {
// Found, it opens the last stage on its route.
inline constexpr int LAST_STAGE_KEY = 20;
} // namespace ProductIds

// How a story event is played (its backdrop, its end).
namespace EventTypes {
// the stage's own script at a route's start ("e%d_start.txt")
inline constexpr int START = 1;
// the event between two routes
inline constexpr int ROUTE = 2;
// the event of an ending, closed by the ending card
inline constexpr int ENDING = 3;
// a replay from the replay list
inline constexpr int REPLAY = 4;
} // namespace EventTypes

namespace WarpKinds {
// The end of a completed route: the next route follows from the stored route and divergence.
inline constexpr int ROUTE_END = 1;
// A travel chosen on the time line: the route is chosen already.
inline constexpr int TIME_LINE = 2;
} // namespace WarpKinds

// The root scene's child scenes.
namespace SceneIds {
inline constexpr int MAIN_GAME = 1;
inline constexpr int EVENT = 2;
} // namespace SceneIds

namespace PlayerLimits {
// Products put on one route before it ends.
inline constexpr int MAX_EXP = 6;
inline constexpr int FIRST_AMPLIFIER_LEVEL = 1;
inline constexpr int LAST_AMPLIFIER_LEVEL = 10;
inline constexpr int FIRST_STAGE_LOOK = 1;
inline constexpr int LAST_STAGE_LOOK = 6;
// The last stage's product slots, 1 to 6.
inline constexpr int LAST_STAGE_SLOTS = 6;
inline constexpr int MAX_BANDS_PER_ROUTE = 3;
// The largest side a story picture is drawn at, in design units.
inline constexpr int MAX_PICTURE_SIDE = 1136;
// The <IMAGE> tags one story page shows; the rest are skipped (thousands would slow every frame).
inline constexpr int MAX_PICTURES_PER_PAGE = 32;
} // namespace PlayerLimits
