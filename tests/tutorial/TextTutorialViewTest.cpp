/*
 * Steps a text tutorial view frame by frame on a headless screen and checks its paging, keys,
 * placement and hold on touches. The fixture writes a small master and puts a recorder into the
 * scene that is both the view's parent node and its callback. Tests open a view by id, send taps
 * or keys and step the time themselves: 0.2 s is 12 frames, so shorter steps stop inside a fade
 * and 0.3 s lands past it. Results are read from the recorder's list, the tagged children and the
 * count of button sounds.
 */
#include "tutorial/TextTutorialView.h"

#include "TutorialSandbox.h"
#include "core/SoundFiles.h"
#include "core/VelmCallBack.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/KeyEvent.h"
#include "engine/scene/Label.h"
#include "framework/AlphaLayer.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Rect;
using testing_support::Harness;

// The view's parent: every event it hears, with its integer when it has one.
class EventRecorder : public AlphaLayer, public VelmCallBack {
public:
    static EventRecorder* create() {
        auto* recorder = new EventRecorder();
        recorder->autorelease();
        return recorder;
    }
    void eventFromView(const char* eventName, void* param) override {
        // The cast is unchecked, so a non-null param has to be a Variant. An integer 1 is kept as
        // "onTextTutorialPaged 1"; a null param leaves the bare name.
        heard.push_back(std::string(eventName) +
                        (param ? " " + static_cast<Variant*>(param)->asString() : ""));
    }
    std::vector<std::string> heard;
};

class TextTutorialViewTest : public ::testing::Test {
protected:
    TextTutorialViewTest() {
        // Columns are id, layout kind, window top and text. In the text a plus breaks the line and
        // a minus the page, so A+B-C is one page of A over B and one of C.
        sandbox.writeMaster("1,1,300,A+B-C\n"
                            "2,1,239+5,一頁だけ\n"
                            "3,2,0,絵の窓\n"
                            "4,1,600,高すぎる窓\n");
        parent = EventRecorder::create();
        sandbox.framework.harness.getScene()->addChild(parent);
    }

    TextTutorialView* open(int id) {
        Variant tutorialId(id);
        // The id lives on this stack frame, so the view has to read it during creation. A failed
        // creation comes back as null and adds nothing to the parent.
        TextTutorialView* view = TextTutorialView::createWithParamParent(&tutorialId, parent);
        if (view)
            parent->addChild(view);
        return view;
    }
    std::string shownText(TextTutorialView* view) const {
        return static_cast<engine::Label*>(view->getChildByTag(TextTutorialView::textTag))->getString();
    }
    int tapSounds() const { return sandbox.countPlayed(SoundFiles::BUTTON); }
    void tap() { harness().tap({160, 240}); }
    Harness& harness() { return sandbox.framework.harness; }

    TutorialSandbox sandbox;
    EventRecorder* parent = nullptr;
};

TEST_F(TextTutorialViewTest, TwoPagesTurnOnTapsAndTheLastTapEndsTheTutorial) {
    TextTutorialView* view = open(1);
    ASSERT_NE(view, nullptr);
    // The view takes itself off its parent after the last page; this reference keeps it alive so
    // that getParent can still be asked.
    engine::RefPtr<TextTutorialView> held(view);
    EXPECT_EQ(view->getPageCount(), 2);
    EXPECT_EQ(shownText(view), "A\nB");

    // A tap during the first page's fade-in is taken; the 0.2 s fade-out swallows the taps that follow.
    harness().step(3);
    tap();
    EXPECT_EQ(parent->heard, std::vector<std::string>{"onTextTutorialPaged 1"});
    harness().step(6);
    tap();
    EXPECT_EQ(parent->heard.size(), 1u);
    EXPECT_EQ(tapSounds(), 1);
    EXPECT_EQ(shownText(view), "A\nB");
    // 6 + 6 frames complete the 12 of the fade-out, and only then does the text change.
    harness().step(6);
    EXPECT_EQ(shownText(view), "C");
    EXPECT_FALSE(view->isBusy());

    tap();
    EXPECT_EQ(parent->heard, (std::vector<std::string>{"onTextTutorialPaged 1", "onTextTutorialPaged 2"}));
    // The window and the bust-up leave with the last page; the done events follow its fade-out.
    harness().step(11);
    EXPECT_EQ(view->getParent(), parent);
    EXPECT_LT(view->getChildByTag(TextTutorialView::windowTag)->getOpacity(), 255);
    EXPECT_LT(view->getChildByTag(TextTutorialView::bustUpTag)->getOpacity(), 255);
    harness().step(1);
    // The second paged event came with the tap itself; the done events come on frame 12 in this
    // order, along with the removal.
    EXPECT_EQ(parent->heard, (std::vector<std::string>{"onTextTutorialPaged 1", "onTextTutorialPaged 2",
                                                       "onTextTutorialDonePrepare", "onTextTutorialDone 1"}));
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(tapSounds(), 2);
}

TEST_F(TextTutorialViewTest, AQuickSecondTapNeverSkipsThePageAfterAnEarlyTurn) {
    TextTutorialView* view = open(1);
    ASSERT_NE(view, nullptr);
    engine::RefPtr<TextTutorialView> held(view);
    harness().step(3);
    tap();
    // Past the end of the first page's fade-in (12 frames), still inside the fade-out.
    harness().step(10);
    // This is 3 + 10 = 13 frames after opening but only 10 into the fade-out. A view that waited
    // for its fade-in alone would take the tap and end the tutorial before C was seen.
    tap();
    EXPECT_EQ(parent->heard, std::vector<std::string>{"onTextTutorialPaged 1"});
    harness().step(6);
    EXPECT_EQ(shownText(view), "C");
    EXPECT_EQ(view->getParent(), parent);
}

// The only page is also the last, so a single tap brings the paged event at 1 and then the done
// pair, with the tutorial's id 2 at the end.
TEST_F(TextTutorialViewTest, AOnePageTutorialEndsOnTheFirstTap) {
    TextTutorialView* view = open(2);
    ASSERT_NE(view, nullptr);
    harness().stepSeconds(0.3);
    tap();
    harness().stepSeconds(0.3);
    EXPECT_EQ(parent->heard, (std::vector<std::string>{"onTextTutorialPaged 1", "onTextTutorialDonePrepare",
                                                       "onTextTutorialDone 2"}));
    EXPECT_TRUE(parent->getChildren().empty());
}

TEST_F(TextTutorialViewTest, SpaceEnterAndRightTurnPagesAndOtherKeysDoNothing) {
    using Key = engine::KeyEvent::Key;
    TextTutorialView* view = open(1);
    ASSERT_NE(view, nullptr);
    engine::RefPtr<TextTutorialView> held(view);
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const struct {
        Key key;
        size_t heard; // events the parent has heard after the key and 0.3 s
    } presses[] = {{Key::ESCAPE, 0}, {Key::UP, 0}, {Key::SPACE, 1}, {Key::LEFT, 1}, {Key::ENTER, 4}};
    // ENTER on the last page adds three events, the second paged one and the two done ones, which
    // takes the count from 1 to 4.
    for (const auto& press : presses) {
        // The view keeps every key from what lies beneath it.
        EXPECT_TRUE(dispatcher->dispatchKeyPressed(engine::KeyEvent{press.key}));
        harness().stepSeconds(0.3);
        EXPECT_EQ(parent->heard.size(), press.heard) << engine::KeyEvent{press.key}.getName();
    }
    EXPECT_EQ(view->getParent(), nullptr);
    // With the view gone nothing takes the key, so the dispatcher answers false.
    EXPECT_FALSE(dispatcher->dispatchKeyPressed(engine::KeyEvent{Key::RIGHT}));
}

TEST_F(TextTutorialViewTest, TheWindowTopPlacesTheWindowTheTextAndTheBustUp) {
    // Row 1 worked through: top 300 less 100 puts the window at y 200, the text starts 10 below
    // the top at 290, and the bust-up stands at 200 - 4 = 196. Row 4's 600 is cut to 480, which
    // gives 380, 470 and 376.
    const struct {
        int id;
        Rect window;
        float textLeft, textTop;
        float bustUpRight, bustUpBottom;
    } cases[] = {
        // Above 239 the framed window is 100 high, else 160; the bust-up stands 4 below its bottom.
        {1, Rect(0, 200, 320, 100), 15, 290, 340, 196},
        {2, Rect(0, 79, 320, 160), 15, 229, 340, 75},
        // A window placed above the screen's top (480 here) stands on the top edge.
        {4, Rect(0, 380, 320, 100), 15, 470, 340, 376},
        // Any other layout kind: the fixed picture window.
        {3, Rect(75, 130, 240, 70), 90, 188, 340, -4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TextTutorialView* view = open(c.id);
        ASSERT_NE(view, nullptr);
        harness().stepSeconds(0.3);
        Rect window = Harness::getWorldBoundingBox(view->getChildByTag(TextTutorialView::windowTag));
        EXPECT_NEAR(window.getMinX(), c.window.getMinX(), 0.01);
        EXPECT_NEAR(window.getMinY(), c.window.getMinY(), 0.01);
        EXPECT_NEAR(window.size.width, c.window.size.width, 0.01);
        // The framed window's two lines reach 8 above its top; the background is what counts.
        EXPECT_NEAR(window.getMaxY(), c.window.getMaxY(), c.id == 3 ? 0.01 : 8.01);
        Rect text = Harness::getWorldBoundingBox(view->getChildByTag(TextTutorialView::textTag));
        EXPECT_NEAR(text.getMinX(), c.textLeft, 0.01);
        EXPECT_NEAR(text.getMaxY(), c.textTop, 0.01);
        Rect bustUp = Harness::getWorldBoundingBox(view->getChildByTag(TextTutorialView::bustUpTag));
        EXPECT_NEAR(bustUp.getMaxX(), c.bustUpRight, 0.01);
        EXPECT_NEAR(bustUp.getMinY(), c.bustUpBottom, 0.01);
        EXPECT_NEAR(bustUp.size.width, 100, 0.01);
        EXPECT_EQ(view->getLocalZOrder(), TextTutorialView::tutorialZOrder);
        view->removeFromParent();
    }
}

TEST_F(TextTutorialViewTest, NothingBeneathTheViewIsTouchedWhileItIsUp) {
    int pressedBelow = 0;
    auto* below = engine::EventListenerTouchOneByOne::create();
    // Answers true to each touch, so it would claim whatever the view let through. The counter is
    // captured by reference: no touch may follow once the test has returned.
    below->onTouchBegan = [&](engine::Touch*) { return ++pressedBelow > 0; };
    below->onTouchMoved = [](engine::Touch*) {};
    below->onTouchEnded = [](engine::Touch*) {};
    parent->setTouchListener(below);
    ASSERT_NE(open(1), nullptr);
    harness().stepSeconds(0.3);
    tap();
    harness().stepSeconds(0.1);
    // 0.1 s is 6 frames into the fade-out. The tap turns no page there, yet it still has to be
    // kept from the parent.
    tap();
    EXPECT_EQ(pressedBelow, 0);
}

} // namespace
