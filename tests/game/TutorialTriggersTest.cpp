/*
 * Checks which tutorials and review prompts the main scene requests, and that the first tutorial's
 * window does not hide what it explains. Most tests store the progress first, start the scene in a
 * new sandbox and look for onTutorialEvent among the events its recording parent heard. The review
 * tests also follow the stored alert count, which decides when a prompt is due. The window test
 * builds the real RootScene instead, because the tutorial view it measures is a child of that
 * root.
 */
#include "MainSceneSandbox.h"
#include "core/GameSettings.h"
#include "support/PackagedFonts.h"
#include "tutorial/TextTutorialView.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

// The tutorials, messages and review prompts the main scene asks its root for.

namespace {

// The request depends on two stored flags: product 2 is found and tutorial 6 is not yet done.
TEST(TutorialTriggersTest, TheSceneAsksForTheSecondProductsTutorialOnceThatProductIsFound) {
    const struct {
        bool secondProductFound;
        bool tutorialDone;
        bool expected;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.secondProductFound) + " " + std::to_string(c.tutorialDone));
        // A new sandbox for each case keeps the events heard in one case out of the next.
        MainSceneSandbox sandbox;
        sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), 2),
                         c.secondProductFound);
        sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::TUTORIAL), 6),
                         c.tutorialDone);
        // The flags must be stored before this call, because the request is made while the scene
        // starts.
        sandbox.start();
        EXPECT_EQ(sandbox.parent->heard("onTutorialEvent", 6), c.expected);
    }
}

// A build without a store page (the desktop's, the web page's) never asks: the prompt's yes would open
// an address that leads nowhere.
TEST(TutorialTriggersTest, TheInformationWindowPromptsForAReviewThreeTimesFromRouteTwoWhereThereIsAStore) {
    // The stored count steps through the prompts: 0 asks with 17, 3 with 18 and 6 with 19. A count
    // between them only moves on, as 1 becomes 2. The third prompt jumps from 6 to 11, and a count
    // of 10 stays where it is. On route 1 or with an empty store page nothing is asked and the
    // count does not move.
    const struct {
        const char* storePage;
        int count;
        int route;
        int expectedPrompt; // 0: none
        int expectedCount;
    } cases[] = {
        {"https://store.example/app", 0, 2, 17, 1},
        {"https://store.example/app", 3, 4, 18, 4},
        {"https://store.example/app", 6, 3, 19, 11},
        {"https://store.example/app", 2, 1, 0, 2},
        {"https://store.example/app", 1, 2, 0, 2},
        {"https://store.example/app", 10, 5, 0, 10},
        {"", 0, 2, 0, 0},
        {"", 3, 4, 0, 3},
    };
    // The settings are shared by the whole process, so they are kept here and put back after the
    // loop for the tests that follow.
    const GameSettings environment = GameSettings::readFromEnvironment();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.storePage) + " " + std::to_string(c.count));
        // Starts from the environment's settings so that only the store page differs between
        // cases.
        GameSettings settings = environment;
        settings.storePageUrl = c.storePage;
        GameSettings::install(settings);
        MainSceneSandbox sandbox;
        sandbox.storeInt(SavedKeyTable::getText(SavedKey::REVIEW_ALERT_COUNT), c.count);
        sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), c.route);
        GameMainScene* scene = sandbox.start();
        // Drops what the scene asked for while starting, so that only the requests of
        // drawReviewDialog are judged.
        sandbox.parent->events.clear();
        scene->drawReviewDialog();
        // All three ids are tested in every case, so a wrong prompt fails as well as a missing
        // one. An expected 0 matches none of them and demands silence.
        for (int prompt : {17, 18, 19})
            EXPECT_EQ(sandbox.parent->heard("onTutorialEvent", prompt), prompt == c.expectedPrompt);
        EXPECT_EQ(sandbox.readInt(SavedKeyTable::getText(SavedKey::REVIEW_ALERT_COUNT)), c.expectedCount);
    }
    // Has to run after the last case, or later tests would see that case's store page.
    GameSettings::install(environment);
}

// A yes to prompt 17 or 19 sets the count to 10, a value at which no further prompt comes. A yes
// to dialog 5, which is no review prompt, leaves the count at 1, and so does closing prompt 17
// without a yes.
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
        sandbox.storeInt(SavedKeyTable::getText(SavedKey::REVIEW_ALERT_COUNT), 1);
        GameMainScene* scene = sandbox.start();
        // The answer carries the dialog's id first. It is handed straight to the scene, so no
        // dialog has to be on screen.
        VariantList answer = {Variant(c.dialogId), Variant(0)};
        scene->eventFromView(c.event, &answer);
        EXPECT_EQ(sandbox.readInt(SavedKeyTable::getText(SavedKey::REVIEW_ALERT_COUNT)), c.expectedCount);
    }
}

} // namespace

namespace {

// A node's bounding box in world space, from its parent's corners.
engine::Rect getWorldRect(const engine::Node* node) {
    // The bounding box is in the parent's coordinates, so the parent converts it and the node must
    // have one. Two opposite corners are enough as long as no ancestor is turned or mirrored.
    engine::Rect box = node->getBoundingBox();
    const engine::Node* parent = node->getParent();
    engine::Vec2 low = parent->convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMinY()));
    engine::Vec2 high = parent->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY()));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// The comparisons are strict, so boxes that only share an edge do not overlap: 0 to 10 and 10 to
// 20 fail on 10 < 10.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// The first steps' window talks about the materials: on every screen shape it leaves each of them in view,
// and it stays on the screen itself.
TEST(TutorialTriggersTest, TheFirstStepsWindowLeavesTheMaterialsItExplainsInView) {
    // Tall, very tall and squat frames of equal width, since the room between window and field
    // changes with the height.
    for (engine::Size frame :
         {engine::Size(360, 640), engine::Size(360, 780), engine::Size(360, 800), engine::Size(360, 480)}) {
        SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
        MainSceneSandbox sandbox(frame);
        // Marks the first tutorial as not done, so that the root opens it by itself.
        sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::TUTORIAL), 1), 0);
        // Uses the packaged tutorial table, so that the window is measured with the texts players
        // see.
        std::ifstream packaged(testing_support::getPackagedResourcesPath() + "/csv/tutorial_master.csv");
        std::stringstream tutorials;
        tutorials << packaged.rdbuf();
        sandbox.sandbox.core.writeResource("csv/tutorial_master.csv", tutorials.str());
        // Long enough away for every place of the field to hold a material.
        sandbox.storeTime(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE), sandbox.now() - 3600);
        RootScene* root = RootScene::create();
        ASSERT_NE(root, nullptr);
        sandbox.sandbox.show(root);
        sandbox.sandbox.harness.stepSeconds(0.5);

        TextTutorialView* tutorial = nullptr;
        // Keeps the first tutorial view found among the root's children.
        for (engine::Node* child : root->getChildren())
            tutorial = tutorial ? tutorial : dynamic_cast<TextTutorialView*>(child);
        ASSERT_NE(tutorial, nullptr);
        engine::Node* window = tutorial->getChildByTag(TextTutorialView::windowTag);
        ASSERT_NE(window, nullptr);
        engine::Rect windowRect = getWorldRect(window);
        engine::Director* director = engine::Director::getInstance();
        // The visible area need not begin at 0, so its top is the origin plus the height.
        float screenTop = director->getVisibleOrigin().y + director->getVisibleSize().height;
        EXPECT_LE(windowRect.getMaxY(), screenTop) << "the window runs off the top of the screen";

        auto* scene = dynamic_cast<GameMainScene*>(root->getCurrentChild());
        ASSERT_NE(scene, nullptr);
        int materials = 0;
        for (engine::Node* child :
             dynamic_cast<engine::Node*>(scene->getObject("materialObjLayer"))->getChildren()) {
            // The layer may hold other nodes too; only materials must stay uncovered.
            if (!dynamic_cast<HuntMaterialView*>(child))
                continue;
            ++materials;
            engine::Rect material = getWorldRect(child);
            EXPECT_FALSE(overlap(windowRect, material))
                << "window " << windowRect.getMinY() << "-" << windowRect.getMaxY() << ", material "
                << material.getMinY() << "-" << material.getMaxY();
        }
        // Without this an empty field would pass, because the overlap check would never run.
        EXPECT_GT(materials, 0);
    }
}

} // namespace
