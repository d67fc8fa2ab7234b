#pragma once

#include "game/BottomTabButton.h"

class AmbientSoundSchedule;
class BottomTabView;
class GameMainScene;
class TutorialTriggers;

namespace engine {
class Node;
} // namespace engine

// The panels the bottom tab opens over the main scene: the power-up screen, the product strip, the
// information window and the boost shop. Opening one locks the tab and, but for the product strip, stops
// the crowd's sounds; its closing event unlocks them again. While a panel is open no material is picked.
class BottomTabPanels {
public:
    // The parts the panels work with: the scene they open over and report to, its bottom tab (may be
    // null), its crowd's sounds and its tutorials. None is owned; the scene owns them all and this.
    void setUp(GameMainScene* scene, BottomTabView* tab, AmbientSoundSchedule* sounds,
               TutorialTriggers* tutorials);

    void openPowerUp();
    // lastStage: the strip offers the last stage's products.
    void openProducts(bool lastStage);
    // boostActive: the tab's boost label shows the item count again.
    void openInfo(bool boostActive);
    void openShop();
    // The tab's buttons on or off (its background stays when keepBackground); on closes the panel.
    void lockBottomTab(bool touchable, bool keepBackground);
    // A panel's closing event: the tab unlocked and its background back at rest. Closing the power-up
    // screen may raise its tutorial, closing the information window counts for the review prompt, and
    // closing the shop takes back its receivers of purchase and movie results.
    void close();
    void closePowerUp();
    void closeInfo();
    void closeShop();

    bool isOpen() const { return open; }

private:
    // Locks the tab for the panel of button and slides the tab's background behind it.
    void lockForPanel(BottomTabButton button);
    void fadeIn(engine::Node* panel);
    static void showMenuAdvertisement();

    GameMainScene* scene = nullptr;
    BottomTabView* tab = nullptr;
    AmbientSoundSchedule* sounds = nullptr;
    TutorialTriggers* tutorials = nullptr;
    bool open = false;
};
