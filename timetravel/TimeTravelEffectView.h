#pragma once

#include "framework/AlphaLayer.h"

#include <string>

class VelmCallBack;

// The full-screen warp between routes; it only draws (the main scene stores the warp). Kind 1 ends a
// completed route: it shows the year, the title and the result of the route left through flickering
// noise and fades to black. Kind 2 follows a travel chosen on the time line: it flickers and
// fades to white. The main scene drives it with onFrameCallBack every frame and hears
// "onTimeTravelEffectFinish" at the end.
class TimeTravelEffectView : public AlphaLayer {
public:
    static constexpr int noiseTag = 10000;
    // Labels 10001–10003: the year, the title and the result (kind 1 only).
    static constexpr int firstLabelTag = 10001;
    static constexpr int labelCount = 3;
    static constexpr int phaseWaiting = 0;
    static constexpr int phaseFlickering = 1;
    static constexpr int phaseFinishing = 2;
    // Steps are at least this far apart on the high-resolution clock.
    static constexpr double stepInterval = 0.06;

    // param: pointer to an integer Variant, the kind (WarpKinds). parent hears the finish; not owned, it
    // must outlive the view. Kind 1 shows the stored route and divergence: make it before the warp is
    // stored (PlayerProgress::startWarp).
    static TimeTravelEffectView* createWithParamParent(void* param, VelmCallBack* parent);

    // One frame; now is the high-resolution clock in seconds.
    void onFrameCallBack(double now);
    void setVisibleContents(bool visible);
    void onDisappear();

    int getWarpKind() const { return warpKind; }
    int getPhase() const { return phase; }
    int getTickCount() const { return tickCount; }
    int getCycleCount() const { return cycleCount; }

protected:
    TimeTravelEffectView();
    virtual bool setUp(void* param, VelmCallBack* parent);

private:
    void addLabels(int routeId, int divergence);
    void takeStep(double now);
    void finish();

    VelmCallBack* parentCallBack = nullptr;
    int tickCount = 0;
    int phase = phaseWaiting;
    int warpKind = 0;
    int cycleCount = 0;
    int cyclesNeeded = 3;
    int divergenceAtWarp = 0;
    double lastStepTime = 0;
};
