#pragma once

#include "engine/base/Geometry.h"
#include "framework/AlphaLayer.h"

#include <string>

// The crowd in front of the stage: a 320 × 200 dimmed picture that changes to another one every ten
// frames, frozen and tinted red while a boost runs. The main loop drives it; it reports nothing.
class FanView : public AlphaLayer {
public:
    static constexpr int viewTag = 2;
    static constexpr int crowdTag = 10001;
    // The main loop changes the picture after this many frames.
    static constexpr int framesPerPicture = 10;
    static constexpr int pictureCount = 6;

    // param: the scene, unused.
    static FanView* createWithParam(void* param);

    // "Images/fans/fan_<stage>_<picture>.png".
    static std::string getImageFile(int stageId, int picture);

    // Shows crowd picture 1–6, unless a boost runs.
    void changeImage(int picture);
    // A running boost freezes the picture and tints it red; its end tints it grey again.
    void execBoost(bool on);
    // One frame; neither argument is used.
    virtual void onFrameCallBack(unsigned now, double t);

    int getImageNumber() const { return imageNumber; }
    bool isBoosting() const { return boosting; }

protected:
    FanView();
    virtual bool setUp(void* param);

private:
    int stageId = 0;
    int imageNumber = 1;
    int frameCounter = 0;
    bool boosting = false;
    engine::Size viewSize;
};
