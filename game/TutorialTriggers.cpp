/*
 * Turns moments of play into events for the root. Tutorial requests pass through reportTutorial,
 * which sends them at once or, while a story event is shown, keeps them in waitingTutorials.
 * onStoryEventShown starts the waiting and onStoryEventFinished ends it and empties the list, so
 * the two calls belong together. Whether a tutorial is done is read from VelmGlobalData and never
 * written here. setUp has to come first, because a report without a root is dropped.
 */
#include "game/TutorialTriggers.h"

#include "core/GameSettings.h"
#include "core/PlayerProgress.h"
#include "core/TutorialIds.h"
#include "core/VelmCallBack.h"
#include "core/VelmGlobalData.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/runtime/Application.h"
#include "framework/ViewEvents.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* logTag = "TutorialTriggers";

// A review count above the last prompt's turn: no prompt ever again.
constexpr int reviewNever = 10;

bool isDone(int tutorialId) {
    return VelmGlobalData::getTutorialState(tutorialId) != 0;
}

} // namespace

void TutorialTriggers::setUp(VelmCallBack* rootScene) {
    root = rootScene;
}

bool TutorialTriggers::isLastStageTutorialDone() {
    return isDone(TutorialIds::LAST_STAGE);
}

void TutorialTriggers::onStageShown() {
    reportTutorial(TutorialIds::FIRST_STEPS);
}

void TutorialTriggers::onSetUpDone() {
    if (!isDone(TutorialIds::SECOND_PRODUCT) && PlayerProgress::isProductFound(2))
        reportTutorial(TutorialIds::SECOND_PRODUCT);
}

void TutorialTriggers::onFuelCollected() {
    reportTutorial(TutorialIds::FIRST_FUEL);
}

bool TutorialTriggers::onPowerUpOpened() {
    // Asked before the report, so the first opening returns true even if the root marks the
    // tutorial as done while handling it.
    if (isDone(TutorialIds::POWER_UP))
        return false;
    reportTutorial(TutorialIds::POWER_UP);
    return true;
}

void TutorialTriggers::onProductsOpened() {
    reportTutorial(TutorialIds::PRODUCTS);
}

void TutorialTriggers::onProductPut() {
    reportTutorial(TutorialIds::FIRST_PUT);
}

void TutorialTriggers::onPowerUpClosed() {
    if (PlayerProgress::isProductBought(2))
        reportTutorial(TutorialIds::MODULE_BOUGHT);
}

void TutorialTriggers::onNoBoostItem() {
    report(ViewEvents::DIALOG_MSG, TutorialIds::NO_BOOST_ITEM_MESSAGE);
}

void TutorialTriggers::onStoryEventShown() {
    storyEventShown = true;
}

bool TutorialTriggers::onStoryEventFinished(bool lastStage, int route) {
    // Cleared before the loop below; otherwise reportTutorial would put each waiting tutorial
    // straight back into the list.
    storyEventShown = false;
    // The tutorials that waited come first: a later window slides in above them, so the event's own
    // tutorials are read first and these after them.
    for (int tutorialId : std::exchange(waitingTutorials, {}))
        reportTutorial(tutorialId);
    if (lastStage) {
        reportTutorial(TutorialIds::LAST_STAGE);
        return false;
    }
    // Read before the first steps are reported, so that this report cannot change the answer: the
    // advertisement follows only if they were already done.
    bool showAd = isDone(TutorialIds::FIRST_STEPS);
    reportTutorial(TutorialIds::FIRST_STEPS);
    if (route == 1) {
        reportTutorial(TutorialIds::ROUTE_ONE);
        showAd = false;
    }
    return showAd;
}

void TutorialTriggers::drawReviewDialog() {
    // A build without a store page has nowhere to send a review: it never asks for one.
    if (GameSettings::getInstance().storePageUrl.empty())
        return;
    int count = PlayerProgress::getReviewCount();
    if (count > 9 || PlayerProgress::getRouteId() <= 1)
        return;
    // The count holds the closings before this one, so 0, 3 and 6 are the 1st, 4th and 7th. Other
    // counts ask nothing and just move on by one.
    if (count == 0)
        reportTutorial(TutorialIds::REVIEW_PROMPTS[0]);
    else if (count == 3)
        reportTutorial(TutorialIds::REVIEW_PROMPTS[1]);
    else if (count == 6) {
        reportTutorial(TutorialIds::REVIEW_PROMPTS[2]);
        // The line below then stores 10 + 1 = 11, and the check for more than 9 returns early at
        // every later closing.
        count = reviewNever;
    }
    PlayerProgress::setReviewCount(count + 1);
}

void TutorialTriggers::onDialogYes(int dialogId) {
    for (int prompt : TutorialIds::REVIEW_PROMPTS) {
        // An id that matches no review prompt runs through the loop without any effect.
        if (dialogId != prompt)
            continue;
        // Stored before the page is opened, so the prompts end even when there is no application
        // to open it.
        PlayerProgress::setReviewCount(reviewNever);
        if (engine::Application* application = engine::Application::getInstance())
            application->openURL(GameSettings::getInstance().storePageUrl);
        else
            engine::Log::write(logTag, "no application to open the store page");
        return;
    }
}

void TutorialTriggers::report(const char* eventName, int value) {
    // The event carries a pointer to this local, which is valid only during the call.
    Variant id(value);
    if (root)
        root->eventFromView(eventName, &id);
}

void TutorialTriggers::reportTutorial(int tutorialId) {
    if (!storyEventShown) {
        report(ViewEvents::TUTORIAL_EVENT, tutorialId);
        return;
    }
    // A tutorial asked for twice during one story event waits once, at its first place in the
    // order.
    if (std::find(waitingTutorials.begin(), waitingTutorials.end(), tutorialId) == waitingTutorials.end())
        waitingTutorials.push_back(tutorialId);
}
