#pragma once

// The view-event names of the story events, named once; the texts must never change.
namespace StoryEvents {

// integer Variant: the event type
inline constexpr const char* TEXT_EVENT_FINISH = "onTextEventFinish";
inline constexpr const char* TEXT_EVENT_FINISH_FOR_ENDING = "onTextEventFinishForEnding";
// string Variant: the CHANGE_BGM value (a null Variant when the tag had none)
inline constexpr const char* CHANGE_BGM = "onChangeBGM";
// no parameter
inline constexpr const char* CLOSE_ENDING_EVENT_VIEW = "onCloseEndingEventView";
inline constexpr const char* CLOSE_EVENT_SELECT_VIEW = "onCloseEventSelectView";
inline constexpr const char* CLOSE_HELP_VIEW = "onCloseHelpView";
inline constexpr const char* CLOSE_BACKLOG = "onCloseBacklog";
// std::vector<int> [1, the route the chosen row leads to]
inline constexpr const char* VIEW_EVENT_SELECTED = "onViewEventSelected";
// string Variant: the file name of the one script to play
inline constexpr const char* VIEW_SCRIPT_SELECTED = "onViewScriptSelected";

} // namespace StoryEvents
