/*
 * Picks the script that covers the stage and opens it as a text event. An empty name from
 * getFileNameAtStart means there is nothing to create; markSeen then drops the queued event, which
 * has no bearing on the last stage, where the tutorial state decides.
 */
#include "game/StageStoryEvent.h"

#include "core/GameIds.h"
#include "core/PlayerProgress.h"
#include "core/VelmGlobalData.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "game/TutorialTriggers.h"
#include "story/TextEventView.h"

namespace {

constexpr const char* lastStageEvent = "e60_beta.txt";
constexpr double touchWaitSeconds = 0.3;

} // namespace

std::string StageStoryEvent::getFileNameAtStart(bool lastStage) {
    // The last stage is decided first, so a queued event is not even looked at there.
    if (lastStage)
        return TutorialTriggers::isLastStageTutorialDone() ? "" : lastStageEvent;
    if (PlayerProgress::getQueuedEvent().eventType != EventTypes::START)
        return "";
    return VelmGlobalData::createEventFileName(PlayerProgress::getRouteId(), EventTypes::START);
}

TextEventView* StageStoryEvent::create(const std::string& fileName, VelmCallBack* parent) {
    Variant eventType(EventTypes::START);
    Variant eventFileName(fileName);
    Variant touchWaitTime(touchWaitSeconds);
    Variant removedByParent(false);
    Variant keepsPlace(true);
    // The map holds pointers to the locals above, so it is valid only until this function returns.
    ViewParamMap params = {{"eventType", &eventType},
                           {"eventFileName", &eventFileName},
                           {"touchWaitTime", &touchWaitTime},
                           {"isRemoveByParent", &removedByParent},
                           {"keepsPlace", &keepsPlace}};
    return TextEventView::createWithParamParent(&params, parent);
}

void StageStoryEvent::markSeen() {
    PlayerProgress::clearQueuedEvent();
}
