#pragma once

#include "engine/base/Geometry.h"
#include "framework/AlphaLayer.h"

#include <map>
#include <string>

// One idol member on the main scene's stage: a 90 × 90 character with a shadow that dances by swapping
// numbered poses at fixed frame counts. The main loop drives it one frame at a time; it reports nothing
// and takes no touch. In last-stage mode it is drawn as a black silhouette.
class IdleView : public AlphaLayer {
public:
    // The main loop recognises members among the stage layer's children by this tag.
    static constexpr int viewTag = 1;
    static constexpr int shadowTag = 10000;
    static constexpr int bodyTag = 10001;

    // param: a ViewParamMap* of "parent" (the scene, unused) and "memberId" → an integer Variant 1–6.
    static IdleView* createWithParam(void* param);

    // "Images/idles/c_<colour>_<pose>.png"; the colour is "" for an id outside 1–6.
    static std::string getImageFile(int memberId, int pose);

    // Centres the view at p (design units).
    void setPos(const engine::Vec2& p);
    void changeImage(int pose);
    // Tints the body black for good; later poses stay black.
    void setLastStageMode();
    // One step of the dance; neither argument is used.
    virtual void onFrameCallBack(unsigned now, double t);

    int getMemberId() const { return memberId; }
    int getImageNumber() const { return imageNumber; }
    // Frames the member rests in pose 6 before the next dance (40–44 in the first cycle, then 40).
    int getIdleLength() const;
    bool isSilhouette() const { return silhouette; }

protected:
    IdleView();
    virtual bool setUp(void* param);

private:
    // The colour word in a member's picture names.
    static std::string getColorName(int memberId);

    // Counter keys: the state timer, the idle timer and the idle length.
    static constexpr int timerKey = 0;
    static constexpr int idleKey = 1;
    static constexpr int lengthKey = 2;

    void stepIdle();
    void stepFirstFigure();
    void stepPause();
    void stepSecondFigure();
    void stepFinish();
    void stepLongRest();
    void restart();

    int memberId = 0;
    int animState = 0;
    int imageNumber = 6;
    int stageId = 0;
    bool silhouette = false;
    std::map<int, int> counters;
    engine::Size viewSize;
};
