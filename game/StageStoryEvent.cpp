/*
 * Chooses the story script to play over the stage and builds its view. Outside the last stage the
 * choice rests on a stored record: getFileNameAtStart reads it and markSeen deletes it, so the
 * same record does not start the script again. The last stage ignores that record and asks
 * TutorialTriggers instead.
 */
#include "game/StageStoryEvent.h"

#include "core/SavedKeys.h"
#include "core/VelmGlobalData.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "game/TutorialTriggers.h"
#include "story/TextEventView.h"

namespace {

constexpr const char* lastStageEvent = "e60_beta.txt";
// The kind of a route's opening event, queued and shown.
constexpr int startEventType = 1;
constexpr double touchWaitSeconds = 0.3;

} // namespace

std::string StageStoryEvent::getFileNameAtStart(bool lastStage) {
    if (lastStage)
        return TutorialTriggers::isLastStageTutorialDone() ? "" : lastStageEvent;
    VariantMap eventInfo;
    VelmUtil::getValueFromUserDefault(SavedKeys::PLAY_EVENT_INFO, VelmUtil::KIND_MAP, &eventInfo);
    auto type = eventInfo.find("eventType");
    // A record without an eventType counts as none, just like one of another type.
    if (type == eventInfo.end() || type->second.asInt() != startEventType)
        return "";
    return VelmGlobalData::createEventFileName(VelmUtil::getIntValueUserDefault(SavedKeys::CURRENT_ROUTE_ID),
                                               startEventType);
}

TextEventView* StageStoryEvent::create(const std::string& fileName, VelmCallBack* parent) {
    // The map stores pointers to these locals, so they must stay alive until createWithParamParent
    // returns.
    Variant eventType(startEventType);
    Variant eventFileName(fileName);
    Variant touchWaitTime(touchWaitSeconds);
    Variant removedByParent(false);
    ViewParamMap params = {{"eventType", &eventType},
                           {"eventFileName", &eventFileName},
                           {"touchWaitTime", &touchWaitTime},
                           {"isRemoveByParent", &removedByParent}};
    return TextEventView::createWithParamParent(&params, parent);
}

void StageStoryEvent::markSeen() {
    VelmUtil::removeValueFromUserDefault(SavedKeys::PLAY_EVENT_INFO, VelmUtil::KIND_MAP);
}
