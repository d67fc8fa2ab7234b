#pragma once

#include "engine/base/Geometry.h"
#include "engine/runtime/KeyEvent.h"
#include "framework/BaseScene.h"
#include "game/AmbientSoundSchedule.h"
#include "game/BoostClock.h"
#include "game/BottomTabPanels.h"
#include "game/MaterialField.h"
#include "game/TutorialTriggers.h"

#include <cstdint>
#include <string>
#include <vector>

class BottomTabView;
class FanView;
class UpperTabView;
struct MainSceneEvent;

namespace engine {
class Touch;
} // namespace engine

// The child scene in which the idle game is played: the stage of the current route with its members and
// crowd, the status bar and the bottom tab, the materials on the field, and a per-frame loop that plays
// the crowd's sounds, ends boosts, spawns materials and drives the actors. Every view on it reports here
// and the scene decides. Its parts do the work: the stage, the material field, the boost clock, the
// ambient-sound schedule, the tutorial triggers and the bottom tab's panels. The root scene creates it
// as child scene 1. Main thread only.
class GameMainScene : public BaseScene {
public:
    // The product strip's tag while it is open.
    static constexpr int productsSideTableTag = 10000;
    // The common dialog that asks whether to use a boost item.
    static constexpr int boostDialogId = 100;

    // Not set up: the root calls setUp(root) and takes the one reference `new` gave it.
    GameMainScene() = default;

    bool setUp(BaseScene* parent) override;
    using BaseScene::setUp;
    // Every frame, from setUp; dt is not used.
    void mainLoop(float dt);
    void eventFromView(const char* eventName, void* param) override;
    // The views' events, typed (MainSceneEvent::read).
    void onEvent(const MainSceneEvent& event);
    void onTabButton(int button);
    void onInitFadeDone();
    void onGoToInActive() override;
    void onBackFromInActive() override;

    // Member centres for the ids (only their number counts); empty for fewer than one or more than six.
    static std::vector<engine::Vec2> getCurrentMemberPos(const std::vector<int>& ids, int y);

    // Materials: forwards to the field. getSomeMaterialId is 0 when the master has no material of the
    // current level.
    int getSomeMaterialId();
    // False, with the place left free, when there is no material to put there.
    bool createSomeMaterial(int materialId, int slot, unsigned appearTime, bool isNew);
    void execHitCheck(engine::Touch* touch);
    void removeFromActiveList(const std::string& entry);

    // Putting products and the panels of the bottom tab; the panels' calls forward to them.
    void execPutProduct(int productId);
    void onPowerupButton();
    void onShotButton();
    void onInfoButton();
    void lockBottomTab(bool touchable, bool keepBackground);
    void updateFuelInfo();
    bool isExpMax();

    // Boosts and the review prompt.
    void onExecBoostButton();
    void onPurchaseBoostButton();
    void execBoost();
    void drawReviewDialog();

    int getStageId() const { return stageId; }
    int getBaseY() const { return baseY; }
    const MaterialField& getMaterialField() const { return materialField; }
    const BoostClock& getBoostClock() const { return boostClock; }
    bool isPanelOpen() const { return panels.isOpen(); }
    bool isTimeTravelling() const { return timeTravelling; }
    bool isEventViewShown() const { return eventViewShown; }
    bool isLastStageMode() const { return lastStageMode; }
    bool isCrowdSoundOn() const { return soundSchedule.isOn(); }

    // The stage's keys, so the game plays without a pointer: Space collects every material on the field,
    // Enter presses the product strip's button and Escape asks for the settings (ignored until a settings
    // panel answers). A panel, message or event above the stage takes its keys first.
    bool onKey(const engine::KeyEvent& event);

protected:
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    // Set-up steps.
    void readRouteAndMode();
    engine::Node* addObjectLayer(const char* name);
    void addFans();
    void addBars(float screenHeight);
    bool showQueuedEvent(int routeAtStart);
    void addInitFade();

    // Loop steps.
    void stepActors(uint32_t now, double t);
    // The bottom tab's label and the crowd's tint while a boost runs, or back to normal.
    void showBoost(bool on);

    // Handlers.
    void onMaterialPicked(void* param);
    void onTextEventFinish();
    void onSomeThingPowerUp(const MainSceneEvent& event);
    void onCommonDialogAnswer(const MainSceneEvent& event);
    void onStartAdMovie();
    // The warp of the sixth product: the strip goes down and the route's warp begins.
    void startProductWarp();
    // kind: WarpKinds; chosenRoute: the time line's choice.
    void startTimeTravel(int kind, int chosenRoute = 0);
    void openSettings();
    // Opens the welcome back after a time away; true when it opened.
    bool showWelcomeBack();
    void addBanner(int productId, const engine::Vec2& centre);
    void reportToRoot(const char* eventName, int value);

    UpperTabView* getUpperTab() const;
    BottomTabView* getBottomTab() const;
    FanView* getFanView() const;
    engine::Node* getLayer(const char* name) const;

    int stageId = 0;
    int baseY = 0;
    bool timeTravelling = false;
    bool eventViewShown = false;
    bool lastStageMode = false;
    bool backFromInactive = false;
    MaterialField materialField;
    BoostClock boostClock;
    AmbientSoundSchedule soundSchedule;
    TutorialTriggers tutorials;
    BottomTabPanels panels;
};
