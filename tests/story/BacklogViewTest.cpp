/*
 * Tests the story backlog's scrolling, closing and creation. The open helper builds a view from a
 * made-up event and attaches it to the sandbox's host, which records the events the view sends.
 * Tests then scroll it by calls or by simulated touches, and check the offset, the content's
 * position and whether the view is still attached.
 */
#include "story/BacklogView.h"

#include "StorySandbox.h"
#include "engine/base/Geometry.h"
#include "framework/ViewHelper.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

class BacklogViewTest : public ::testing::Test {
protected:
    BacklogView* open(int entryCount) {
        std::deque<SessionBacklog::Event> events(1, {"2031年 雨の街に響く歌", {}});
        // Odd entries fill the first field and even ones leave it empty, so both kinds are laid
        // out; every text has two lines.
        for (int i = 1; i <= entryCount; ++i)
            events[0].lines.push_back({i % 2 ? "ひかり" : "", "頁" + std::to_string(i) + "の一行目\n二行目"});
        BacklogView* view = BacklogView::createWithEvents(events, sandbox.host);
        sandbox.host->addChild(view);
        return view;
    }
    // Divides the node's position by the view scale, giving the units getScrollOffset uses.
    float contentY(BacklogView* view) {
        return view->getChildByTag(BacklogView::contentTag)->getPosition().y / ViewHelper::getScale();
    }

    StorySandbox sandbox;
};

TEST_F(BacklogViewTest, AFewLinesDoNotScroll) {
    BacklogView* view = open(2);
    EXPECT_EQ(view->getMaxScrollOffset(), 0);
    view->scrollBy(50);
    EXPECT_EQ(view->getScrollOffset(), 0);
}

TEST_F(BacklogViewTest, ScrollingStaysBetweenTheNewestAndTheOldestLine) {
    BacklogView* view = open(20);
    float most = view->getMaxScrollOffset();
    ASSERT_GT(most, 0);
    struct Step {
        float by;
        float offset;
    };
    // Offsets add up and are clamped at both ends: 40, then 40 - 15 = 25, then the maximum, then
    // 0, where a further -10 changes nothing.
    const Step steps[] = {{40, 40}, {-15, 25}, {1e6f, most}, {-1e6f, 0}, {-10, 0}};
    for (const Step& step : steps) {
        view->scrollBy(step.by);
        EXPECT_FLOAT_EQ(view->getScrollOffset(), step.offset) << step.by;
        EXPECT_NEAR(contentY(view), -step.offset, 0.01f) << step.by;
    }
}

TEST_F(BacklogViewTest, ADragScrollsAndATapCloses) {
    BacklogView* view = open(20);
    // The tap below detaches the view from its parent; this reference keeps it alive for the later
    // checks and is given back by release at the end.
    view->retain();
    sandbox.harness().touchDown(Vec2(160, 200));
    sandbox.harness().touchMove(Vec2(160, 150));
    sandbox.harness().touchUp(Vec2(160, 150));
    // Pulled down by 50 points: earlier lines come into view, and the backlog stays.
    EXPECT_NEAR(view->getScrollOffset(), 50 / ViewHelper::getScale(), 0.01f);
    EXPECT_NE(view->getParent(), nullptr);
    EXPECT_TRUE(sandbox.host->events.empty());
    sandbox.harness().tap(Vec2(160, 200));
    EXPECT_EQ(view->getParent(), nullptr);
    using Heard = StoryEventRecorder::Heard;
    EXPECT_EQ(sandbox.host->events, (std::vector<Heard>{{"onCloseBacklog", "(null)"}}));
    // Closing a view that is already closed must not send a second event.
    view->close();
    EXPECT_EQ(sandbox.host->events.size(), 1u);
    view->release();
}

TEST_F(BacklogViewTest, ABacklogWithoutParentIsNotCreated) {
    EXPECT_EQ(BacklogView::createWithEvents({}, nullptr), nullptr);
    EXPECT_TRUE(sandbox.framework.hasLogLineContaining("a backlog needs a parent"));
}

} // namespace
