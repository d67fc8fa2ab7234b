/*
 * Follows single touches through the dispatcher: who is asked first, who keeps hearing a touch,
 * and what happens when nodes or listeners disappear while it is being delivered. A listener
 * claims a touch by returning true from its began callback, and only then gets the later phases.
 * One that also swallows hides the touch from those after it. The tests log phases into a shared
 * list and compare the whole list, so an extra or misplaced call fails as well as a missing one.
 */
#include "engine/runtime/Touch.h"

#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A node that says when it is destroyed, to prove who keeps it alive.
class ProbeNode : public Node {
public:
    // The new node's first reference is handed to the autorelease pool, so the caller owns
    // nothing. Unless a parent or someone else retains it, the next drain destroys it.
    static ProbeNode* create(bool* destroyed) {
        auto* node = new ProbeNode(destroyed);
        node->autorelease();
        return node;
    }
    // Writes through the pointer given to create, so that bool has to outlive the node.
    ~ProbeNode() override { *destroyed = true; }

private:
    explicit ProbeNode(bool* flag) : destroyed(flag) {}
    bool* destroyed;
};

// A running scene on the headless director, with listeners that log what reaches them.
class TouchDispatch : public ::testing::Test {
public:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    Scene* scene() { return harness.getScene(); }

    // A listener that writes "name:phase" for every event it gets.
    EventListenerTouchOneByOne* record(const std::string& name, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        // Swallowing has an effect only for a listener that claims the touch.
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*) {
            events.push_back(name + ":began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*) { events.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*) { events.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*) { events.push_back(name + ":cancelled"); };
        return listener;
    }

    // By default the listener neither claims nor swallows, so a touch passes on to every recorded
    // node and the log shows the full order. The callbacks ignore the touch position, which is why
    // the nodes need no size.
    Node* addRecordedNode(Node* parent, const std::string& name, int z = 0, bool claims = false,
                          bool swallows = false) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        dispatcher()->addEventListenerWithSceneGraphPriority(record(name, claims, swallows), node);
        return node;
    }

    // Down and up use the same id, 0, which is what ties them together as one touch.
    void touchDown() { dispatcher()->dispatchTouchBegan(0, {10, 10}); }
    void touchUp() { dispatcher()->dispatchTouchEnded(0, {10, 10}); }

    testing_support::Harness harness;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// What is drawn on top is asked first: later siblings, higher z, children over their parent,
// and a parent over its negative-z children.
TEST_F(TouchDispatch, AsksNodesInReverseDrawingOrder) {
    struct Case {
        const char* name;
        std::function<void(TouchDispatch&)> build;
        Events expected;
    };
    const Case cases[] = {
        {"later sibling on top",
         [](TouchDispatch& t) {
             t.addRecordedNode(t.scene(), "first");
             t.addRecordedNode(t.scene(), "second");
         },
         {"second:began", "first:began"}},
        {"higher z on top though added first",
         [](TouchDispatch& t) {
             t.addRecordedNode(t.scene(), "high", 5);
             t.addRecordedNode(t.scene(), "low", 1);
         },
         {"high:began", "low:began"}},
        {"child over parent",
         [](TouchDispatch& t) {
             Node* parent = t.addRecordedNode(t.scene(), "parent");
             t.addRecordedNode(parent, "child");
         },
         {"child:began", "parent:began"}},
        {"negative-z child under parent",
         [](TouchDispatch& t) {
             Node* parent = t.addRecordedNode(t.scene(), "parent");
             t.addRecordedNode(parent, "below", -1);
         },
         {"parent:began", "below:began"}},
        {"a sibling's subtree above a lower sibling's child",
         [](TouchDispatch& t) {
             Node* low = t.addRecordedNode(t.scene(), "low");
             // A z value ranks a node among its own siblings only. Even at 100 this child stays
             // below "high", because its parent does.
             t.addRecordedNode(low, "lowChild", 100);
             t.addRecordedNode(t.scene(), "high");
         },
         {"high:began", "lowChild:began", "low:began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all cases, so the previous case's nodes and log entries are
        // dropped first.
        scene()->removeAllChildren();
        events.clear();
        c.build(*this);
        touchDown();
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(TouchDispatch, FixedPrioritiesSurroundSceneGraphListeners) {
    // Registered out of order, so the sorted result cannot come from insertion order. Negative
    // priorities run before the scene's nodes and positive ones after, each group from the lowest
    // number up.
    for (int priority : {5, -1, -10, 1})
        dispatcher()->addEventListenerWithFixedPriority(
            record("fixed" + std::to_string(priority), false, false), priority);
    addRecordedNode(scene(), "node");
    touchDown();
    EXPECT_EQ(events,
              (Events{"fixed-10:began", "fixed-1:began", "node:began", "fixed1:began", "fixed5:began"}));
}

TEST_F(TouchDispatch, SwallowingClaimerHidesTouchFromListenersBelow) {
    struct Case {
        bool swallows;
        Events expected;
    };
    const Case cases[] = {
        {true, {"top:began", "top:moved", "top:ended"}},
        {false, {"top:began", "bottom:began", "top:moved", "bottom:moved", "top:ended", "bottom:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swallows ? "swallowing" : "not swallowing");
        scene()->removeAllChildren();
        events.clear();
        // The lower node claims as well, so only the swallowing of the upper one can keep it
        // silent. With equal z, the node added later is on top.
        addRecordedNode(scene(), "bottom", 0, true, false);
        addRecordedNode(scene(), "top", 0, true, c.swallows);
        touchDown();
        dispatcher()->dispatchTouchMoved(0, {12, 10});
        touchUp();
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(TouchDispatch, OnlyClaimersHearMovedAndEnded) {
    addRecordedNode(scene(), "claimer", 0, true, false);
    addRecordedNode(scene(), "passer", 0, false, false);
    std::vector<Vec2> deltas;
    // Records numbers, not phases. The delta is measured from the previous position, so the moves
    // give (3, 0) and (0, 7). The start location stays at (10, 10), so the end at (20, 20) gives
    // (10, 10).
    auto* watcher = EventListenerTouchOneByOne::create();
    watcher->onTouchBegan = [](Touch*) { return true; };
    watcher->onTouchMoved = [&deltas](Touch* touch) { deltas.push_back(touch->getDelta()); };
    watcher->onTouchEnded = [&deltas](Touch* touch) {
        deltas.push_back(touch->getLocation() - touch->getStartLocation());
    };
    dispatcher()->addEventListenerWithFixedPriority(watcher, 1);

    dispatcher()->dispatchTouchBegan(0, {10, 10});
    dispatcher()->dispatchTouchMoved(0, {13, 10});
    dispatcher()->dispatchTouchMoved(0, {13, 17});
    dispatcher()->dispatchTouchEnded(0, {20, 20});
    EXPECT_EQ(events,
              (Events{"passer:began", "claimer:began", "claimer:moved", "claimer:moved", "claimer:ended"}));
    EXPECT_EQ(deltas, (std::vector<Vec2>{{3, 0}, {0, 7}, {10, 10}}));

    // The touch is over: a stray move reaches nobody.
    events.clear();
    dispatcher()->dispatchTouchMoved(0, {30, 30});
    EXPECT_TRUE(events.empty());
}

TEST_F(TouchDispatch, NodesNotDrawnInTheRunningSceneGetNothing) {
    struct Case {
        const char* name;
        std::function<void(TouchDispatch&, Node* node)> place;
    };
    const Case cases[] = {
        {"hidden node",
         [](TouchDispatch& t, Node* node) {
             t.scene()->addChild(node);
             node->setVisible(false);
         }},
        {"hidden ancestor",
         [](TouchDispatch& t, Node* node) {
             Node* parent = Node::create();
             t.scene()->addChild(parent);
             parent->addChild(node);
             parent->setVisible(false);
         }},
        {"never added", [](TouchDispatch&, Node*) {}},
        {"in a scene that is not running",
         [](TouchDispatch&, Node* node) {
             Scene* other = Scene::create();
             // The extra reference is given back through the pool, so the scene is still alive
             // with the node in it when the touch is sent.
             other->retain();
             other->addChild(node);
             other->autorelease();
         }},
        {"removed without cleanup",
         [](TouchDispatch& t, Node* node) {
             // Keeps the node valid once its parent lets go of it, since the loop below still uses
             // the pointer. The autorelease afterwards balances this.
             node->retain();
             t.scene()->addChild(node);
             node->removeFromParentAndCleanup(false);
             node->autorelease();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        events.clear();
        addRecordedNode(scene(), "control");
        Node* node = Node::create();
        // This listener claims without swallowing, so a touch that wrongly reached it would add an
        // entry and not hide the control node's.
        dispatcher()->addEventListenerWithSceneGraphPriority(record("excluded", true, false), node);
        c.place(*this, node);
        touchDown();
        EXPECT_EQ(events, Events{"control:began"});
        // A node that is outside the running scene is not reached by removeAllChildren, so its
        // listener has to be removed by hand before the next case.
        dispatcher()->removeEventListenersForTarget(node);
    }
}

TEST_F(TouchDispatch, ClaimedTouchFinishesWhenClaimerIsHiddenMidway) {
    Node* node = addRecordedNode(scene(), "claimer", 0, true, true);
    touchDown();
    // Visibility decides who is asked at the start. Once claimed, the touch still delivers its end
    // to the hidden node, so a listener is not left waiting for it.
    node->setVisible(false);
    touchUp();
    EXPECT_EQ(events, (Events{"claimer:began", "claimer:ended"}));
}

// The nastiest case: the node removes itself and the frame's pool drains inside the callback, so
// only the dispatcher's own reference keeps it alive. Under the address sanitizer, any use of it
// after the dispatch would be caught.
TEST_F(TouchDispatch, ListenerMayRemoveItsOwnNodeInsideItsCallback) {
    enum class Where { Began, Ended };
    for (Where where : {Where::Began, Where::Ended}) {
        SCOPED_TRACE(where == Where::Began ? "in began" : "in ended");
        scene()->removeAllChildren();
        events.clear();
        AutoreleasePool::getInstance().clear();

        addRecordedNode(scene(), "below", 0, true, false);
        bool destroyed = false;
        bool aliveInCallback = false;
        ProbeNode* node = ProbeNode::create(&destroyed);
        scene()->addChild(node);
        // Removing the node drops the parent's reference, and draining the pool drops the one from
        // create. The flag is then read without touching the node, and it must still be false
        // because the dispatch is in progress.
        auto removeSelf = [node, &destroyed, &aliveInCallback] {
            node->removeFromParent();
            AutoreleasePool::getInstance().clear();
            aliveInCallback = !destroyed;
        };
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this, where, removeSelf](Touch*) {
            events.push_back("self:began");
            if (where == Where::Began)
                removeSelf();
            // The claim is returned after the node has left. It still swallows this touch, but the
            // removed listener gets no ended call, which is why the began case expects a single
            // entry.
            return true;
        };
        listener->onTouchEnded = [this, where, removeSelf](Touch*) {
            events.push_back("self:ended");
            if (where == Where::Ended)
                removeSelf();
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);

        touchDown();
        touchUp();
        EXPECT_TRUE(aliveInCallback);
        // The dispatcher's reference must not last beyond the dispatch, so by now the node has to
        // be gone.
        EXPECT_TRUE(destroyed);
        // It swallowed the touch even though it left: the node below hears nothing of it.
        Events expected = where == Where::Began ? Events{"self:began"} : Events{"self:began", "self:ended"};
        EXPECT_EQ(events, expected);

        events.clear();
        // A fresh touch shows that the removed node no longer swallows anything.
        touchDown();
        EXPECT_EQ(events, Events{"below:began"});
        // The node below has claimed this touch. Ending it keeps the next round from starting with
        // id 0 still in use.
        touchUp();
    }
}

TEST_F(TouchDispatch, ListenerRemovedByAnEarlierCallbackIsNotAsked) {
    bool destroyed = false;
    ProbeNode* lower = ProbeNode::create(&destroyed);
    scene()->addChild(lower);
    dispatcher()->addEventListenerWithSceneGraphPriority(record("lower", true, false), lower);

    // Does not swallow, so the lower listener would be next in line. Its silence can come only
    // from its removal. The began callback is replaced below, while the other phases keep their
    // recording.
    auto* upper = record("upper", true, false);
    upper->onTouchBegan = [this, lower](Touch*) {
        events.push_back("upper:began");
        lower->removeFromParent();
        AutoreleasePool::getInstance().clear();
        return true;
    };
    Node* host = Node::create();
    scene()->addChild(host);
    dispatcher()->addEventListenerWithSceneGraphPriority(upper, host);

    touchDown();
    touchUp();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(events, (Events{"upper:began", "upper:ended"}));
}

TEST_F(TouchDispatch, ListenerRemovingItselfStopsHearingTheTouch) {
    auto* listener = record("self", true, false);
    // The listener removes itself while its own callback is running. The second move and the end
    // must then pass it by, although it had claimed the touch.
    listener->onTouchMoved = [this, listener](Touch*) {
        events.push_back("self:moved");
        dispatcher()->removeEventListener(listener);
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    touchDown();
    dispatcher()->dispatchTouchMoved(0, {11, 10});
    dispatcher()->dispatchTouchMoved(0, {12, 10});
    touchUp();
    EXPECT_EQ(events, (Events{"self:began", "self:moved"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(TouchDispatch, DisablingCancelsTheTouchInProgress) {
    addRecordedNode(scene(), "claimer", 0, true, true);
    touchDown();
    // Switching off sends the cancel right away, so the claimer is not left with an open touch.
    // The up and down that follow while it is off reach nobody, and the old touch does not resume
    // afterwards.
    dispatcher()->setEnabled(false);
    touchUp();
    touchDown();
    dispatcher()->setEnabled(true);
    touchDown();
    EXPECT_EQ(events, (Events{"claimer:began", "claimer:cancelled", "claimer:began"}));
}

TEST_F(TouchDispatch, SecondBeganForTheSameIdCancelsTheFirst) {
    addRecordedNode(scene(), "claimer", 0, true, true);
    testing_support::LogCapture log;
    touchDown();
    // The id is still in use by a claimed touch. The claimer hears a cancel before the new began,
    // so each start it sees is closed, and the clash is logged once.
    touchDown();
    touchUp();
    EXPECT_EQ(events, (Events{"claimer:began", "claimer:cancelled", "claimer:began", "claimer:ended"}));
    EXPECT_EQ(log.getTags(), std::vector<std::string>{"EventDispatcher"});
}

TEST_F(TouchDispatch, CleanupOfASubtreeDropsItsListeners) {
    Node* parent = addRecordedNode(scene(), "parent");
    addRecordedNode(parent, "child");
    addRecordedNode(scene(), "other");
    parent->removeFromParent();
    // Of three listeners, the removed node's and its child's are gone. The count also catches one
    // that stayed registered without being called.
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    touchDown();
    EXPECT_EQ(events, Events{"other:began"});
}

} // namespace
