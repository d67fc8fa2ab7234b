/*
 * Steps actions frame by frame and compares the node's state and the recorded calls with what each
 * frame should leave. Most tests drive a private ActionManager through the fixture's step(), whose
 * counter lets a callback record the frame it fired in; the ActionFrameLoop tests go through
 * Harness and its running scene. Timing comes first, then zero-length, spawn and scale actions,
 * then stopping, pausing and ownership, and last the changes a callback makes while an update is
 * under way. Created nodes and actions belong to the autorelease pool until something retains
 * them, so tests that drain the pool depend on who else holds a reference.
 */
#include "engine/action/ActionManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {

constexpr float frameDt = 1.0f / 60;

// A node that reports its destruction, so a test can tell "kept alive" from "freed" without
// touching freed memory.
class TrackedNode : public Node {
public:
    // The pool owns the first reference, so the caller has to retain the node, through a RefPtr or
    // a parent, before the pool drains. The flag has to outlive the node, because the destructor
    // writes through the pointer.
    static TrackedNode* create(bool* destroyed) {
        auto* node = new TrackedNode(destroyed);
        node->autorelease();
        return node;
    }
    ~TrackedNode() override { *destroyed = true; }

private:
    explicit TrackedNode(bool* flag) : destroyed(flag) {}
    bool* destroyed;
};

// A private action manager stepped by hand with a fixed dt, counting frames from 1.
class ActionManagerTest : public ::testing::Test {
protected:
    // Drops what the test left in the pool, so that no autoreleased node or action reaches the
    // next test.
    void TearDown() override { AutoreleasePool::getInstance().clear(); }

    // The counter goes up before the update, so a callback fired by the first update reads 1. Zero
    // frames is allowed and does nothing.
    void step(int frames = 1, float dt = frameDt) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            manager.update(dt);
        }
    }

    ActionManager manager;
    // Callbacks capture this by reference through the fixture, and the timing test sets it back to
    // 0 for each of its cases.
    int frame = 0;
};

// ---- Timing of sequences -------------------------------------------------------------------------

// Each delay is followed by a call that records its frame.
struct CallTimingCase {
    const char* name;
    float dt;
    std::vector<float> delays;
    // One frame for each delay, in order. The last one is also the frame in which the whole
    // sequence has to finish.
    std::vector<int> expectedFrames;
};

// A call fires in the first frame whose elapsed time reaches the sum of the delays before it. At
// 60 fps, 0.2 s is frame 12 and 0.5 s more is 30 frames later, frame 42; 0.017 s is just over one
// frame and waits for the second. A step of 0.5 s passes 0.1, 0.2 and 0.3 s at once, so all three
// calls fire in it.
TEST_F(ActionManagerTest, CallsInASequenceFireInTheFrameWhereTheirStartIsReached) {
    const CallTimingCase cases[] = {
        {"zero delay fires in the first step", frameDt, {0}, {1}},
        {"0.01 s delay fires in the first step", frameDt, {0.01f}, {1}},
        {"a delay of exactly one frame", frameDt, {1.0f / 60}, {1}},
        {"a delay just over one frame waits for the second", frameDt, {0.017f}, {2}},
        {"fade-length then half a second: 0.7 s is frame 42", frameDt, {0.2f, 0.5f}, {12, 42}},
        {"tenths add up without drift", frameDt, {0.1f, 0.1f, 0.1f}, {6, 12, 18}},
        {"one second at 50 fps, where float 1/50 falls short", 1.0f / 50, {1.0f}, {50}},
        {"a long frame fires every call it covers", 0.5f, {0.1f, 0.1f, 0.1f}, {1, 1, 1}},
    };
    for (const CallTimingCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        RefPtr<Node> node = Node::create();
        std::vector<int> fired;
        std::vector<FiniteTimeAction*> actions;
        for (float delay : testCase.delays) {
            actions.push_back(DelayTime::create(delay));
            actions.push_back(CallFunc::create([&] { fired.push_back(frame); }));
        }
        // The manager and the counter are shared by all cases, so counting has to start again
        // here.
        frame = 0;
        manager.addAction(Sequence::create(actions), node.get(), false);
        int lastFrame = testCase.expectedFrames.back();
        // Stops one frame short of the end, where the sequence must still be running. When the
        // last frame is 1 this makes no step, and the check sees the sequence as just added.
        step(lastFrame - 1, testCase.dt);
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 1u);
        step(1, testCase.dt);
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 0u);
        // More steps after the end would expose a call that fires twice or a sequence that was not
        // really removed.
        step(10, testCase.dt);
        EXPECT_EQ(fired, testCase.expectedFrames);
    }
}

// The same chain the game uses after a tap, through the director's frame loop.
TEST(ActionFrameLoop, FadeThenDelayThenCallFiresInFrame42) {
    Harness harness;
    Node* node = Node::create();
    harness.getScene()->addChild(node);
    // Declared outside the loop that advances it, because the callback captures it by reference
    // and reads the current frame.
    int frame = 0;
    std::vector<int> fired;
    node->runAction(Sequence::create({FadeTo::create(0.2f, 0), DelayTime::create(0.5f),
                                      CallFunc::create([&] { fired.push_back(frame); })}));

    std::vector<int> opacities;
    for (frame = 1; frame <= 60; ++frame) {
        harness.step();
        opacities.push_back(node->getOpacity());
        // Frame 41 is the last one before the call is due, so the sequence must not have finished
        // early.
        if (frame == 41) {
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        }
    }
    EXPECT_EQ(fired, std::vector<int>{42});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // 255 → 0 over 12 frames, rounded: a quarter of the way at frame 3, done at frame 12.
    EXPECT_EQ(opacities[2], 191);
    // Index 10 is frame 11: one twelfth of 255 is left, 21.25, rounded to 21.
    EXPECT_EQ(opacities[10], 21);
    EXPECT_EQ(opacities[11], 0);
    // The fall is strict only up to frame 12; from there on the opacity stays at 0.
    for (size_t i = 1; i < 12; ++i)
        EXPECT_LT(opacities[i], opacities[i - 1]) << "frame " << i + 1;
}

// ---- Zero-length, spawn, scale ---------------------------------------------------------------------

struct ZeroLengthCase {
    const char* name;
    // A factory, so that each action is created when its case runs and not while the table is
    // built.
    std::function<Action*()> make;
    // Whether the node shows the action's end state; null for actions with nothing to show.
    std::function<bool(const Node&)> showsEnd;
};

// Adding an action changes nothing on the node; even a zero-length one waits for the next step,
// then applies its end state and is removed in that same step. Empty sequences and spawns follow
// the same rule and must not stay in the manager.
TEST_F(ActionManagerTest, ZeroLengthActionsApplyTheirEndAndFinishOnTheNextStep) {
    const ZeroLengthCase cases[] = {
        {"fade", [] { return FadeTo::create(0, 40); }, [](const Node& n) { return n.getOpacity() == 40; }},
        {"move",
         [] {
             return MoveTo::create(0, {5, 7});
         },
         [](const Node& n) { return n.getPosition() == Vec2(5, 7); }},
        {"scale", [] { return ScaleTo::create(0, 3); },
         [](const Node& n) { return n.getScaleX() == 3 && n.getScaleY() == 3; }},
        {"negative length is taken as zero",
         [] {
             return MoveTo::create(-1, {2, 2});
         },
         [](const Node& n) { return n.getPosition() == Vec2(2, 2); }},
        {"delay", [] { return DelayTime::create(0); }, nullptr},
        {"empty sequence", [] { return Sequence::create({}); }, nullptr},
        {"empty spawn", [] { return Spawn::create({}); }, nullptr},
        {"sequence of zero-length moves ends at the last",
         [] {
             return Sequence::create({MoveTo::create(0, {1, 1}), MoveTo::create(0, {9, 9})});
         },
         [](const Node& n) { return n.getPosition() == Vec2(9, 9); }},
    };
    LogCapture quiet;
    for (const ZeroLengthCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        RefPtr<Node> node = Node::create();
        manager.addAction(testCase.make(), node.get(), false);
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 1u);
        if (testCase.showsEnd) {
            // Also guards the case itself: if a new node already showed the end state, the check
            // after the step would prove nothing.
            EXPECT_FALSE(testCase.showsEnd(*node)) << "applied before any step";
        }
        step();
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 0u);
        if (testCase.showsEnd) {
            EXPECT_TRUE(testCase.showsEnd(*node));
        }
    }
}

// The spawn ends with its longest child, the one-second fade, at frame 60. Shorter children finish
// on their own time and hold their end state while the others go on.
TEST_F(ActionManagerTest, SpawnRunsChildrenTogetherAndLastsAsLongAsTheLongest) {
    RefPtr<Node> node = Node::create();
    int callFrame = 0;
    int midFrame = 0;
    manager.addAction(Spawn::create({MoveTo::create(0.5f, {100, 0}), FadeTo::create(1.0f, 51),
                                     CallFunc::create([&] { callFrame = frame; }),
                                     Sequence::create({DelayTime::create(0.25f),
                                                       CallFunc::create([&] { midFrame = frame; })})}),
                      node.get(), false);
    // 15 frames are 0.25 s, half of the move's 0.5 s.
    step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    // At frame 30 the move is done and the fade is halfway: 255 - (255 - 51) / 2 = 153.
    step(15);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    EXPECT_EQ(node->getOpacity(), 153);
    // Frame 59, one short of the fade's end, so the spawn as a whole still counts as one running
    // action.
    step(29);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 1u);
    step();
    EXPECT_EQ(node->getOpacity(), 51);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 0u);
    // The bare call has no length and fires in the first frame; the nested sequence reaches its
    // call after 0.25 s, in frame 15.
    EXPECT_EQ(callFrame, 1);
    EXPECT_EQ(midFrame, 15);
}

struct ScaleCase {
    const char* name;
    Vec2 from;
    std::function<Action*()> make;
    // The scale after 15 of the 30 frames that each case lasts.
    Vec2 atHalf;
    Vec2 atEnd;
};

// The scale moves by a share of the difference between start and end, on each axis separately:
// from 1 to 3 it is 2 at half time. Growing by a ratio could not leave a start scale of 0.
TEST_F(ActionManagerTest, ScaleToInterpolatesFromTheStartScaleIncludingZero) {
    const ScaleCase cases[] = {
        {"from 0 to 2", {0, 0}, [] { return ScaleTo::create(0.5f, 2); }, {1, 1}, {2, 2}},
        {"per axis from 0 and 1", {0, 1}, [] { return ScaleTo::create(0.5f, 2, 3); }, {1, 2}, {2, 3}},
        {"down to 0", {2, 2}, [] { return ScaleTo::create(0.5f, 0); }, {1, 1}, {0, 0}},
    };
    for (const ScaleCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        RefPtr<Node> node = Node::create();
        node->setScale(testCase.from.x, testCase.from.y);
        manager.addAction(testCase.make(), node.get(), false);
        step(15);
        EXPECT_FLOAT_EQ(node->getScaleX(), testCase.atHalf.x);
        EXPECT_FLOAT_EQ(node->getScaleY(), testCase.atHalf.y);
        step(15);
        // Exact comparison on purpose, unlike at half time: the last step has to land on the
        // target itself, with no rounding error left over.
        EXPECT_EQ(node->getScaleX(), testCase.atEnd.x);
        EXPECT_EQ(node->getScaleY(), testCase.atEnd.y);
    }
}

// A move takes its start position when the sequence reaches it, not when the sequence is created
// or added. The call in the middle shifts the node to x = 100, and the last move has to set out
// from there.
TEST_F(ActionManagerTest, SequenceStartsEachChildFromWhereTheNodeIsWhenReached) {
    RefPtr<Node> node = Node::create();
    manager.addAction(Sequence::create({MoveTo::create(0.1f, {10, 0}), MoveTo::create(0.1f, {10, 10}),
                                        CallFunc::create([&] { node->setPosition(100, 0); }),
                                        MoveTo::create(0.1f, {0, 0})}),
                      node.get(), false);
    // Each move lasts 6 frames, so frame 9 is halfway through the second: x stays 10 and y is 5.
    step(9);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(node->getPositionY(), 5);
    // The call fires at frame 12, and by frame 15 the third move has covered half the way from 100
    // to 0.
    step(6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    step(3);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

// ---- Stopping, pausing, ownership --------------------------------------------------------------------

TEST_F(ActionManagerTest, StoppingAllActionsFreezesTheNodeAndReleasesIt) {
    bool destroyed = false;
    RefPtr<Node> node = TrackedNode::create(&destroyed);
    bool called = false;
    // Held by the test so that its target can still be read after the manager has let go of it.
    RefPtr<Action> move = MoveTo::create(1.0f, {60, 0});
    manager.addAction(move.get(), node.get(), false);
    manager.addAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { called = true; })}),
                      node.get(), false);
    step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);

    manager.removeAllActionsFromTarget(node.get());
    // A removed action must not keep pointing at its node, since whoever holds the action may
    // outlive the node.
    EXPECT_EQ(move->getTarget(), nullptr);
    // Long enough for both actions to have finished: the call was due at frame 30 and the move at
    // frame 60.
    step(60);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);
    EXPECT_FALSE(called);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 0u);

    // The manager's reference went to the pool: once it drains and ours goes, the node is gone.
    AutoreleasePool::getInstance().clear();
    node.reset();
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, RemovingByTagStopsOnlyThatAction) {
    RefPtr<Node> node = Node::create();
    Action* move = MoveTo::create(1.0f, {60, 0});
    move->setTag(1);
    Action* fade = FadeTo::create(1.0f, 0);
    fade->setTag(2);
    manager.addAction(move, node.get(), false);
    manager.addAction(fade, node.get(), false);
    step(6);
    // The move has covered 6 of its 60 units by now and must stay there.
    manager.removeActionByTag(1, node.get());
    step(6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 6);
    // The fade loses 4.25 a frame. Had it stopped with the move at frame 6, it would be at about
    // 230; after 12 frames it is at 204.
    EXPECT_LT(node->getOpacity(), 255 - 25);
    EXPECT_EQ(manager.getActionByTag(1, node.get()), nullptr);
    EXPECT_EQ(manager.getActionByTag(2, node.get()), fade);
}

TEST_F(ActionManagerTest, PausedTargetKeepsItsProgress) {
    RefPtr<Node> node = Node::create();
    manager.addAction(MoveTo::create(1.0f, {60, 0}), node.get(), false);
    step(15);
    manager.pauseTarget(node.get());
    // Paused frames do not count towards the length: the move goes on from 15 afterwards and does
    // not jump ahead.
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);
    // A new action on a paused target waits with the others.
    manager.addAction(FadeTo::create(0.1f, 0), node.get(), false);
    step(10);
    EXPECT_EQ(node->getOpacity(), 255);
    manager.resumeTarget(node.get());
    // The move gains another 15 units. The fade needs only 6 frames, so it runs from start to end
    // in this stretch.
    step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(node->getOpacity(), 0);
}

// The second addAction is refused with a log message and leaves the action with its first target
// at normal speed: 6 + 6 frames give 12 units. An action keeps one target and one elapsed time, so
// running for two nodes would mix them up.
TEST_F(ActionManagerTest, AnActionAlreadyRunningIsNotAddedTwice) {
    LogCapture log;
    RefPtr<Node> first = Node::create();
    RefPtr<Node> second = Node::create();
    Action* move = MoveTo::create(1.0f, {60, 0});
    manager.addAction(move, first.get(), false);
    step(6);
    manager.addAction(move, second.get(), false);
    step(6);
    EXPECT_GT(log.count("already running"), 0u);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(second.get()), 0u);
    EXPECT_EQ(move->getTarget(), first.get());
    EXPECT_FLOAT_EQ(first->getPositionX(), 12);
}

// ---- Changes made from inside a step ---------------------------------------------------------------

TEST_F(ActionManagerTest, CallStoppingItsOwnNodeStopsTheActionsDueLaterInTheSameUpdate) {
    RefPtr<Node> node = Node::create();
    // Added before the move, so it takes its turn first. The move must lose its turn in this very
    // update, which is why x is still exactly 0 and not one frame's worth.
    manager.addAction(CallFunc::create([&] { manager.removeAllActionsFromTarget(node.get()); }), node.get(),
                      false);
    manager.addAction(MoveTo::create(1.0f, {60, 0}), node.get(), false);
    step(3);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 0u);
}

// A callback may add actions while the manager is going through its targets, both to the node
// being stepped and to one that had no actions until then. Neither new move advances in the update
// that added it.
TEST_F(ActionManagerTest, CallRunningNewActionsStartsThemOnTheNextUpdate) {
    RefPtr<Node> node = Node::create();
    RefPtr<Node> other = Node::create();
    manager.addAction(CallFunc::create([&] {
                          manager.addAction(MoveTo::create(0.1f, {6, 0}), node.get(), false);
                          manager.addAction(MoveTo::create(0.1f, {0, 6}), other.get(), false);
                      }),
                      node.get(), false);
    step();
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(other->getPositionY(), 0);
    // The finished call is gone, so the one action left is the new move.
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 1u);
    // Six units in 0.1 s is one unit a frame, so three updates give 3. A value of 4 would mean
    // that the move had already advanced in the update that added it.
    step(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 3);
    EXPECT_FLOAT_EQ(other->getPositionY(), 3);
}

TEST_F(ActionManagerTest, CallStoppingAnotherNodeKeepsItsPendingStepsFromRunning) {
    RefPtr<Node> node = Node::create();
    RefPtr<Node> other = Node::create();
    bool otherCalled = false;
    manager.addAction(CallFunc::create([&] { manager.removeAllActionsFromTarget(other.get()); }), node.get(),
                      false);
    // Added after the call on the first node, so it is still waiting for its turn when that call
    // removes it.
    manager.addAction(CallFunc::create([&] { otherCalled = true; }), other.get(), false);
    step(2);
    EXPECT_FALSE(otherCalled);
}

TEST_F(ActionManagerTest, CallRemovingItsOwnSequenceEndsIt) {
    RefPtr<Node> node = Node::create();
    bool laterCalled = false;
    // Declared before the sequence exists because the callback needs the pointer. Capturing by
    // reference lets it read the value assigned afterwards; a copy would stay null.
    Action* sequence = nullptr;
    sequence = Sequence::create({CallFunc::create([&] { manager.removeAction(sequence); }),
                                 CallFunc::create([&] { laterCalled = true; }), MoveTo::create(0, {5, 5})});
    manager.addAction(sequence, node.get(), false);
    // Only the manager holds the sequence now: removing it from its own call must not free it mid-step.
    AutoreleasePool::getInstance().clear();
    // Every child has zero length, so without the removal the first step would run them all and
    // leave the node at (5, 5).
    step(2);
    EXPECT_FALSE(laterCalled);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

// Each update runs the first call, which removes the sequence and adds it again. The rest of the
// interrupted run is dropped, so the second call is not reached, and the new run waits for the
// next update. Three updates therefore give exactly three first calls.
TEST_F(ActionManagerTest, SequenceRestartingItselfRunsFromItsStartOnTheNextUpdate) {
    RefPtr<Node> node = Node::create();
    int firstCalls = 0;
    int secondCalls = 0;
    Action* sequence = nullptr;
    sequence = Sequence::create({CallFunc::create([&] {
                                     ++firstCalls;
                                     manager.removeAction(sequence);
                                     manager.addAction(sequence, node.get(), false);
                                 }),
                                 CallFunc::create([&] { ++secondCalls; })});
    manager.addAction(sequence, node.get(), false);
    AutoreleasePool::getInstance().clear();
    step(3);
    EXPECT_EQ(firstCalls, 3);
    EXPECT_EQ(secondCalls, 0);
    // Re-added in the last update, so it is waiting to start again.
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 1u);
}

// A node removed from the scene by its own action's call: its other actions stop at once, it stays
// alive until the frame ends, and then it is freed.
TEST(ActionFrameLoop, CallRemovingItsOwnNodeFromTheSceneIsSafe) {
    Harness harness;
    bool destroyed = false;
    Node* node = TrackedNode::create(&destroyed);
    Node* sibling = Node::create();
    harness.getScene()->addChild(node);
    harness.getScene()->addChild(sibling);

    bool aliveInCall = false;
    bool laterCalled = false;
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                          node->removeFromParent();
                                          // The flag is tested first, so that the node is not
                                          // touched if it has already been freed.
                                          aliveInCall = !destroyed && node->getParent() == nullptr &&
                                                        node->getNumberOfRunningActions() == 0;
                                      }),
                                      MoveTo::create(0.5f, {99, 99})}));
    // Due in the same frame as the removal but added later, so it must be stopped before its call
    // fires.
    node->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { laterCalled = true; })}));
    // A bystander in the same scene: the removal in the middle of an update must not cost it a
    // frame, so after 5 + 1 + 54 frames it has completed its one-second move.
    sibling->runAction(MoveTo::create(1.0f, {60, 0}));

    // The calls are due at 0.1 s, which is frame 6, so the node has to survive these five.
    harness.step(5);
    EXPECT_FALSE(destroyed);
    harness.step();
    EXPECT_TRUE(aliveInCall);
    EXPECT_FALSE(laterCalled);
    EXPECT_TRUE(destroyed);
    harness.step(54);
    EXPECT_EQ(sibling->getPosition(), Vec2(60, 0));
}

// Node::runAction pauses the actions of a node outside the running scene; entering resumes them
// and leaving pauses them again with their progress kept.
TEST(ActionFrameLoop, ActionsRunOnlyWhileTheNodeIsInTheRunningScene) {
    Harness harness;
    // The RefPtr keeps the node alive while no parent holds it, before it enters the scene and
    // between its two stays there.
    RefPtr<Node> node = Node::create();
    node->runAction(MoveTo::create(1.0f, {60, 0}));
    harness.step(10);
    EXPECT_EQ(node->getPositionX(), 0);

    harness.getScene()->addChild(node.get());
    harness.step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);
    // Without cleanup the actions are kept and only paused. A plain removeFromParent(), as in the
    // test above, leaves the node with no running actions, and there would be nothing to resume.
    node->removeFromParentAndCleanup(false);
    harness.step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);
    harness.getScene()->addChild(node.get());
    harness.step(15);
    // 15 + 15 frames spent in the scene; the 10 before it and the 30 in between add nothing.
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

} // namespace
