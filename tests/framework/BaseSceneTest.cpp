/*
 * Checks the base scene through a small subclass: its layout on a tall screen, its claim on
 * touches, and its registry of named nodes. The touch tests drive the real dispatch through the
 * sandbox's harness and read the subclass's counters. The registry tests pin down that a name only
 * points at a node, while ownership stays with the scene graph.
 */
#include "framework/BaseScene.h"

#include "FrameworkSandbox.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// A scene that counts the touches it hears.
class CountingScene : public BaseScene {
public:
    static CountingScene* create(BaseScene* parent) {
        auto* scene = new CountingScene();
        scene->setUp(parent);
        scene->autorelease();
        return scene;
    }
    int began = 0;
    int moved = 0;
    int ended = 0;

protected:
    // Counts first, then passes on the base class's answer, so the claim being tested is the one
    // BaseScene makes.
    bool onTouchBegan(engine::Touch* touch) override {
        ++began;
        return BaseScene::onTouchBegan(touch);
    }
    void onTouchMoved(engine::Touch*) override { ++moved; }
    void onTouchEnded(engine::Touch*) override { ++ended; }
};

TEST(BaseSceneTest, IsLaidOutOnTheDesignScreenAtTheVisibleOrigin) {
    FrameworkSandbox sandbox({1080, 1920});
    CountingScene* scene = CountingScene::create(nullptr);
    // A 1920 high frame over 480 units gives 4 pixels a unit, so 1080 pixels show 270 units. That
    // is 270 / 320 = 0.84375 of the design width, and the 50 units left over, split between both
    // sides, give the origin of 25.
    EXPECT_EQ(scene->getContentSize(), engine::Size(320 * 0.84375f, 480 * 0.84375f));
    EXPECT_EQ(scene->getPosition(), Vec2(25, 0));
}

TEST(BaseSceneTest, ClaimsEveryTouchSoItsMovesAndEndFollow) {
    FrameworkSandbox sandbox;
    CountingScene* scene = CountingScene::create(nullptr);
    sandbox.harness.getScene()->addChild(scene);
    sandbox.harness.touchDown(Vec2(10, 470));
    sandbox.harness.touchMove(Vec2(50, 300));
    sandbox.harness.touchMove(Vec2(60, 200));
    sandbox.harness.touchUp(Vec2(60, 200));
    EXPECT_EQ(scene->began, 1);
    EXPECT_EQ(scene->moved, 2);
    EXPECT_EQ(scene->ended, 1);

    // A scene taken out and put back listens again.
    scene->retain();
    scene->removeFromParent();
    sandbox.harness.tap(Vec2(10, 10));
    sandbox.harness.getScene()->addChild(scene);
    // Let go only once the scene has a parent again; the extra reference carries it through the
    // time outside the tree. The tap made meanwhile must not count, so the total is 2 and not 3.
    scene->release();
    sandbox.harness.tap(Vec2(10, 10));
    EXPECT_EQ(scene->began, 2);
}

TEST(BaseSceneTest, TheRegistryReplacesForgetsAndRemovesByName) {
    FrameworkSandbox sandbox;
    CountingScene* scene = CountingScene::create(nullptr);
    sandbox.harness.getScene()->addChild(scene);
    engine::Node* first = engine::Node::create();
    engine::Node* second = engine::Node::create();
    scene->addChild(first);
    scene->addChild(second);

    EXPECT_EQ(scene->getObject("a"), nullptr);
    scene->removeObject("a");
    EXPECT_EQ(scene->getChildrenCount(), 2u);

    scene->addObject("a", first);
    scene->addObject("a", second);
    EXPECT_EQ(scene->getObject("a"), second);
    // The first is only forgotten, still shown.
    EXPECT_EQ(first->getParent(), scene);

    // Removing by name does two things: it forgets the name and takes the node off its parent.
    // Replacing a name does only the first, so the replaced node stays a child.
    scene->removeObject("a");
    EXPECT_EQ(scene->getObject("a"), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(first->getParent(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST(BaseSceneTest, TheRegistryDoesNotKeepItsObjectsAlive) {
    FrameworkSandbox sandbox;
    CountingScene* scene = CountingScene::create(nullptr);
    engine::Node* node = engine::Node::create();
    scene->addObject("status", node);
    // The one reference is the node's own from its creation. A caller must therefore keep a
    // registered node alive by other means, such as adding it as a child.
    EXPECT_EQ(node->getReferenceCount(), 1u);
}

} // namespace
