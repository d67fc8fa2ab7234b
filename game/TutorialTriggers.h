#pragma once

#include <vector>

class VelmCallBack;

// The tutorials, messages and review prompts the main scene asks the root for, each at its moment of
// play and under its condition; the root decides whether a tutorial still has to be shown. The review
// prompt counts the closings of the information window from route 2 on and asks at the 1st, 4th and
// 7th; a yes opens the store page and stops the prompts for good. While a story event covers the stage,
// every tutorial waits until the event has ended: no tutorial window slides in over its message window.
class TutorialTriggers {
public:
    // root hears "onTutorialEvent" and "onDialogMsg"; not owned, it outlives the scene that owns this.
    void setUp(VelmCallBack* root);

    // The last stage's own story event plays until its tutorial has been shown.
    static bool isLastStageTutorialDone();

    // The stage is shown without a story event over it: the first steps.
    void onStageShown();
    // The scene is set up: the second product's tutorial once that product has been found.
    void onSetUpDone();
    void onFuelCollected();
    // The power-up screen opened: its tutorial the first time; false when that was shown before.
    bool onPowerUpOpened();
    void onProductsOpened();
    void onProductPut();
    // The power-up screen closed: the module tutorial once the first module has been bought.
    void onPowerUpClosed();
    void onNoBoostItem();
    // A story event covers the stage from now on: tutorials asked for meanwhile wait for its end.
    void onStoryEventShown();
    // A story event over the stage ended on route: the last stage's tutorial, or the first steps (and on
    // route 1 its own one), under them the tutorials that waited for it. True when the event's
    // advertisement may follow.
    bool onStoryEventFinished(bool lastStage, int route);
    // The information window closed: counts the closing and asks for a review when one is due.
    void drawReviewDialog();
    // A yes to a tutorial dialog: for a review prompt, no more prompts and the store page.
    void onDialogYes(int dialogId);

private:
    void report(const char* eventName, int value);
    void reportTutorial(int tutorialId);

    VelmCallBack* root = nullptr;
    bool storyEventShown = false;
    std::vector<int> waitingTutorials;
};
