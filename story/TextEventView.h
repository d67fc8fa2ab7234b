#pragma once

#include "framework/AlphaLayer.h"
#include "framework/VelmCallBack.h"

// The story event player (built with the story events): a placeholder in this build.
class TextEventView : public AlphaLayer, public VelmCallBack {
public:
    // params: a ViewParamMap*. Null in this build.
    static TextEventView* createWithParamParent(void* params, VelmCallBack* parent);
    void eventFromView(const char* eventName, void* param) override;
};
