/*
 * Sends tutorial and message events to a root scene that runs on a small tutorial master, then
 * looks at what came of them: the views among the root's children, the stored marks, the sounds
 * played and the journal of calls that reach the child scene. The fixture writes the master before
 * it starts the root and then empties the journal, so a test sees only what its own events caused.
 * Tests that tap first step the harness past the entrance of the view.
 */
#include "TutorialSandbox.h"
#include "core/SavedKeyTable.h"
#include "core/SoundFiles.h"
#include "core/VelmUtil.h"
#include "framework/CommonDialogView.h"
#include "framework/ViewEvents.h"
#include "support/Harness.h"
#include "tutorial/TextTutorialView.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testing_support::Harness;

// Each row holds an id, a kind, a layout or title and the text. Kind 0 gives a dialog and kind 1 a
// text tutorial, whose pages are divided by "-": row 2 has two. Rows 7 and 8 each lack something
// on purpose, and there is no row 4, which a test relies on.
const char* const master = "2,1,300,拾った-燃料だ\n"
                           "5,0,届いた,言霊が+届いた\n"
                           "7,3,300,\n"
                           "8,1,,ページ\n"
                           "9,0,ありません,加速装置が+ありません\n"
                           "18,0,お願い,レビューを+お願い\n";

class TutorialFlowTest : public ::testing::Test {
protected:
    TutorialFlowTest() {
        sandbox.writeMaster(master);
        root = sandbox.startRoot();
        root->journal.clear();
    }

    // The root gets a pointer to a local value, good only until this call returns.
    void send(const char* eventName, int id) {
        Variant value(id);
        root->eventFromView(eventName, &value);
    }

    // Looks at the root's direct children only, so a view nested deeper is not found.
    template <typename View> std::vector<View*> findShown() const {
        std::vector<View*> found;
        for (engine::Node* child : root->getChildren())
            if (auto* view = dynamic_cast<View*>(child))
                found.push_back(view);
        return found;
    }
    std::vector<CommonDialogView*> dialogs() const { return findShown<CommonDialogView>(); }
    std::vector<TextTutorialView*> textTutorials() const { return findShown<TextTutorialView>(); }
    // Goes by whether the key could be read, not by the number stored under it.
    bool isMarked(int id) {
        Variant stored;
        return VelmUtil::getValueFromUserDefault(
            VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::TUTORIAL), id),
            VelmUtil::KIND_INTEGER, &stored);
    }

    TutorialSandbox sandbox;
    JournalRoot* root = nullptr;
};

TEST_F(TutorialFlowTest, ATutorialSentTwiceIsShownOnceStoredAndHeardOnce) {
    send(ViewEvents::TUTORIAL_EVENT, 2);
    send(ViewEvents::TUTORIAL_EVENT, 2);
    EXPECT_EQ(textTutorials().size(), 1u);
    // The first 2 is the tutorial's id, the second the state stored once it has been shown.
    EXPECT_EQ(VelmGlobalData::getTutorialState(2), 2);
    EXPECT_EQ(sandbox.countPlayed(SoundFiles::MOTHER), 1);
}

TEST_F(TutorialFlowTest, AMessageSentTwiceIsShownTwiceAndStoresNothing) {
    send(ViewEvents::DIALOG_MSG, 9);
    send(ViewEvents::DIALOG_MSG, 9);
    EXPECT_EQ(dialogs().size(), 2u);
    EXPECT_FALSE(isMarked(9));
    EXPECT_EQ(sandbox.countPlayed(SoundFiles::MOTHER), 2);
}

TEST_F(TutorialFlowTest, RowsThatCannotBeShownShowMarkAndPlayNothing) {
    const struct {
        const char* name;
        int id;
    } cases[] = {
        {"no such row", 4},
        {"a text tutorial without pages", 7},
        {"a text tutorial with an empty layout column", 8},
    };
    // All cases share one root and one sandbox, so the sound count and the journal must still be
    // empty after the last of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        send(ViewEvents::TUTORIAL_EVENT, c.id);
        EXPECT_TRUE(dialogs().empty());
        EXPECT_TRUE(textTutorials().empty());
        EXPECT_FALSE(isMarked(c.id));
        EXPECT_EQ(sandbox.countPlayed(SoundFiles::MOTHER), 0);
        EXPECT_TRUE(root->journal.empty());
    }
}

TEST_F(TutorialFlowTest, OnlyTheReviewPromptsGetAYesButton) {
    const struct {
        int id;
        bool twoButtons;
    } cases[] = {{18, true}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        send(ViewEvents::TUTORIAL_EVENT, c.id);
        ASSERT_EQ(dialogs().size(), 1u);
        CommonDialogView* dialog = dialogs().front();
        EXPECT_NE(dialog->getChildByTag(CommonDialogView::closeButtonTag), nullptr);
        EXPECT_EQ(dialog->getChildByTag(CommonDialogView::yesButtonTag) != nullptr, c.twoButtons);
        EXPECT_EQ(dialog->getLocalZOrder(), CommonDialogView::tutorialZOrder);
        // Takes the dialog away so that the next case again finds exactly one.
        dialog->removeFromParent();
    }
}

TEST_F(TutorialFlowTest, ADialogTellsTheChildSceneItCoversItAndClosingTellsItAgain) {
    send(ViewEvents::TUTORIAL_EVENT, 5);
    EXPECT_EQ(root->journal, std::vector<std::string>{"onFullScreenEvent true"});
    ASSERT_EQ(dialogs().size(), 1u);
    // Open, with its button faded in; then the single OK button, pressed on its picture.
    sandbox.framework.harness.stepSeconds(0.5);
    engine::Node* ok = dialogs().front()->getChildByTag(CommonDialogView::closeButtonTag);
    ASSERT_NE(ok, nullptr);
    engine::Rect picture = Harness::getWorldBoundingBox(ok->getChildren().front());
    sandbox.framework.harness.tap({picture.getMidX(), picture.getMidY()});
    EXPECT_TRUE(dialogs().empty());
    // The order matters: the child scene hears that the dialog is done before it hears that it is
    // no longer covered.
    EXPECT_EQ(root->journal,
              (std::vector<std::string>{"onFullScreenEvent true", "event onTutorialDialogDone 5 0",
                                        "onFullScreenEvent false"}));
}

TEST_F(TutorialFlowTest, ATextTutorialSlidesInFromTheLeftWhileItFadesIn) {
    send(ViewEvents::TUTORIAL_EVENT, 2);
    ASSERT_EQ(textTutorials().size(), 1u);
    TextTutorialView* view = textTutorials().front();
    EXPECT_EQ(view->getOpacity(), 0);
    EXPECT_FLOAT_EQ(view->getPositionX(), -800);
    EXPECT_FLOAT_EQ(view->getPositionY(), 0);
    // Halfway through the 0.2 s entrance.
    sandbox.framework.harness.step(6);
    // The entrance takes 12 steps, so after 6 the view has covered half of the 800 units. Half of
    // 255 is 127.5, hence the tolerance on the opacity.
    EXPECT_FLOAT_EQ(view->getPositionX(), -400);
    EXPECT_NEAR(view->getOpacity(), 127, 1);
    sandbox.framework.harness.step(6);
    EXPECT_FLOAT_EQ(view->getPositionX(), 0);
    EXPECT_EQ(view->getOpacity(), 255);
    // Unlike a dialog, a text tutorial does not tell the child scene that it is covered.
    EXPECT_TRUE(root->journal.empty());
}

TEST_F(TutorialFlowTest, TheEndOfATextTutorialReachesTheChildScene) {
    send(ViewEvents::TUTORIAL_EVENT, 2);
    Harness& harness = sandbox.framework.harness;
    harness.stepSeconds(0.3);
    // The first tap only turns to the second page; the next one ends the tutorial. Each wait
    // outlasts the 0.2 s entrance.
    harness.tap({160, 240});
    harness.stepSeconds(0.3);
    harness.tap({160, 240});
    harness.stepSeconds(0.3);
    EXPECT_TRUE(textTutorials().empty());
    EXPECT_EQ(root->journal, std::vector<std::string>{"event onTextTutorialDone 2"});
}

} // namespace
