#pragma once

#include "framework/AlphaLayer.h"

class VelmCallBack;

// The warp effect between two routes. This build does not have it yet: the factory logs one line and gives
// null, and the caller goes on as if the view had opened and closed at once.
class TimeTravelEffectView : public AlphaLayer {
public:
    static TimeTravelEffectView* createWithParamParent(void* param, VelmCallBack* parent);

protected:
    TimeTravelEffectView() = default;
};
