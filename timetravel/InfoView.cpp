#include "timetravel/InfoView.h"

#include "engine/base/Log.h"

InfoView* InfoView::createWithParamParent(void*, VelmCallBack*) {
    engine::Log::write("InfoView", "InfoView is not in this build");
    return nullptr;
}

void InfoView::eventFromView(const char*, void*) {}
