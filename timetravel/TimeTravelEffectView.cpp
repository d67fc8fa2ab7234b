#include "timetravel/TimeTravelEffectView.h"

#include "engine/base/Log.h"

TimeTravelEffectView* TimeTravelEffectView::createWithParamParent(void*, VelmCallBack*) {
    engine::Log::write("TimeTravelEffectView", "TimeTravelEffectView is not in this build");
    return nullptr;
}
