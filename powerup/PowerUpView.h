#pragma once

#include "core/GameIds.h"
#include "core/VelmCallBack.h"
#include "framework/AlphaLayer.h"

#include <string>
#include <vector>

namespace engine {
class Ref;
}

// The power-up screen of the main scene: the emotion amplifier (its level as a gauge, the fan rank, the
// cost of the next level and the button that raises it), the modules on offer three to a page, the sound
// switch and, once tutorial 3 is done, the advertisement strip. Spending goes to the main scene as
// "onSomeThingPowerUp"; closing as "onClosePowerUpView".
class PowerUpView : public AlphaLayer, public VelmCallBack {
public:
    static constexpr int moduleLayerTag = 10000;
    static constexpr int closeButtonTag = 10001;
    static constexpr int soundButtonTag = 10002;
    static constexpr int gaugeFillTag = 10003;
    static constexpr int powerUpButtonTag = 10010;
    static constexpr int fanRankTag = 10011;
    static constexpr int costLabelTag = 10020;
    static constexpr int webStripTag = 10030;
    // In the module layer.
    static constexpr int prevButtonTag = 1;
    static constexpr int nextButtonTag = 2;
    static constexpr int noModuleLabelTag = 3;
    static constexpr int modulesPerPage = 3;
    static constexpr int maxLevel = PlayerLimits::LAST_AMPLIFIER_LEVEL;
    static constexpr int amplifierDialogId = 1;
    static constexpr int moduleDialogId = 2;

    // param is ignored. parent (the main scene) hears the spending and the close; not owned, it must
    // outlive the screen.
    static PowerUpView* createWithParamParent(void* param, VelmCallBack* parent);
    void eventFromView(const char* eventName, void* param) override;
    void onFrameCallBack(double now);

    // The fan rank of an amplifier level; "" for a level outside 1–10.
    static std::string getFanRankName(int level);
    // Cells of the gauge a level fills: the level kept within 0–10.
    static int getGaugeCells(int level);

    void reDrawEEInfo();
    void initModuleState();
    void drawModuleInfo();
    void onPageingButton(engine::Ref* sender);
    void execPowerUpButton(engine::Ref* sender);
    void execPowerUpEE();
    void execPurchaseProduct(int productId);
    void soundButton(engine::Ref* sender);
    void onClose(engine::Ref* sender);

    int getCurrentPage() const { return currentPage; }
    int getLastPage() const { return lastPage; }

protected:
    PowerUpView();
    virtual bool setUp(void* param, VelmCallBack* parent);

private:
    void addAmplifierArea();
    void addSoundSwitch();
    void drawNoModuleLabel();
    void addPagingButtons();
    void openDialog(int dialogId, int context, int titleMessage, int message, int cost);
    void setChildrenVisible(bool visible);

    VelmCallBack* parentCallBack = nullptr;
    int currentPage = 0;
    int lastPage = 0;
    std::vector<int> moduleIds;
};
