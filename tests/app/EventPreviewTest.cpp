#include "app/EventPreview.h"

#include "core/PlayerProgress.h"
#include "engine/scene/Label.h"
#include "framework/RootScene.h"
#include "story/StorySandbox.h"
#include "story/TextEventView.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The preview on a running root scene: any store, any script; a reload replays the page being read.
TEST(EventPreviewTest, StartsTheScriptAndAReloadReplaysTheCurrentPageWithItsFindings) {
    StorySandbox sandbox;
    sandbox.writeScript("draft.txt", "<PAGE>\n一頁目\n<PAGE>\n二頁目\n");
    RootScene* root = RootScene::create();
    ASSERT_NE(root, nullptr);
    sandbox.harness().getScene()->addChild(root);
    ASSERT_TRUE(EventPreview::start("draft.txt", 4));
    EXPECT_EQ(root->getCurrentSceneId(), RootScene::eventSceneId);
    TextEventView* view = nullptr;
    for (engine::Node* child : root->getCurrentChild()->getChildren())
        if (auto* found = dynamic_cast<TextEventView*>(child))
            view = found;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getEventType(), 4);
    sandbox.harness().stepSeconds(0.3);
    sandbox.harness().tap(engine::Vec2(160, 300));
    EXPECT_EQ(view->getCurrentPage(), 2);

    // A fixed line, and one that names a background that is not there.
    sandbox.writeScript("draft.txt", "<PAGE>\n一頁目\n<PAGE>\n<BG=nowhere.png>\n書き直した二頁目\n");
    EXPECT_GE(EventPreview::reload("draft.txt"), 1);
    EXPECT_EQ(view->getCurrentPage(), 2);
    auto* message = static_cast<engine::Label*>(view->getChildByTag(TextEventView::messageLabelTag));
    EXPECT_EQ(message->getString(), "書き直した二頁目\n");
    sandbox.writeScript("draft.txt", "<PAGE>\n一頁目\n<PAGE>\n直った\n");
    EXPECT_EQ(EventPreview::reload("draft.txt"), 0);
}

// The card after an ending's preview is that ending's own, whatever route the store is on; other
// previews leave the route alone.
TEST(EventPreviewTest, AnEndingsPreviewEndsOnItsOwnCard) {
    StorySandbox sandbox;
    RootScene* root = RootScene::create();
    ASSERT_NE(root, nullptr);
    sandbox.harness().getScene()->addChild(root);
    PlayerProgress::setRouteId(7);
    sandbox.writeScript("e5_enter.txt", "<PAGE>\n一頁目\n");
    ASSERT_TRUE(EventPreview::start("e5_enter.txt", 2));
    EXPECT_EQ(PlayerProgress::getRouteId(), 7);
    sandbox.writeScript("e103_enter.txt", "<PAGE>\n一頁目\n");
    ASSERT_TRUE(EventPreview::start("e103_enter.txt", 3));
    EXPECT_EQ(PlayerProgress::getRouteId(), 103);
}

} // namespace
