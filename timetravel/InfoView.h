#pragma once

#include "framework/AlphaLayer.h"
#include "framework/VelmCallBack.h"

// The information window with the time line. This build does not have it yet: the factory logs one line and
// gives null, and the caller goes on as if the view had opened and closed at once.
class InfoView : public AlphaLayer, public VelmCallBack {
public:
    static InfoView* createWithParamParent(void* param, VelmCallBack* parent);
    void eventFromView(const char* eventName, void* param) override;

protected:
    InfoView() = default;
};
