#pragma once

#include "core/VelmGlobalData.h"
#include "platform/CoolDownButtonView.h"

class VelmCallBack;

// The shop's share button: pressed while ready it opens the host's share sheet with the game's share
// text and store link. The host stores a flag once the message is posted; this button polls it every
// frame, and the grant (one boost item) starts a 15-minute cool-down. Pressing alone starts nothing:
// presses while an ask waits for its answer ask nothing more, and a share the host never reports can be
// tried again once that wait is over.
class SNSShareButtonView : public CoolDownButtonView {
public:
    static constexpr uint32_t coolDownSeconds = VelmGlobalData::shareCoolDownSeconds;
    // How long an ask waits for the host's report before a press may ask again.
    static constexpr uint32_t answerWaitSeconds = 60;

    // params is ignored; parent is the shop: not owned, must outlive the view.
    static SNSShareButtonView* createWithParamParent(void* params, VelmCallBack* parent);

    void onFrameCallBack() override;

protected:
    SNSShareButtonView() = default;
    virtual bool setUp(void* params, VelmCallBack* parent);
    void onReadyPressed() override;

private:
    // The wall time of the ask still waiting for its report; 0 when none waits.
    uint32_t askedAt = 0;
};
