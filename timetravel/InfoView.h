#pragma once

#include "core/VelmCallBack.h"
#include "framework/AlphaLayer.h"

#include <deque>
#include <string>

namespace engine {
class Ref;
}

// The information window of the main scene: a header naming the current route with its divergence
// bands and the choices they stand for, the time line, a close button, the replay list button and
// between them the extras button.
// A travel confirmed on the time line goes to the main scene as "onExecTimeTravel" and hides the window.
class InfoView : public AlphaLayer, public VelmCallBack {
public:
    static constexpr int timeLineTag = 10200;
    // The button opening the extras (the album, the music room, the records, every script).
    static constexpr int extrasButtonTag = 10201;
    static constexpr int travelDialogId = 1;
    // Band i of the header takes this label colour (the status bar's colours).
    static constexpr int bandColourCount = 3;

    // param is ignored. parent (the main scene) hears "onExecTimeTravel" and "onCloseInfoView"; not
    // owned, it must outlive the window.
    static InfoView* createWithParamParent(void* param, VelmCallBack* parent);
    void eventFromView(const char* eventName, void* param) override;

protected:
    InfoView();
    virtual bool setUp(void* param, VelmCallBack* parent);

private:
    void addHeader(float top);
    void onClose(engine::Ref* sender);
    void onEvent(engine::Ref* sender);
    void openTravelDialog(int routeId);
    void openEventList(int kind);
    void playEvent(int kind, int eventNumber);
    void playScript(const std::string& fileName);

    VelmCallBack* parentCallBack = nullptr;
    // The scripts a replay plays after the one on screen: what the stage said on arrival.
    std::deque<std::string> replayQueue;
};
