#pragma once

#include "core/VelmGlobalData.h"
#include "platform/CoolDownButtonView.h"

class VelmCallBack;

// The shop's share button: pressed while ready it opens the host's share sheet with the game's share
// text and store link. The host stores a flag once the message is posted; this button polls it every
// frame, and the grant (one boost item) starts a 15-minute cool-down. Pressing alone starts nothing, so
// a press before the host reports opens the sheet again; the one grant per cool-down keeps that to one
// item.
class SNSShareButtonView : public CoolDownButtonView {
public:
    static constexpr uint32_t coolDownSeconds = VelmGlobalData::shareCoolDownSeconds;

    // params is ignored; parent is the shop: not owned, must outlive the view.
    static SNSShareButtonView* createWithParamParent(void* params, VelmCallBack* parent);

    void onFrameCallBack() override;

protected:
    SNSShareButtonView() = default;
    virtual bool setUp(void* params, VelmCallBack* parent);
    void onReadyPressed() override;
};
