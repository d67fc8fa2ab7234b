#include "timetravel/TimeTravelEffectView.h"

#include "TravelSandbox.h"
#include "core/SavedKeyTable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewHelper.h"
#include "timetravel/TimeTravelEvents.h"
#include "timetravel/WarpTitleFit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testing_support::Harness;

std::string flagKey(const char* stem, int index) {
    return VelmUtil::createIndexedKey(stem, index);
}

// A route in progress: its divergence, six products put and their last-stage flags, some fuel, an
// amplifier level and a bought module, so the test sees what a warp keeps and what it clears.
void storeRouteInProgress(int routeId, int divergence) {
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), routeId);
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE), divergence);
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP), 6);
    for (int slot = 1; slot <= 6; ++slot)
        TravelSandbox::storeInt(flagKey(SavedKeyTable::getText(SavedKey::LAST_STAGE_PRODUCT_FLAG), slot), 1);
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 1234);
    TravelSandbox::storeInt(flagKey(SavedKeyTable::getText(SavedKey::ARCHIVE), 1), 4);
    TravelSandbox::storeInt(flagKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), 2), 1);
    TravelSandbox::storeInt(flagKey(SavedKeyTable::getText(SavedKey::FOUND_ROUTE_LIST), 0), 1);
    TravelSandbox::storeInt(flagKey(SavedKeyTable::getText(SavedKey::FOUND_ROUTE_LIST), routeId), 1);
}

TimeTravelEffectView* startWarp(RecordingParentLayer* parent, int kind) {
    Variant kindValue(kind);
    TimeTravelEffectView* view = TimeTravelEffectView::createWithParamParent(&kindValue, parent);
    if (view)
        parent->addChild(view);
    return view;
}

class TimeTravelEffectViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = RecordingParentLayer::create();
        parent->setIntegerEvents({TimeTravelEvents::TIME_TRAVEL_EFFECT_FINISH});
        sandbox.harness.getScene()->addChild(parent);
    }

    TravelSandbox sandbox;
    RecordingParentLayer* parent = nullptr;
};

// The three texts show the warped-from route's year and title and the divergence it ended with; kind 2
// has none, keeps the route the main scene stored and stores no event, and resets the same way.
// The view only draws: the warp is the main scene's to store (PlayerProgress::startWarp).
TEST_F(TimeTravelEffectViewTest, KindOneShowsTheRouteItLeavesAndKindTwoOnlyFlickers) {
    storeRouteInProgress(3, 8);
    const std::vector<engine::UserDefault::Row> before = engine::UserDefault::getInstance()->getAllRows();
    TimeTravelEffectView* first = startWarp(parent, 1);
    ASSERT_NE(first, nullptr);
    const char* texts[] = {"2013年…", "「分かれ道の世界線」", "α値=8の結果……\n　……世界は……"};
    for (int i = 0; i < 3; ++i) {
        auto* label =
            dynamic_cast<engine::Label*>(first->getChildByTag(TimeTravelEffectView::firstLabelTag + i));
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->getString(), texts[i]);
        EXPECT_FALSE(label->isVisible());
    }
    TimeTravelEffectView* second = startWarp(parent, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPhase(), TimeTravelEffectView::phaseFlickering);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(second->getChildByTag(TimeTravelEffectView::firstLabelTag + i), nullptr);
    EXPECT_EQ(engine::UserDefault::getInstance()->getAllRows(), before);
}

// Every text of the warp ends inside the screen's right margin: a short title keeps the warp's full size,
// a long one is shrunk just enough, never below the floor.
TEST_F(TimeTravelEffectViewTest, EveryTextFitsBetweenTheMargins) {
    struct TitleCase {
        int route;
        bool fullSize;
    };
    const TitleCase cases[] = {{101, true}, {0, true}, {3, false}};
    for (const TitleCase& c : cases) {
        storeRouteInProgress(c.route, 100);
        TimeTravelEffectView* view = startWarp(parent, 1);
        ASSERT_NE(view, nullptr) << c.route;
        const float unit = ViewHelper::getScale();
        for (int i = 0; i < TimeTravelEffectView::labelCount; ++i) {
            engine::Node* label = view->getChildByTag(TimeTravelEffectView::firstLabelTag + i);
            ASSERT_NE(label, nullptr) << c.route << " " << i;
            engine::Rect box = label->getBoundingBox();
            EXPECT_LE((box.origin.x + box.size.width) / unit, 320 - WarpTitleFit::left)
                << c.route << " " << i;
        }
        float titleScale = view->getChildByTag(TimeTravelEffectView::firstLabelTag + 1)->getScaleX();
        float fullScale = ViewHelper::getBMLabelScale(WarpTitleFit::fullSize);
        EXPECT_EQ(titleScale == fullScale, c.fullSize) << c.route;
        EXPECT_GE(titleScale, ViewHelper::getBMLabelScale(WarpTitleFit::smallestSize) * 0.999f) << c.route;
        view->removeFromParent();
    }
}

TEST_F(TimeTravelEffectViewTest, UnknownKindGivesNoViewAndStoresNothing) {
    storeRouteInProgress(0, 5);
    EXPECT_EQ(startWarp(parent, 0), nullptr);
    EXPECT_EQ(startWarp(parent, 3), nullptr);
    EXPECT_EQ(TimeTravelEffectView::createWithParamParent(nullptr, parent), nullptr);
    EXPECT_EQ(TravelSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID)), 0);
    EXPECT_EQ(TravelSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE)), 5);
}

// One frame as the main scene runs it: the engine's frame, then the effect with the high-resolution time.
struct FrameState {
    int phase;
    int tick;
    int cycle;
    bool noiseVisible;
    bool noiseFlipped;
    int noiseOpacity;
    int labelsShown;
};

FrameState readState(TimeTravelEffectView* view) {
    auto* noise = static_cast<engine::Sprite*>(view->getChildByTag(TimeTravelEffectView::noiseTag));
    int shown = 0;
    for (int i = 0; i < 3; ++i)
        if (engine::Node* label = view->getChildByTag(TimeTravelEffectView::firstLabelTag + i))
            shown += label->isVisible();
    return {view->getPhase(),
            view->getTickCount(),
            view->getCycleCount(),
            noise->isVisible(),
            noise->isFlippedX(),
            noise->getOpacity(),
            shown};
}

// At 60 frames a second: 41 still frames, then a step every 4th frame (3 frames are 0.05 s, short of
// 0.06), 40 steps a cycle, the finish at step 30 of the third cycle, and the report 1.0 s later.
TEST_F(TimeTravelEffectViewTest, KindOneStepsOnTheHighResolutionClockAndReportsItsKind) {
    storeRouteInProgress(0, 5);
    TimeTravelEffectView* view = startWarp(parent, 1);
    ASSERT_NE(view, nullptr);
    Harness& harness = sandbox.harness;
    std::vector<FrameState> states;
    int finishFrame = 0;
    for (int frame = 1; frame <= 41 + 4 * 110 + 70 && parent->heard.empty(); ++frame) {
        harness.step();
        view->onFrameCallBack(harness.getClock().getSeconds());
        states.push_back(readState(view));
        if (!finishFrame && view->getPhase() == TimeTravelEffectView::phaseFinishing)
            finishFrame = frame;
    }
    auto atStep = [&](int step) { return states[size_t(41 + 4 * step - 1)]; };
    EXPECT_EQ(states[39].phase, TimeTravelEffectView::phaseWaiting);
    EXPECT_EQ(states[40].phase, TimeTravelEffectView::phaseFlickering);
    EXPECT_EQ(states[40].tick, 0);

    const struct {
        int step;
        FrameState expected;
    } steps[] = {
        {1, {1, 1, 0, false, false, 128, 0}},   {9, {1, 9, 0, false, false, 128, 0}},
        {10, {1, 10, 0, true, false, 128, 0}},  {12, {1, 12, 0, true, true, 128, 0}},
        {14, {1, 14, 0, true, false, 128, 0}},  {16, {1, 16, 0, false, false, 128, 0}},
        {20, {1, 20, 0, true, false, 128, 0}},  {28, {1, 28, 0, true, false, 128, 0}},
        {30, {1, 30, 1, false, false, 128, 0}}, {39, {1, 39, 1, false, false, 128, 0}},
        {40, {1, 0, 1, false, false, 188, 0}},  {50, {1, 10, 1, true, false, 188, 2}},
        {56, {1, 16, 1, false, false, 188, 0}}, {60, {1, 20, 1, true, false, 188, 2}},
        {70, {1, 30, 2, false, false, 188, 0}}, {80, {1, 0, 2, false, false, 248, 0}},
        {90, {1, 10, 2, true, false, 248, 3}},  {109, {1, 29, 2, true, false, 248, 3}},
        {110, {2, 0, 3, true, false, 248, 3}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(s.step));
        const FrameState actual = atStep(s.step);
        // The frame before a step still shows the previous step.
        EXPECT_EQ(states[size_t(41 + 4 * s.step - 2)].tick, (s.step - 1) % 40);
        EXPECT_EQ(actual.phase, s.expected.phase);
        EXPECT_EQ(actual.tick, s.expected.tick);
        EXPECT_EQ(actual.cycle, s.expected.cycle);
        EXPECT_EQ(actual.noiseVisible, s.expected.noiseVisible);
        EXPECT_EQ(actual.noiseFlipped, s.expected.noiseFlipped);
        EXPECT_EQ(actual.noiseOpacity, s.expected.noiseOpacity);
        EXPECT_EQ(actual.labelsShown, s.expected.labelsShown);
    }
    EXPECT_EQ(finishFrame, 41 + 4 * 110);
    ASSERT_EQ(parent->heard.size(), 1u);
    EXPECT_EQ(parent->heard[0],
              (RecordingParentLayer::Heard{TimeTravelEvents::TIME_TRAVEL_EFFECT_FINISH, 1}));
    // 0.5 s wait, 0.2 s fade to black, 0.3 s hold: the report comes on the 60th frame after the finish.
    EXPECT_EQ(int(states.size()) - finishFrame, 60);
    auto* curtain = dynamic_cast<engine::Sprite*>(view->getChildren().back());
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(curtain->getOpacity(), 255);
}

// Kind 2 starts flickering at once and finishes at step 30 of its second cycle, in white.
TEST_F(TimeTravelEffectViewTest, KindTwoFinishesAfterSeventyStepsInWhite) {
    storeRouteInProgress(3, 5);
    TimeTravelEffectView* view = startWarp(parent, 2);
    ASSERT_NE(view, nullptr);
    int frames = 0;
    while (view->getPhase() != TimeTravelEffectView::phaseFinishing && frames < 1000) {
        sandbox.harness.step();
        view->onFrameCallBack(sandbox.harness.getClock().getSeconds());
        ++frames;
    }
    // The first step comes 0.06 s after the creation time 0: on the 4th frame.
    EXPECT_EQ(frames, 4 * 70);
    EXPECT_EQ(view->getCycleCount(), 2);
    sandbox.harness.stepSeconds(1.05);
    ASSERT_EQ(parent->heard.size(), 1u);
    EXPECT_EQ(parent->heard[0].value, 2);
    auto* curtain = dynamic_cast<engine::Sprite*>(view->getChildren().back());
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->getColor(), engine::Color3B(255, 255, 255));
}

// A frame after a long stall takes one step only; frames closer than 0.06 s take none.
TEST_F(TimeTravelEffectViewTest, StallAdvancesOneStepAndCloseFramesNone) {
    storeRouteInProgress(3, 5);
    TimeTravelEffectView* view = startWarp(parent, 2);
    ASSERT_NE(view, nullptr);
    engine::ManualClock& clock = sandbox.harness.getClock();
    const double start = clock.getSeconds();
    const struct {
        double at;
        int tick;
    } frames[] = {
        {0.059, 0}, {0.0599, 0}, {0.06, 1}, {0.1, 1}, {0.119, 1}, {5.119, 2}, {5.15, 2}, {5.179, 3},
    };
    for (const auto& f : frames) {
        view->onFrameCallBack(start + f.at);
        EXPECT_EQ(view->getTickCount(), f.tick) << "at " << f.at;
    }
}

} // namespace
