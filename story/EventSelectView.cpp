#include "story/EventSelectView.h"

#include "engine/base/Log.h"

EventSelectView* EventSelectView::createWithParamParent(void*, VelmCallBack*) {
    engine::Log::write("EventSelectView", "EventSelectView is not in this build");
    return nullptr;
}
