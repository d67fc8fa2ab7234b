/*
 * Checks the scene graph node: its transform, the order and visibility of children, colour
 * cascading, ownership, and its life inside a running scene. Most tests need no running scene:
 * they ask for a converted point or the child list, or call visit themselves and inspect the draw
 * list it fills. The last two run a scene, because entering and touch delivery depend on it. New
 * nodes are held by the autorelease pool until a parent or a retain takes over, so a test that
 * drains the pool or removes a node retains what it still uses.
 */
#include "engine/scene/Node.h"

#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class NodeTest : public testing::Test {
protected:
    void TearDown() override {
        // The director goes first so that what it releases is gone before the pool is drained, and
        // the next test starts with a new director and an empty pool.
        Director::destroyInstance();
        AutoreleasePool::getInstance().clear();
    }
};

// The tolerance absorbs float rounding, for example from the sine and cosine of a 90 degree turn.
void expectPoint(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

// Counts destructions so ownership tests can see exactly when a node goes.
class CountedNode : public Node {
public:
    static CountedNode* create(int* deaths) {
        auto* node = new CountedNode(deaths);
        node->autorelease();
        return node;
    }
    // Writes through the pointer given to create, so the counter has to outlive the node.
    ~CountedNode() override { ++*deaths; }

private:
    explicit CountedNode(int* deaths) : deaths(deaths) {}
    int* deaths;
};

} // namespace

TEST_F(NodeTest, TransformAppliesPositionRotationScaleThenAnchor) {
    Node* node = Node::create();
    node->setContentSize({100, 40});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 100);
    node->setScale(2, 0.5f);
    // The anchor point lands on the position.
    expectPoint(node->convertToWorldSpace({50, 20}), {200, 100});
    // Content x 100 is 50 right of the anchor, doubled.
    expectPoint(node->convertToWorldSpace({100, 20}), {300, 100});

    // Scale goes back to 1 so that the turn is seen alone: the point 50 right of the anchor swings
    // to 50 below it, from (250, 100) to (200, 50).
    node->setScale(1);
    node->setRotation(90);
    // Clockwise as seen: the content's right edge ends up below the anchor.
    expectPoint(node->convertToWorldSpace({100, 20}), {200, 50});
}

TEST_F(NodeTest, LayersIgnoreTheAnchorForPositionPlainNodesHonourIt) {
    // With its corner at the position, the layer keeps (10, 10). The plain node below is shifted
    // by half its size: 10 - 50 = -40 and 10 - 20 = -10.
    Layer* layer = Layer::create();
    layer->setContentSize({100, 40});
    layer->setPosition(10, 10);
    expectPoint(layer->convertToWorldSpace({0, 0}), {10, 10});

    Node* node = Node::create();
    node->setContentSize({100, 40});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(10, 10);
    expectPoint(node->convertToWorldSpace({0, 0}), {-40, -10});
}

TEST_F(NodeTest, ChildrenKeepDrawingOrderByZThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    // Tag 7 is given to both a and c, so the lookup below has two candidates to choose from.
    parent->addChild(a, 1, 7);
    parent->addChild(b, 0);
    parent->addChild(c, 1, 7);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    // The first child with a tag wins, in drawing order.
    EXPECT_EQ(parent->getChildByTag(7), a);
    // Re-ordering counts as a new arrival among equals.
    a->setLocalZOrder(1);
    // The z-order was already 1, yet setting it again moves a behind c. Setting an equal value is
    // therefore not without effect.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
    b->setLocalZOrder(5);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, a, b}));
    // Added without a z-order, a child keeps the one it already has.
    Node* d = Node::create();
    d->setLocalZOrder(3);
    parent->addChild(d);
    // With z-orders 1, 1, 3 and 5, d lands between a and b, although it arrived last.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, a, d, b}));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    DrawNode* child = DrawNode::create();
    child->drawSolidRect({0, 0}, {1, 1}, Color4F{1, 1, 1, 1});
    scene->addChild(parent);
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});

    DrawList list;
    // The scene is visited by hand, starting from an identity transform and full opacity.
    // Displayed values are read after a visit, so a changed setting needs a new one.
    scene->visit(list, AffineTransform(), 255, Color3B{});
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(list.getCommands().at(0).color.a, 255);

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // Without this the first command would still be the one from the visit before the cascade was
    // enabled.
    list.clear();
    scene->visit(list, AffineTransform(), 255, Color3B{});
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(list.getCommands().at(0).color.a, 128);
}

TEST_F(NodeTest, HiddenSubtreesDrawNothingAndNegativeZDrawsBehindTheParent) {
    Scene* scene = Scene::create();
    DrawNode* parent = DrawNode::create();
    DrawNode* behind = DrawNode::create();
    DrawNode* hidden = DrawNode::create();
    parent->drawSolidRect({0, 0}, {1, 1}, Color4F{1, 0, 0, 1});
    behind->drawSolidRect({0, 0}, {2, 2}, Color4F{0, 1, 0, 1});
    hidden->drawSolidRect({0, 0}, {3, 3}, Color4F{0, 0, 1, 1});
    scene->addChild(parent);
    parent->addChild(hidden, 1);
    // Added after hidden and still expected first, because a negative z-order places a child
    // before its parent's own drawing.
    parent->addChild(behind, -1);
    hidden->setVisible(false);

    DrawList list;
    scene->visit(list, AffineTransform(), 255, Color3B{});
    // Each node has its own colour, which identifies the commands: green is the child behind, red
    // the parent. Blue is missing because the hidden node adds no command.
    ASSERT_EQ(list.getCommands().size(), 2u);
    EXPECT_EQ(list.getCommands()[0].color.g, 255);
    EXPECT_EQ(list.getCommands()[1].color.r, 255);
}

TEST_F(NodeTest, RemovedChildLivesUntilThePoolDrains) {
    int deaths = 0;
    Node* parent = Node::create();
    // The drains below would otherwise destroy the parent, which has no parent of its own to hold
    // it.
    parent->retain();
    CountedNode* child = CountedNode::create(&deaths);
    parent->addChild(child);
    // Takes away the pool's reference from creation. From here on the child lives only through its
    // parent.
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 0);

    child->removeFromParent();
    // Removal hands the last reference to the pool instead of dropping it, so the child can still
    // be asked for its parent here.
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(child->getParent(), nullptr);
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);

    parent->addChild(CountedNode::create(&deaths));
    AutoreleasePool::getInstance().clear();
    // The last reference to the parent. Destroying it releases its child too, which brings the
    // count to 2; the parent is a plain node and is not counted.
    parent->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* parent = Node::create();
    Node* child = Node::create();
    // Joined before the parent enters the scene, so the checks on the child show that entering and
    // leaving reach the whole subtree.
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    // Entering takes effect within addChild itself, without a frame being stepped.
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(child->getScene(), scene);
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, AnOwnTouchListenerListensWhileInTheSceneAndAgainAfterReAdding) {
    testing_support::Harness harness({320, 480});
    Node* node = Node::create();
    // The node is removed and added again below, and this reference carries it across the gap.
    node->retain();
    int began = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // Always true, because the counter has just been raised: the touch is counted and claimed in
    // one expression.
    listener->onTouchBegan = [&began](Touch*) { return ++began > 0; };
    node->setTouchListener(listener);

    harness.tap({10, 10});
    EXPECT_EQ(began, 0) << "a node outside the scene listens to nothing";
    harness.getScene()->addChild(node);
    harness.tap({10, 10});
    EXPECT_EQ(began, 1);
    node->removeFromParent();
    harness.tap({10, 10});
    EXPECT_EQ(began, 1);
    harness.getScene()->addChild(node);
    harness.tap({10, 10});
    EXPECT_EQ(began, 2) << "cleanup on removal must not end the listening for good";
    // Clearing the listener ends the listening although the node is still in the scene, so the
    // count stays at 2.
    node->setTouchListener(nullptr);
    harness.tap({10, 10});
    EXPECT_EQ(began, 2);
    node->release();
}
