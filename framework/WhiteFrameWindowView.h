#pragma once

#include "framework/AlphaLayer.h"

// The framed window backdrop of dialogs and tutorial pages: a dark green panel 320 design units wide
// between two frame lines. Placed by its top-left anchor; its content size is the panel.
class WhiteFrameWindowView : public AlphaLayer {
public:
    static constexpr int defaultHeight = 300;
    static constexpr float defaultOpacity = 0.8f;

    // params: null or a ViewParamMap* with, both optional, "sizeY" (integer Variant, the panel height in
    // design units) and "opacity" (float Variant 0.0–1.0, the panel's opacity).
    static WhiteFrameWindowView* createWithParam(void* params);

protected:
    WhiteFrameWindowView() = default;
    virtual bool setUp(void* params);
};
