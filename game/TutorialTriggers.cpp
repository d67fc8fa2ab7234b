#include "game/TutorialTriggers.h"

#include "core/GameSettings.h"
#include "core/SavedKeys.h"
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

constexpr int tutorialFirstSteps = 1;
constexpr int tutorialFirstFuel = 2;
constexpr int tutorialPowerUp = 3;
constexpr int tutorialProducts = 4;
constexpr int tutorialFirstPut = 5;
constexpr int tutorialSecondProduct = 6;
constexpr int tutorialModuleBought = 7;
constexpr int messageNoBoostItem = 9;
constexpr int tutorialLastStage = 20;
constexpr int tutorialRouteOne = 21;
constexpr int reviewPrompts[] = {17, 18, 19};
// A review count above the last prompt's turn: no prompt ever again.
constexpr int reviewNever = 10;

bool isDone(int tutorialId) {
    return VelmGlobalData::getTutorialState(tutorialId) != 0;
}

bool isStoredFlag(const char* listKey, int index) {
    return VelmUtil::getIntValueUserDefault(VelmUtil::createIndexedKey(listKey, index)) != 0;
}

} // namespace

void TutorialTriggers::setUp(VelmCallBack* rootScene) {
    root = rootScene;
}

bool TutorialTriggers::isLastStageTutorialDone() {
    return isDone(tutorialLastStage);
}

void TutorialTriggers::onStageShown() {
    reportTutorial(tutorialFirstSteps);
}

void TutorialTriggers::onSetUpDone() {
    if (!isDone(tutorialSecondProduct) && isStoredFlag(SavedKeys::FOUND_PRODUCT_LIST, 2))
        reportTutorial(tutorialSecondProduct);
}

void TutorialTriggers::onFuelCollected() {
    reportTutorial(tutorialFirstFuel);
}

bool TutorialTriggers::onPowerUpOpened() {
    if (isDone(tutorialPowerUp))
        return false;
    reportTutorial(tutorialPowerUp);
    return true;
}

void TutorialTriggers::onProductsOpened() {
    reportTutorial(tutorialProducts);
}

void TutorialTriggers::onProductPut() {
    reportTutorial(tutorialFirstPut);
}

void TutorialTriggers::onPowerUpClosed() {
    if (isStoredFlag(SavedKeys::PURCHAED_PRODUCT_LIST, 2))
        reportTutorial(tutorialModuleBought);
}

void TutorialTriggers::onNoBoostItem() {
    report(ViewEvents::DIALOG_MSG, messageNoBoostItem);
}

void TutorialTriggers::onStoryEventShown() {
    storyEventShown = true;
}

bool TutorialTriggers::onStoryEventFinished(bool lastStage, int route) {
    storyEventShown = false;
    // The tutorials that waited come first: a later window slides in above them, so the event's own
    // tutorials are read first and these after them.
    for (int tutorialId : std::exchange(waitingTutorials, {}))
        reportTutorial(tutorialId);
    if (lastStage) {
        reportTutorial(tutorialLastStage);
        return false;
    }
    bool showAd = isDone(tutorialFirstSteps);
    reportTutorial(tutorialFirstSteps);
    if (route == 1) {
        reportTutorial(tutorialRouteOne);
        showAd = false;
    }
    return showAd;
}

void TutorialTriggers::drawReviewDialog() {
    int count = VelmUtil::getIntValueUserDefault(SavedKeys::REVIEW_ALERT_COUNT);
    if (count > 9 || VelmUtil::getIntValueUserDefault(SavedKeys::CURRENT_ROUTE_ID) <= 1)
        return;
    if (count == 0)
        reportTutorial(reviewPrompts[0]);
    else if (count == 3)
        reportTutorial(reviewPrompts[1]);
    else if (count == 6) {
        reportTutorial(reviewPrompts[2]);
        count = reviewNever;
    }
    VelmUtil::setIntValueUserDefault(SavedKeys::REVIEW_ALERT_COUNT, count + 1);
}

void TutorialTriggers::onDialogYes(int dialogId) {
    for (int prompt : reviewPrompts) {
        if (dialogId != prompt)
            continue;
        VelmUtil::setIntValueUserDefault(SavedKeys::REVIEW_ALERT_COUNT, reviewNever);
        if (engine::Application* application = engine::Application::getInstance())
            application->openURL(GameSettings::getInstance().storePageUrl);
        else
            engine::Log::write(logTag, "no application to open the store page");
        return;
    }
}

void TutorialTriggers::report(const char* eventName, int value) {
    Variant id(value);
    if (root)
        root->eventFromView(eventName, &id);
}

void TutorialTriggers::reportTutorial(int tutorialId) {
    if (!storyEventShown) {
        report(ViewEvents::TUTORIAL_EVENT, tutorialId);
        return;
    }
    if (std::ranges::find(waitingTutorials, tutorialId) == waitingTutorials.end())
        waitingTutorials.push_back(tutorialId);
}
