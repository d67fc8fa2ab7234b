#pragma once

#include "framework/AlphaLayer.h"

class VelmCallBack;

// The replay list of seen events (built with the story events): a placeholder in this build.
class EventSelectView : public AlphaLayer {
public:
    // param: pointer to an integer Variant. Null in this build.
    static EventSelectView* createWithParamParent(void* param, VelmCallBack* parent);
};
