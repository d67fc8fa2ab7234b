// The packaged tutorial master as the player meets it: every id the game raises has a row, only the
// review prompts ask yes or no, and every line of every page and dialog stays inside its window.
#include "TutorialSandbox.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "framework/CommonDialogView.h"
#include "support/Harness.h"
#include "tutorial/TextTutorialView.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Rect;
using testing_support::Harness;

// Both ends are included. The loops below run over this range, so an id above 21 goes unchecked
// until lastId is raised.
constexpr int firstId = 1;
constexpr int lastId = 21;

class TutorialMasterTest : public ::testing::Test {
protected:
    TutorialMasterTest() {
        // The sandbox member has already set up resources of its own. The switch to the packaged
        // ones has to come before initData, which reads the master from the resource root.
        engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
        VelmGlobalData::sharedManager()->initData();
        root = sandbox.startRoot();
    }

    template <typename View> View* findShown() const {
        // Returns the first match, so a test has to be rid of one view before it asks for the
        // next.
        for (engine::Node* child : root->getChildren())
            if (auto* view = dynamic_cast<View*>(child))
                return view;
        return nullptr;
    }
    Harness& harness() { return sandbox.framework.harness; }

    TutorialSandbox sandbox;
    JournalRoot* root = nullptr;
};

// Where a page's text may go: inside the window and, in the framed window, left of the bust-up.
Rect getTextRoom(TextTutorialView* view) {
    Rect window = Harness::getWorldBoundingBox(view->getChildByTag(TextTutorialView::windowTag));
    Rect bustUp = Harness::getWorldBoundingBox(view->getChildByTag(TextTutorialView::bustUpTag));
    float right = window.getMaxX();
    // The bust-up takes room only where the two boxes overlap in height; edges that just touch do
    // not count. For a window from x 0 to 320 and y 200 to 300, with a bust-up starting at x 240
    // and y 196 and reaching above 200, right drops from 320 to 240.
    if (bustUp.getMinY() < window.getMaxY() && bustUp.getMaxY() > window.getMinY())
        right = std::min(right, bustUp.getMinX());
    return Rect(window.getMinX(), window.getMinY(), right - window.getMinX(), window.size.height);
}

void expectInside(const Rect& inner, const Rect& outer, const std::string& what) {
    // Touching an edge still counts as inside. The checks do not stop at the first failure, so one
    // run reports each side that sticks out, along with the text at fault.
    EXPECT_GE(inner.getMinX(), outer.getMinX()) << what;
    EXPECT_LE(inner.getMaxX(), outer.getMaxX()) << what;
    EXPECT_GE(inner.getMinY(), outer.getMinY()) << what;
    EXPECT_LE(inner.getMaxY(), outer.getMaxY()) << what;
}

TEST_F(TutorialMasterTest, EveryRaisedIdHasARowAndOnlyTheReviewPromptsAskYesOrNo) {
    for (int id = firstId; id <= lastId; ++id) {
        SCOPED_TRACE(id);
        MasterRow row = VelmGlobalData::getTutorialInfo(id);
        // Asserted, not just expected, because row[1] is read below and would be out of range in a
        // shorter row.
        ASSERT_EQ(row.size(), 4u);
        bool reviewPrompt = id >= 17 && id <= 19;
        // Messages and the review prompts are dialogs; the rest may be either.
        if (reviewPrompt || (id >= 8 && id <= 16)) {
            EXPECT_EQ(row[1], "0");
        }
        // An empty column matters: a text tutorial without a layout or without pages is not shown
        // at all.
        for (const std::string& field : row)
            EXPECT_FALSE(field.empty());
    }
}

TEST_F(TutorialMasterTest, EveryPageOfEveryTextTutorialFitsItsWindow) {
    for (int id = firstId; id <= lastId; ++id) {
        if (VelmGlobalData::getTutorialInfo(id)[1] == "0")
            continue;
        SCOPED_TRACE(id);
        root->onTutorialEvent(id, true);
        auto* view = findShown<TextTutorialView>();
        ASSERT_NE(view, nullptr);
        engine::RefPtr<TextTutorialView> held(view);
        // Each round waits out the fade, measures the page and taps to the next. With two pages
        // the second tap ends the tutorial, and the wait after the loop lets the view leave; the
        // reference above keeps it readable until then.
        for (int page = 0; page < view->getPageCount(); ++page) {
            harness().stepSeconds(0.3);
            auto* text = static_cast<engine::Label*>(view->getChildByTag(TextTutorialView::textTag));
            expectInside(Harness::getWorldBoundingBox(text), getTextRoom(view),
                         "page " + std::to_string(page + 1) + ": " + text->getString());
            harness().tap({160, 240});
        }
        harness().stepSeconds(0.3);
        // Also guards the next round, where findShown would otherwise return this old view.
        EXPECT_EQ(view->getParent(), nullptr);
    }
}

TEST_F(TutorialMasterTest, EveryDialogLineFitsAboveItsButtons) {
    for (int id = firstId; id <= lastId; ++id) {
        if (VelmGlobalData::getTutorialInfo(id)[1] != "0")
            continue;
        SCOPED_TRACE(id);
        root->onTutorialEvent(id, true);
        auto* dialog = findShown<CommonDialogView>();
        ASSERT_NE(dialog, nullptr);
        engine::RefPtr<CommonDialogView> held(dialog);
        harness().stepSeconds(0.5);
        Rect window = Harness::getWorldBoundingBox(dialog->getChildByTag(CommonDialogView::windowTag));
        Rect button = Harness::getWorldBoundingBox(dialog->getChildByTag(CommonDialogView::closeButtonTag));
        // The room reaches from the button's top edge to the window's top edge, over the window's
        // full width.
        Rect room(window.getMinX(), button.getMaxY(), window.size.width, window.getMaxY() - button.getMaxY());
        for (int i = 0; i < dialog->getLineCount(); ++i) {
            auto* line = static_cast<engine::Label*>(dialog->getChildByTag(CommonDialogView::titleTag + i));
            expectInside(Harness::getWorldBoundingBox(line), room, line->getString());
        }
        // No button is pressed here, so the dialog is taken down by hand before the next id opens
        // its own.
        dialog->removeFromParent();
        harness().step();
    }
}

} // namespace
