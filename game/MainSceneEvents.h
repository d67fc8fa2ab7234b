#pragma once

// The view-event names the main scene hears from the views of other screens and from its materials,
// named once. Receivers compare them byte for byte; the parameter kind of each is noted beside it.
namespace MainSceneEvents {

// the HuntMaterialView itself, ten frames after it was picked
inline constexpr const char* MATERIAL_PICKED = "onMaterialPicked";
// integer Variant: 1 goes on to the event scene, anything else to a fresh main scene
inline constexpr const char* TIME_TRAVEL_EFFECT_FINISH = "onTimeTravelEffectFinish";
// integer Variant: the event type (not read)
inline constexpr const char* TEXT_EVENT_FINISH = "onTextEventFinish";
// no parameter: a panel over the bottom tab closed itself
inline constexpr const char* CLOSE_POWER_UP_VIEW = "onClosePowerUpView";
inline constexpr const char* CLOSE_PURCHASE_ITEM_VIEW = "onClosePurchaseItemView";
inline constexpr const char* CLOSE_INFO_VIEW = "onCloseInfoView";
// integer Variant: the fuel the power-up screen spent, or no parameter
inline constexpr const char* SOME_THING_POWER_UP = "onSomeThingPowerUp";
// integer Variant: the route the time line sends the player to
inline constexpr const char* EXEC_TIME_TRAVEL = "onExecTimeTravel";
// no parameter: the shop asks for a rewarded movie
inline constexpr const char* START_AD_MOVIE_EVENT = "onStartAdMovieEvent";

} // namespace MainSceneEvents
