#pragma once

#include "framework/AlphaLayer.h"
#include "framework/VelmCallBack.h"

// A story event played over a scene. This build does not have it yet: the factory logs one line and gives
// null, and the caller goes on as if the view had opened and closed at once.
class TextEventView : public AlphaLayer, public VelmCallBack {
public:
    static TextEventView* createWithParamParent(void* param, VelmCallBack* parent);
    void eventFromView(const char* eventName, void* param) override;

protected:
    TextEventView() = default;
};
