#include "powerup/PowerUpView.h"

#include "engine/base/Log.h"

PowerUpView* PowerUpView::createWithParamParent(void*, VelmCallBack*) {
    engine::Log::write("PowerUpView", "PowerUpView is not in this build");
    return nullptr;
}

void PowerUpView::eventFromView(const char*, void*) {}
