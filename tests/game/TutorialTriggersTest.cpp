#include "MainSceneSandbox.h"

#include <gtest/gtest.h>

// The tutorials, messages and review prompts the main scene asks its root for.

namespace {

TEST(TutorialTriggersTest, TheSceneAsksForTheSecondProductsTutorialOnceThatProductIsFound) {
    const struct {
        bool secondProductFound;
        bool tutorialDone;
        bool expected;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.secondProductFound) + " " + std::to_string(c.tutorialDone));
        MainSceneSandbox sandbox;
        sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeys::FOUND_PRODUCT_LIST, 2), c.secondProductFound);
        sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeys::TUTORIAL, 6), c.tutorialDone);
        sandbox.start();
        EXPECT_EQ(sandbox.parent->heard("onTutorialEvent", 6), c.expected);
    }
}

TEST(TutorialTriggersTest, TheInformationWindowPromptsForAReviewThreeTimesFromRouteTwo) {
    const struct {
        int count;
        int route;
        int expectedPrompt; // 0: none
        int expectedCount;
    } cases[] = {
        {0, 2, 17, 1}, {3, 4, 18, 4}, {6, 3, 19, 11}, {2, 1, 0, 2}, {1, 2, 0, 2}, {10, 5, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        MainSceneSandbox sandbox;
        sandbox.storeInt(SavedKeys::REVIEW_ALERT_COUNT, c.count);
        sandbox.storeInt(SavedKeys::CURRENT_ROUTE_ID, c.route);
        GameMainScene* scene = sandbox.start();
        sandbox.parent->events.clear();
        scene->drawReviewDialog();
        for (int prompt : {17, 18, 19})
            EXPECT_EQ(sandbox.parent->heard("onTutorialEvent", prompt), prompt == c.expectedPrompt);
        EXPECT_EQ(sandbox.readInt(SavedKeys::REVIEW_ALERT_COUNT), c.expectedCount);
    }
}

TEST(TutorialTriggersTest, AYesToAPromptStopsThePromptsAndANoChangesNothing) {
    const struct {
        const char* event;
        int dialogId;
        int expectedCount;
    } cases[] = {
        {"onTutorialDialogDoneWithYes", 17, 10},
        {"onTutorialDialogDoneWithYes", 19, 10},
        {"onTutorialDialogDoneWithYes", 5, 1},
        {"onTutorialDialogDone", 17, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + std::to_string(c.dialogId));
        MainSceneSandbox sandbox;
        sandbox.storeInt(SavedKeys::REVIEW_ALERT_COUNT, 1);
        GameMainScene* scene = sandbox.start();
        VariantList answer = {Variant(c.dialogId), Variant(0)};
        scene->eventFromView(c.event, &answer);
        EXPECT_EQ(sandbox.readInt(SavedKeys::REVIEW_ALERT_COUNT), c.expectedCount);
    }
}

} // namespace
