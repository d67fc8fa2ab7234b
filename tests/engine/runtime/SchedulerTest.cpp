/*
 * Pins down in which frame a timer fires, what time it is told, and what happens when timers are
 * changed while an update is running. Most tests step a private scheduler by hand and compare the
 * recorded firings with a list, so order within a frame counts too. Timers are identified by
 * target and key together, and the targets are plain ints because only their addresses are used.
 * The last two tests go through nodes and the harness instead, where being in the scene decides
 * whether time counts.
 */
#include "engine/runtime/Scheduler.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testing_support::Harness;

namespace {

constexpr float frameDt = 1.0f / 60;
constexpr unsigned forever = Scheduler::REPEAT_FOREVER;

// A private scheduler stepped by hand, counting frames from 1 and recording "frame:key" per firing.
class SchedulerTest : public ::testing::Test {
protected:
    // The counter goes up before the update, so a callback that reads it sees the number of the
    // frame it fires in.
    void step(int frames = 1, float dt = frameDt) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            scheduler.update(dt);
        }
    }
    // The key is copied into the callback, but the frame number is read through this at the moment
    // of firing, not when the recorder is made.
    std::function<void(float)> recorder(const std::string& key) {
        return [this, key](float) { fired.push_back(std::to_string(frame) + ":" + key); };
    }
    void scheduleRecorded(const std::string& key, void* target, float interval, unsigned repeat,
                          float delay) {
        scheduler.schedule(recorder(key), target, interval, repeat, delay, false, key);
    }

    Scheduler scheduler;
    int frame = 0;
    std::vector<std::string> fired;
    int targetA = 0;
    int targetB = 0;
};

// ---- When timers fire ----------------------------------------------------------------------------

struct TimerCase {
    const char* name;
    float interval;
    // Counts the firings after the first, so 0 means a one-shot and 2 means three calls.
    unsigned repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> expectedFrames;
};

TEST_F(SchedulerTest, TimersFireInTheFramesTheirTimeIsReached) {
    // The expected frame is the time divided by the frame length: 0.1 s is 6 frames and 0.7 s is
    // 42. A delay stands in for the first interval and is not added to it: 0.5 s fires in frame
    // 30, and the 0.25 s interval then adds 15 frames for the second call in frame 45. Sums of
    // float steps may land just under the target, and the timer must still fire in the frame where
    // the time is nominally reached.
    const TimerCase cases[] = {
        {"interval 0 fires every frame", 0, forever, 0, frameDt, 4, {1, 2, 3, 4}},
        {"a 0.01 s one-shot fires in the next frame", 0, 0, 0.01f, frameDt, 5, {1}},
        {"a one-shot without delay fires in the next frame", 0, 0, 0, frameDt, 5, {1}},
        {"a one-shot of 0.7 s fires in frame 42", 0, 0, 0.7f, frameDt, 60, {42}},
        {"an interval fires once per interval", 0.1f, forever, 0, frameDt, 20, {6, 12, 18}},
        {"repeat counts the extra firings", 0.05f, 2, 0, frameDt, 20, {3, 6, 9}},
        {"a delay comes before the first interval", 0.25f, 1, 0.5f, frameDt, 60, {30, 45}},
        {"one second at 50 fps, where float 1/50 falls short", 0, 0, 1.0f, 1.0f / 50, 60, {50}},
        {"an interval shorter than a frame fires once per frame", 0.005f, forever, 0, frameDt, 3, {1, 2, 3}},
    };
    for (const TimerCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<int> frames;
        frame = 0;
        scheduler.schedule([&](float) { frames.push_back(frame); }, &targetA, testCase.interval,
                           testCase.repeat, testCase.delay, false, "timer");
        step(testCase.frames, testCase.dt);
        EXPECT_EQ(frames, testCase.expectedFrames);
        // A timer with a finite repeat has used up its calls within the frames given, and must
        // have removed itself. An endless one must still be there.
        EXPECT_EQ(scheduler.isScheduled("timer", &targetA), testCase.repeat == forever);
        // The callback holds a reference to frames, which dies with this iteration, so no endless
        // timer may survive into the next one.
        scheduler.unscheduleAll();
    }
}

TEST_F(SchedulerTest, CallbackIsGivenTheTimeSinceItsPreviousCall) {
    std::vector<float> perFrame, everyTenth, oneShot;
    scheduler.schedule([&](float dt) { perFrame.push_back(dt); }, &targetA, 0, forever, 0, false, "frame");
    scheduler.schedule([&](float dt) { everyTenth.push_back(dt); }, &targetA, 0.1f, forever, 0, false,
                       "tenth");
    scheduler.schedule([&](float dt) { oneShot.push_back(dt); }, &targetA, 0, 0, 0.01f, false, "once");
    step(11);
    // A longer last frame separates real elapsed time from the nominal interval. The tenth-second
    // timer fired in frame 6 and then gathers 5 / 60 + 0.05 = 0.133 s, and it is told that sum,
    // not 0.1. Likewise the one-shot set for 0.01 s is told the whole frame.
    step(1, 0.05f);
    ASSERT_EQ(perFrame.size(), 12u);
    EXPECT_FLOAT_EQ(perFrame[0], frameDt);
    EXPECT_FLOAT_EQ(perFrame[11], 0.05f);
    ASSERT_EQ(everyTenth.size(), 2u);
    EXPECT_FLOAT_EQ(everyTenth[0], 6 * frameDt);
    EXPECT_FLOAT_EQ(everyTenth[1], 5 * frameDt + 0.05f);
    ASSERT_EQ(oneShot.size(), 1u);
    EXPECT_FLOAT_EQ(oneShot[0], frameDt);
}

TEST_F(SchedulerTest, LongFrameFiresOnceAndKeepsThePhase) {
    scheduleRecorded("tick", &targetA, 0.1f, forever, 0);
    step(1, 0.35f); // three intervals crossed, one firing; 0.05 s into the next interval
    step(1, 0.04f);
    step(1, 0.01f); // 0.1 s since the phase point
    // This step tells the two ways of counting apart. A timer that restarted at its first firing
    // would reach 0.04 + 0.01 + 0.05 = 0.1 s here and fire in frame 4, but one that keeps its
    // phase is only 0.05 s past frame 3.
    step(1, 0.05f);
    EXPECT_EQ(fired, (std::vector<std::string>{"1:tick", "3:tick"}));
}

TEST_F(SchedulerTest, PausedTargetDoesNotCountTime) {
    scheduleRecorded("a", &targetA, 0, 0, 0.1f);
    scheduleRecorded("b", &targetB, 0, forever, 0);
    step(3);
    scheduler.pauseTarget(&targetA);
    // A target with timers keeps its paused state for new timers; a new target takes the argument.
    scheduler.schedule(recorder("a2"), &targetA, 0, forever, 0, false, "a2");
    int targetC = 0;
    scheduler.schedule(recorder("c"), &targetC, 0, forever, 0, true, "c");
    // These are frames 4 to 13, in which "a" must gain no time and "a2" must stay silent, although
    // it was scheduled with paused set to false.
    step(10);
    scheduler.resumeTarget(&targetA);
    step(2);
    // The delay of 0.1 s needs 6 frames. Three passed before the pause, and frames 14 and 15 make
    // five, so the one-shot is due in frame 16 and not earlier.
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "16:a"), 0);
    step(1);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "16:a"), 1);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "14:a2"), 1);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "13:a2"), 0);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "16:b"), 1);
    EXPECT_TRUE(scheduler.isTargetPaused(&targetC));
    for (const std::string& entry : fired)
        EXPECT_EQ(entry.find(":c"), std::string::npos) << entry;
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesTheTimerAndRestartsIt) {
    scheduleRecorded("old", &targetA, 0.1f, forever, 0);
    // One frame short of the old timer's first firing in frame 6. If the replacement inherited
    // that progress it would fire in frame 6, but it starts from zero and fires in 5 + 6 = 11.
    step(5);
    scheduler.schedule(recorder("new"), &targetA, 0.1f, forever, 0, false, "old");
    // The same key on another target is a different timer.
    scheduler.schedule(recorder("other"), &targetB, 0.1f, forever, 0, false, "old");
    step(12);
    EXPECT_EQ(fired, (std::vector<std::string>{"11:new", "11:other", "17:new", "17:other"}));
}

struct BadTimerCase {
    const char* name;
    bool withCallback;
    float interval;
    float delay;
    const char* key;
    const char* logged;
    bool scheduled;
};

TEST_F(SchedulerTest, BadArgumentsAreLoggedAndTheProgramGoesOn) {
    // The first two cannot run and are refused. The negative times are logged too, but the timer
    // is still accepted and behaves as if the value were 0, which gives one call in each of the
    // two steps.
    const BadTimerCase cases[] = {
        {"no callback", false, 0, 0, "k", "no callback", false},
        {"no key", true, 0, 0, "", "needs a key", false},
        {"negative interval runs every frame", true, -1, 0, "k", "interval -1", true},
        {"negative delay fires at once", true, 0, -2, "k", "delay -2", true},
    };
    for (const BadTimerCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        int calls = 0;
        std::function<void(float)> callback;
        if (testCase.withCallback)
            callback = [&](float) { ++calls; };
        // What scheduling said, not what the steps after it say.
        std::vector<std::string> lines;
        {
            testing_support::LogCapture log;
            scheduler.schedule(callback, &targetA, testCase.interval, forever, testCase.delay, false,
                               testCase.key);
            lines = log.getMessages();
        }
        step(2);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(testCase.logged), std::string::npos) << lines[0];
        EXPECT_EQ(calls, testCase.scheduled ? 2 : 0);
        // The callback refers to calls, a local of this iteration, so the accepted timers must go
        // before it does.
        scheduler.unscheduleAll();
    }
}

// ---- Changes made from inside a callback ------------------------------------------------------------

TEST_F(SchedulerTest, TimerUnschedulingItselfNeverFiresAgain) {
    int calls = 0;
    scheduler.schedule(
        [&](float) {
            ++calls;
            // Removes the timer whose callback is running right now. With interval 0 and endless
            // repeat it would otherwise be called in all five frames.
            scheduler.unschedule("self", &targetA);
        },
        &targetA, 0, forever, 0, false, "self");
    step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scheduler.isScheduled("self", &targetA));
}

TEST_F(SchedulerTest, TimersUnscheduledByAnEarlierCallbackDoNotFireLaterInTheSameUpdate) {
    scheduler.schedule(
        [&](float) {
            fired.push_back(std::to_string(frame) + ":killer");
            if (frame == 2) {
                scheduler.unschedule("a", &targetA);
                scheduler.unscheduleAllForTarget(&targetB);
            }
        },
        &targetA, 0, forever, 0, false, "killer");
    // The order of scheduling matters here. The killer was added first, so in frame 2 it runs
    // while "a", "b1" and "b2" are still waiting for their turn in the same update. One removal
    // goes by key and the other by target, and both must take effect at once.
    scheduleRecorded("a", &targetA, 0, forever, 0);
    scheduleRecorded("b1", &targetB, 0, forever, 0);
    scheduleRecorded("b2", &targetB, 0, forever, 0);
    step(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"1:killer", "1:a", "1:b1", "1:b2", "2:killer", "3:killer"}));
}

TEST_F(SchedulerTest, TimersScheduledByACallbackStartCountingInTheNextUpdate) {
    scheduler.schedule(
        [&](float) {
            // The starter runs in frame 1. Had the new timers been counted in that same update,
            // both would have been due immediately, since a frame is longer than 0.01 s.
            scheduleRecorded("every", &targetB, 0, forever, 0);
            scheduleRecorded("soon", &targetB, 0, 0, 0.01f);
        },
        &targetA, 0, 0, 0, false, "starter");
    step(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"2:every", "2:soon", "3:every"}));
}

TEST_F(SchedulerTest, OneShotSchedulingItsOwnKeyAgainChains) {
    std::vector<bool> scheduledInside;
    // The lambda captures the variable that holds it, so that it can pass itself on. That variable
    // has to outlive the steps below.
    std::function<void(float)> chain = [&](float) {
        scheduledInside.push_back(scheduler.isScheduled("chain", &targetA));
        fired.push_back(std::to_string(frame) + ":chain");
        scheduler.schedule(chain, &targetA, 0, 0, 0.01f, false, "chain");
    };
    scheduler.schedule(chain, &targetA, 0, 0, 0.01f, false, "chain");
    step(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"1:chain", "2:chain", "3:chain"}));
    // A one-shot already counts as unscheduled while its last call runs. This leaves its key free,
    // and finishing the old timer must not take the new one with it.
    EXPECT_EQ(scheduledInside, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(scheduler.isScheduled("chain", &targetA));
}

TEST_F(SchedulerTest, RepeatingTimerReplacingItselfLeavesOnlyTheNewOne) {
    scheduler.schedule(
        [&](float) {
            fired.push_back(std::to_string(frame) + ":old");
            // The old callback completes its call in frame 2, and the replacement under the same
            // key takes over in frame 3, with no frame in which both fire.
            if (frame == 2)
                scheduleRecorded("tick", &targetA, 0, forever, 0);
        },
        &targetA, 0, forever, 0, false, "tick");
    step(4);
    EXPECT_EQ(fired, (std::vector<std::string>{"1:old", "2:old", "3:tick", "4:tick"}));
}

TEST_F(SchedulerTest, CallbackPausingAnotherTargetStopsItAtOnce) {
    // Scheduled before "b", so it runs first in frame 1 and the pause takes effect before "b" gets
    // even one call.
    scheduler.schedule([&](float) { scheduler.pauseTarget(&targetB); }, &targetA, 0, 0, 0, false, "pause");
    scheduleRecorded("b", &targetB, 0, forever, 0);
    step(3);
    EXPECT_TRUE(fired.empty());
}

// ---- Through the director's frame loop -----------------------------------------------------------

TEST(SchedulerFrameLoop, NodeOneShotFiresOnTheNextFrameAndTimersWaitForTheScene) {
    Harness harness;
    Node* inScene = Node::create();
    harness.getScene()->addChild(inScene);
    // No parent holds this node yet, so the RefPtr keeps it alive through the frames it spends
    // outside the scene.
    RefPtr<Node> outside = Node::create();
    int frame = 0;
    std::vector<std::string> fired;
    inScene->scheduleOnce([&](float) { fired.push_back(std::to_string(frame) + ":in"); }, 0.01f, "once");
    outside->scheduleOnce([&](float) { fired.push_back(std::to_string(frame) + ":out"); }, 0.01f, "once");
    for (frame = 1; frame <= 3; ++frame)
        harness.step();
    // Three frames have gone by without the outside timer firing. Its time starts to count only
    // now, so it fires in frame 4, the first one after joining.
    harness.getScene()->addChild(outside.get());
    for (; frame <= 5; ++frame)
        harness.step();
    EXPECT_EQ(fired, (std::vector<std::string>{"1:in", "4:out"}));
}

TEST(SchedulerFrameLoop, NodeRemovingItselfInItsTimerStopsItsOtherTimers) {
    Harness harness;
    Node* node = Node::create();
    Node* sibling = Node::create();
    harness.getScene()->addChild(node);
    harness.getScene()->addChild(sibling);
    int laterCalls = 0;
    int siblingCalls = 0;
    // Both timers of the node have the same interval and fall due in the same frame, with this one
    // first. Removing the node must therefore cancel a call that is already due. The sibling
    // checks that the other nodes lose no frame through the removal.
    node->schedule([&](float) { node->removeFromParent(); }, "leave", 0.05f);
    node->schedule([&](float) { ++laterCalls; }, "later", 0.05f);
    sibling->schedule([&](float) { ++siblingCalls; }, "tick");
    harness.step(6);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(siblingCalls, 6);
}

} // namespace
