#pragma once

// The view events of the information window, the time line and the warp, named once. The parameter
// kind of each is fixed and noted beside it.
namespace TimeTravelEvents {

// time line → window, integer Variant: the route id of the pressed column
inline constexpr const char* TRAVEL_BUTTON = "onTravelButton";
// child → window, integer Variant handed to the event list
inline constexpr const char* EVENT_BUTTON = "onEventButton";
// window → main scene, integer Variant: the chosen route id
inline constexpr const char* EXEC_TIME_TRAVEL = "onExecTimeTravel";
// window → main scene, no parameter
inline constexpr const char* CLOSE_INFO_VIEW = "onCloseInfoView";
// warp → main scene, integer Variant: the warp's kind
inline constexpr const char* TIME_TRAVEL_EFFECT_FINISH = "onTimeTravelEffectFinish";

} // namespace TimeTravelEvents
