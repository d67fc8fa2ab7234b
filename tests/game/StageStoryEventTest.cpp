#include "MainSceneSandbox.h"
#include "engine/scene/Menu.h"
#include "framework/CommonDialogView.h"
#include "host/DesktopAdModule.h"
#include "platform/AdModule.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The story event that opens a route plays over the stage until the player taps through its one page;
// what follows its end is what a player sees after it.
TEST(StageStoryEventTest, TheQueuedEventEndsWithItsTutorialsAndAdvertisement) {
    const struct {
        const char* name;
        int route;
        bool firstStepsDone;
        bool lastStage;
        std::vector<int> expectedTutorials;
        bool expectedAd;
    } cases[] = {
        {"route 3, first steps done", 3, true, false, {1}, true},
        {"route 3, first time", 3, false, false, {1}, false},
        {"route 1", 1, true, false, {1, 21}, false},
        {"last stage", 60, true, true, {20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainSceneSandbox sandbox;
        auto ads = std::make_unique<DesktopAdModule>();
        DesktopAdModule* adModule = ads.get();
        AdModule::setInstance(std::move(ads));
        sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), c.route);
        sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::TUTORIAL), 1),
                         c.firstStepsDone ? 1 : 0);
        sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), 20),
                         c.lastStage);
        const std::string fileName = VelmGlobalData::createEventFileName(c.route, 1);
        // The last stage shows its own event in place of the queued one.
        for (const std::string& name : {fileName, std::string("e60_beta.txt")})
            sandbox.sandbox.core.writeResource("events/" + name, "<PAGE>\nはじまり\n</PAGE>\n");
        VelmGlobalData::saveEventInfoForCrossScene(1, 1, fileName);
        GameMainScene* scene = sandbox.start();
        EXPECT_TRUE(scene->isEventViewShown());

        // Past the touch wait, one tap ends the only page.
        sandbox.sandbox.harness.stepSeconds(0.5);
        sandbox.sandbox.harness.tap(engine::Vec2(160, 240));
        sandbox.sandbox.harness.stepSeconds(1.0);
        EXPECT_FALSE(scene->isEventViewShown());
        EXPECT_TRUE(scene->isCrowdSoundOn());
        VariantMap queued;
        EXPECT_FALSE(VelmUtil::getValueFromUserDefault(SavedKeyTable::getText(SavedKey::PLAY_EVENT_INFO),
                                                       VelmUtil::KIND_MAP, &queued));
        std::vector<int> tutorials;
        for (const auto& [name, id] : sandbox.parent->events)
            if (name == "onTutorialEvent")
                tutorials.push_back(id);
        EXPECT_EQ(tutorials, c.expectedTutorials);
        EXPECT_EQ(adModule->getShows().size(), c.expectedAd ? 1u : 0u);
        AdModule::setInstance(nullptr);
    }
}

// The second product's tutorial asked for while route 1's event covers the stage slides in only after the
// event's end, never over the event, and below the event's own tutorials, which are read first.
TEST(StageStoryEventTest, ATutorialAskedForDuringTheEventWaitsForItsEnd) {
    MainSceneSandbox sandbox;
    sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 1);
    sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), 2), 1);
    const std::string fileName = VelmGlobalData::createEventFileName(1, 1);
    sandbox.sandbox.core.writeResource("events/" + fileName, "<PAGE>\nはじまり\n</PAGE>\n");
    VelmGlobalData::saveEventInfoForCrossScene(1, 1, fileName);
    GameMainScene* scene = sandbox.start();
    sandbox.sandbox.harness.stepSeconds(0.5);
    ASSERT_TRUE(scene->isEventViewShown());
    EXPECT_FALSE(sandbox.parent->heard("onTutorialEvent", 6));

    sandbox.sandbox.harness.tap(engine::Vec2(160, 240));
    sandbox.sandbox.harness.stepSeconds(1.0);
    ASSERT_FALSE(scene->isEventViewShown());
    std::vector<int> tutorials;
    for (const auto& [name, id] : sandbox.parent->events)
        if (name == "onTutorialEvent")
            tutorials.push_back(id);
    EXPECT_EQ(tutorials, (std::vector<int>{6, 1, 21}));
}

// Back after a day away with the second product found: the welcome back is read first, and the second
// product's tutorial comes when it closes, never over it.
TEST(StageStoryEventTest, TheWelcomeBackIsReadBeforeTheArrivalsTutorial) {
    MainSceneSandbox sandbox;
    sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), 2), 1);
    sandbox.storeTime(SavedKeyTable::getText(SavedKey::LAST_SEEN_DATE), sandbox.now() - 86400);
    GameMainScene* scene = sandbox.start();
    sandbox.sandbox.harness.stepSeconds(1.0);
    CommonDialogView* welcome = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* dialog = dynamic_cast<CommonDialogView*>(child))
            welcome = dialog;
    ASSERT_NE(welcome, nullptr);
    EXPECT_FALSE(sandbox.parent->heard("onTutorialEvent", 6));

    auto* button = dynamic_cast<engine::Menu*>(welcome->getChildByTag(CommonDialogView::closeButtonTag));
    if (!button)
        button = dynamic_cast<engine::Menu*>(welcome->getChildByTag(CommonDialogView::yesButtonTag));
    ASSERT_NE(button, nullptr);
    engine::Rect box = testing_support::Harness::getWorldBoundingBox(button->getChildren().front());
    sandbox.sandbox.harness.tap(engine::Vec2(box.getMidX(), box.getMidY()));
    sandbox.sandbox.harness.step();
    EXPECT_TRUE(sandbox.parent->heard("onTutorialEvent", 6));
}

} // namespace
