/*
 * Checks how a scroll view answers the mouse wheel: whether it takes the event and where its
 * content offset ends up. Each table row becomes one test, which puts a new view over longer
 * content, sets a start offset, sends one wheel event through the director's dispatcher and
 * compares both the returned flag and the offset with the row.
 */
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// A horizontal view 100 points wide at (50, 50) onto 400 points of content; a vertical one the same.
struct WheelCase {
    const char* name;
    ScrollView::Direction direction;
    Vec2 startOffset;
    Vec2 location;
    float lines;
    bool handled;
    Vec2 offset;
};

// One line of wheel moves the content 40 points and the offset stays within −300 to 0: −100 + 2 ×
// 40 gives −20, while −280 − 5 × 40 = −480 stops at −300.
const WheelCase wheelCases[] = {
    {"DownGoesTowardsTheEnd", ScrollView::Direction::Horizontal, {0, 0}, {60, 60}, -1, true, {-40, 0}},
    {"UpGoesBackTowardsTheStart", ScrollView::Direction::Horizontal, {-100, 0}, {60, 60}, 2, true, {-20, 0}},
    {"NeverPastTheStart", ScrollView::Direction::Horizontal, {-10, 0}, {60, 60}, 3, true, {0, 0}},
    {"NeverPastTheEnd", ScrollView::Direction::Horizontal, {-280, 0}, {60, 60}, -5, true, {-300, 0}},
    {"OutsideTheViewIsNotItsWheel", ScrollView::Direction::Horizontal, {0, 0}, {160, 60}, -1, false, {0, 0}},
    {"UpShowsTheTopOfATallContainer", ScrollView::Direction::Vertical, {0, 0}, {60, 60}, 1, true, {0, -40}},
    {"AViewThatDoesNotScrollPassesTheWheelOn",
     ScrollView::Direction::None,
     {0, 0},
     {60, 60},
     -1,
     false,
     {0, 0}},
};

class ScrollWheelTest : public ::testing::TestWithParam<WheelCase> {
protected:
    testing_support::Harness harness;
};

TEST_P(ScrollWheelTest, ScrollsWithinRangeWhenThePointerIsOverIt) {
    const WheelCase& c = GetParam();
    Node* content = Node::create();
    // The content overruns the view on one axis by 400 − 100 = 300 points; the None case gets the
    // wide shape too.
    content->setContentSize(c.direction == ScrollView::Direction::Vertical ? Size(100, 400) : Size(400, 100));
    ScrollView* view = ScrollView::create(Size(100, 100), content);
    view->setDirection(c.direction);
    view->setPosition(Vec2(50, 50));
    harness.getScene()->addChild(view);
    view->setContentOffset(c.startOffset);
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->dispatchWheel(c.location, c.lines), c.handled);
    EXPECT_EQ(view->getContentOffset(), c.offset);
}

INSTANTIATE_TEST_SUITE_P(Wheel, ScrollWheelTest, ::testing::ValuesIn(wheelCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
