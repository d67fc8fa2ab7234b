#pragma once

#include "core/VelmCallBack.h"
#include "engine/base/Geometry.h"
#include "framework/AlphaLayer.h"
#include "game/BottomTabButton.h"

namespace engine {
class Ref;
}

// The control panel at the bottom of the main scene: five buttons (power-up, product strip, information,
// boost, boost shop) and the boost label. Every press goes to the main scene as "bottomButtonPressed";
// the scene decides. Its background slides up behind an open panel and back when the panel closes.
class BottomTabView : public AlphaLayer, public VelmCallBack {
public:
    static constexpr int backgroundTag = 10000;
    // Button n (1–5) is the menu with tag firstButtonTag + n − 1; its item carries n as its tag.
    static constexpr int firstButtonTag = 10001;
    static constexpr int buttonCount = 5;
    static constexpr int boostLabelTag = 10010;

    // param is ignored. parent: the main scene, not owned.
    static BottomTabView* createWithParamParent(void* param, VelmCallBack* parent);

    // Presses the button as a finger would (the keyboard's way in); false when it takes no press now.
    bool pressButton(BottomTabButton button);
    // A button's menu item: reports its tag as the button number.
    void onFuncButton(engine::Ref* sender);
    // Passes "bottomButtonPressed" on to the parent; ignores the rest.
    void eventFromView(const char* eventName, void* param) override;
    // "残<n>回" in white with the boost items held.
    void reDrawBoostInfo();
    // "起動中" in red while a boost runs.
    void execBoost();
    // Slides the background (0.2 s) to rest (open false) or behind the open panel of the button.
    void onChangeMode(BottomTabButton mode, bool open);
    // Enables or disables every button; fades the whole tab, or everything but the background, in or out.
    void changeTouchableState(bool touchable, bool fadeWhole);

protected:
    BottomTabView() = default;
    virtual bool setUp(void* param, VelmCallBack* parent);

private:
    // The background's top-left y in design units for a mode change.
    static float getBackgroundTop(BottomTabButton mode, bool open);
    // How much taller than at 9:16 the open information panel is on this screen: 0 up to 9:16.
    static float getInfoPanelGrowth();
    void addBackground();
    void addButtons();
    void addBoostLabel();
    void setBoostLabel(const char* text, const engine::Color3B& color);

    VelmCallBack* parentCallBack = nullptr;
};
