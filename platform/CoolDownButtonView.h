#pragma once

#include "engine/base/Geometry.h"
#include "framework/AlphaLayer.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
class Menu;
} // namespace engine

class VelmCallBack;

// The common body of the shop's two free boost buttons (the rewarded movie and the share): a 140 × 80
// picture button that is ready, or waits out a cool-down counted from a time in the settings store
// while a "mm : ss" countdown runs over it and a caption above says which button it is. The state is always
// worked out from the stored time, so it survives closing the shop and restarting the game. The shop calls
// onFrameCallBack every frame.
class CoolDownButtonView : public AlphaLayer {
public:
    static constexpr int buttonTag = 10000;
    static constexpr int countdownTag = 10001;
    static constexpr int captionTag = 10002;

    // The frame hook: the countdown, and whatever the button watches for.
    virtual void onFrameCallBack() = 0;

    bool isReady() const { return coolDownStart == 0; }

protected:
    // What tells the two buttons apart.
    struct Look {
        std::string readyPicture;
        // When the cool-down last began, as seen at now (PlayerProgress).
        uint32_t (*readLastTime)(uint32_t now) = nullptr;
        uint32_t coolDownSeconds = 0;
        // Where the countdown label stands before its first countdown.
        engine::Vec2 labelCenter;
        // Over the button while it waits: the waiting pictures are alike, so this says which it is.
        std::string waitingCaption;
    };

    CoolDownButtonView() = default;
    // parent hears the button's events: not owned, must outlive the view. Always true.
    bool setUp(VelmCallBack* parent, const Look& look);

    // Ready or waiting, from the stored time.
    void initDrawInfo();
    // The countdown after `elapsed` seconds of the cool-down; ready again once it is over.
    void reDrawInfo(uint32_t elapsed);
    // reDrawInfo with the time since the cool-down started, while one runs.
    void updateCountdown();
    // Pressed while ready.
    virtual void onReadyPressed() = 0;

    VelmCallBack* parentCallBack = nullptr;

private:
    void onButton();

    Look look;
    uint32_t coolDownStart = 0;
    // Children of this view, so owned through the scene graph.
    engine::Menu* button = nullptr;
    engine::Label* countdown = nullptr;
    engine::Label* caption = nullptr;
};
