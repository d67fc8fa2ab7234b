#include "game/MainStage.h"

#include "MainSceneSandbox.h"
#include "framework/ViewHelper.h"
#include "game/IdleView.h"
#include "support/Harness.h"

#include <algorithm>
#include <gtest/gtest.h>

// The stage of a route on the main scene: its members, where they stand, and the stage line.

namespace {

// Keeps the order of the layer's children and skips those that are no IdleView, so comparisons
// check order as well as membership.
std::vector<int> getMemberIdsOnStage(MainSceneSandbox& sandbox) {
    std::vector<int> ids;
    for (engine::Node* child : sandbox.getLayer("idleObjLayer")->getChildren())
        if (auto* member = dynamic_cast<IdleView*>(child))
            ids.push_back(member->getMemberId());
    return ids;
}

// Stage 1 appears with routes 0 and 2 because the route alone changes the line-up: member 6 is
// missing on route 2.
TEST(MainStageTest, TheRouteAndStageChooseTheMembers) {
    const struct {
        int stageId;
        int routeId;
        std::vector<int> expected;
    } cases[] = {
        {1, 0, {1, 2, 3, 6, 5, 4}}, {1, 2, {1, 2, 3, 5, 4}}, {3, 5, {1, 2, 3, 6, 4}},
        {4, 1, {1, 2, 3, 5, 4}},    {5, 6, {1, 2, 3, 5}},    {6, 60, {1, 2, 3, 5, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainStage::getMemberIds(c.stageId, c.routeId), c.expected)
            << "stage " << c.stageId << ", route " << c.routeId;
}

TEST(MainStageTest, MembersStandInARowOrAZigzagOfSix) {
    using engine::Vec2;
    const struct {
        size_t count;
        std::vector<Vec2> expected;
    } cases[] = {
        {0, {}},
        {1, {{160, 305}}},
        {4, {{55, 305}, {125, 305}, {195, 305}, {265, 305}}},
        {5, {{42, 305}, {102, 305}, {162, 305}, {222, 305}, {282, 305}}},
        {6, {{38, 315}, {88, 295}, {138, 315}, {188, 295}, {238, 315}, {288, 295}}},
        {7, {}},
    };
    // Every id is 1, since these cases vary the count alone. Four stand 70 apart and five 60
    // apart; six stand 50 apart, alternating 10 above and below the line of 305. Zero and seven
    // give no positions.
    for (const auto& c : cases)
        EXPECT_EQ(MainStage::getCurrentMemberPos(std::vector<int>(c.count, 1), 305), c.expected)
            << c.count << " members";
}

TEST(MainStageTest, TheSceneShowsTheMembersOfItsRoute) {
    const struct {
        int routeId;
        std::vector<int> expected;
    } cases[] = {{0, {1, 2, 3, 6, 5, 4}}, {2, {1, 2, 3, 5, 4}}, {6, {1, 2, 3, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routeId);
        MainSceneSandbox sandbox;
        sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), c.routeId);
        sandbox.start();
        EXPECT_EQ(getMemberIdsOnStage(sandbox), c.expected);
        EXPECT_NE(sandbox.getFans(), nullptr);
    }
}

TEST(MainStageTest, TheStageLineFollowsTheScreenHeight) {
    // Up to 9:16 the stage sinks with the height; on taller screens (9:19.5, 9:21) its wall stays 8
    // under the status bar's bottom edge (120 below the top).
    const struct {
        float screenHeight;
        int baseY;
    } heights[] = {{480, 485}, {568, 503}, {568.889f, 502}, {693.33f, 581}, {746.67f, 634}};
    // Heights are for a width of 320, so 9:16 is 568.889. Both tall rows equal the height less 112
    // with the fraction cut: 693.33 gives 581 and 746.67 gives 634.
    for (const auto& h : heights)
        EXPECT_EQ(MainStage::calcBaseY(h.screenHeight), h.baseY) << h.screenHeight;
}

// With the status bar gone (a story event on the stage, the warp) the stage's wall is what shows at the
// top: it reaches the top of every screen, however far the stage line sinks.
TEST(MainStageTest, TheWallReachesTheTopOfEveryScreen) {
    const engine::Size frames[] = {{270, 480}, {540, 1170}, {390, 844}, {540, 1200}, {720, 960}};
    for (const engine::Size& frame : frames) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        MainSceneSandbox sandbox(frame);
        sandbox.start();
        engine::Node* stage = engine::Node::create();
        float top = ViewHelper::getVisibleHeight();
        MainStage::addStage(stage, 1, MainStage::calcBaseY(top));
        float highest = 0;
        for (engine::Node* part : stage->getChildren())
            highest = std::max(highest, testing_support::Harness::getWorldBoundingBox(part).getMaxY());
        EXPECT_GE(highest / ViewHelper::getScale(), top - 0.01f);
    }
}

} // namespace
