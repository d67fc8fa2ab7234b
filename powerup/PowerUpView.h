#pragma once

#include "framework/AlphaLayer.h"
#include "framework/VelmCallBack.h"

// The power-up screen. This build does not have it yet: the factory logs one line and gives null, and the
// caller goes on as if the view had opened and closed at once.
class PowerUpView : public AlphaLayer, public VelmCallBack {
public:
    static PowerUpView* createWithParamParent(void* param, VelmCallBack* parent);
    void eventFromView(const char* eventName, void* param) override;

protected:
    PowerUpView() = default;
};
