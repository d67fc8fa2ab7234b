/*
 * Checks where menu items land on screen, which item a touch fires, and which image an item shows.
 * Touches are fed in through the harness and reach the menu by way of the event dispatcher; item
 * callbacks and a catch-all listener write to one list of names, so a single comparison tells both
 * who reacted and in what order. The list lives as long as the test, so tests that run several
 * cases empty it before each one.
 */
#include "engine/scene/Menu.h"

#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testing_support::Harness;

namespace {

// A plain node with a size is enough as a button image, because these tests look only at bounds
// and visibility.
Node* makeImage(const Size& size) {
    Node* image = Node::create();
    image->setContentSize(size);
    return image;
}

// A menu is anchored at its centre: sized 200 x 100 at (160, 240), its origin lies at (60, 190),
// and an item there with a corner anchor starts at that point. An empty menu has no such shift. In
// the scaled case the item's centre is at 160 + 2 * 10 = 180 and the image is 200 wide, so it
// starts at x 80.
TEST(MenuLayout, ImageOfASingleButtonMenuLandsWhereTheLayoutSays) {
    struct Case {
        const char* name;
        Size menuSize;
        Vec2 menuPosition;
        float menuScale;
        Vec2 itemPosition;
        Vec2 itemAnchor;
        Rect expected; // the normal image in world points
    };
    const Case cases[] = {
        {"centred item in a sized menu",
         {100, 40},
         {160, 240},
         1,
         {50, 20},
         {0.5f, 0.5f},
         {110, 220, 100, 40}},
        {"item at the origin of an empty menu",
         {0, 0},
         {160, 240},
         1,
         {0, 0},
         {0.5f, 0.5f},
         {110, 220, 100, 40}},
        {"item anchored at its corner", {0, 0}, {100, 100}, 1, {10, 10}, {0, 0}, {110, 110, 100, 40}},
        {"menu anchor moves a sized menu", {200, 100}, {160, 240}, 1, {0, 0}, {0, 0}, {60, 190, 100, 40}},
        {"scaled menu", {0, 0}, {160, 240}, 2, {10, 0}, {0.5f, 0.5f}, {80, 200, 200, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness harness;
        Node* normal = makeImage({100, 40});
        auto* item = MenuItemSprite::create(normal, makeImage({100, 40}));
        item->setPosition(c.itemPosition);
        item->setAnchorPoint(c.itemAnchor);
        Menu* menu = Menu::createWithItem(item);
        menu->setContentSize(c.menuSize);
        menu->setPosition(c.menuPosition);
        menu->setScale(c.menuScale);
        harness.getScene()->addChild(menu);
        EXPECT_EQ(Harness::getWorldBoundingBox(normal), c.expected);
        // The item takes its size from the normal image and keeps it in its own units, whatever
        // the menu's scale.
        EXPECT_EQ(item->getContentSize(), (Size{100, 40}));
    }
}

// Two 100 × 40 buttons side by side: A over x 10–110, B over x 150–250, both y 100–140.
class MenuPress : public ::testing::Test {
public:
    void SetUp() override {
        a = makeItem("A", {60, 120});
        b = makeItem("B", {200, 120});
        menu = Menu::createWithArray({a, b});
        harness.getScene()->addChild(menu);

        // Whatever the menu does not claim falls through to this.
        below = EventListenerTouchOneByOne::create();
        // Returning false leaves the touch unclaimed, so this listener only records that the touch
        // got this far.
        below->onTouchBegan = [this](Touch*) {
            fired.push_back("below");
            return false;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    }

    // The position is the item's centre: 60 with a width of 100 gives x 10–110. The name is
    // captured by value because the callback outlives this call.
    MenuItemSprite* makeItem(const std::string& name, const Vec2& position) {
        auto* item = MenuItemSprite::create(makeImage({100, 40}), makeImage({100, 40}),
                                            [this, name](Ref*) { fired.push_back(name); });
        item->setPosition(position);
        return item;
    }

    Harness harness;
    Menu* menu = nullptr;
    MenuItemSprite* a = nullptr;
    MenuItemSprite* b = nullptr;
    EventListenerTouchOneByOne* below = nullptr;
    std::vector<std::string> fired;
};

const Vec2 onA{60, 120};
const Vec2 onB{200, 120};
const Vec2 offItems{130, 300};

// The point of release decides, not the last move: lifting off the items fires nothing even when
// no move came before it. A touch that began on A can end on B and fire B, whereas one that began
// beside the items was never claimed by the menu.
TEST_F(MenuPress, FiresOnlyTheItemTheTouchEndsOn) {
    struct Case {
        const char* name;
        Vec2 down;
        std::vector<Vec2> moves;
        Vec2 up;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"tap on A", onA, {}, onA, {"A"}},
        {"wobble within A", onA, {{65, 118}, {58, 125}}, {62, 121}, {"A"}},
        {"down on A, moved off, up off", onA, {offItems}, offItems, {}},
        {"down on A, up off without a move", onA, {}, offItems, {}},
        {"down on A, off and back, up on A", onA, {offItems, onA}, onA, {"A"}},
        {"down on A, slid to B, up on B", onA, {onB}, onB, {"B"}},
        {"down beside the items falls through", offItems, {}, offItems, {"below"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        harness.touchDown(c.down);
        for (const Vec2& point : c.moves)
            harness.touchMove(point);
        harness.touchUp(c.up);
        EXPECT_EQ(fired, c.expected);
        EXPECT_FALSE(a->isSelected());
        EXPECT_FALSE(b->isSelected());
    }
}

// A minimum touch size grows each item's target around its centre, never shrinks one: A (100 × 40)
// grown to 60 high takes y 90–150; its width already passes 60 and stays.
TEST_F(MenuPress, AMinimumTouchSizeGrowsSmallTargetsAroundTheirCentre) {
    menu->setMinimumTouchSize({60, 60});
    // A's centre is at y 120, so a height of 60 reaches 30 each way: 91 and 149 hit, 89 and 151
    // miss. Across, the target stays at 10–110, so 8 and 112 miss.
    const struct {
        Vec2 point;
        std::vector<std::string> expected;
    } cases[] = {
        {{60, 91}, {"A"}},      {{60, 149}, {"A"}},    {{60, 89}, {"below"}},
        {{60, 151}, {"below"}}, {{8, 120}, {"below"}}, {{112, 120}, {"below"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + " " + std::to_string(c.point.y));
        fired.clear();
        harness.touchDown(c.point);
        harness.touchUp(c.point);
        EXPECT_EQ(fired, c.expected);
    }
}

TEST_F(MenuPress, PressedItemShowsItsSelectedImage) {
    harness.touchDown(onA);
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(b->getNormalImage()->isVisible());

    // Sliding from one item to the other moves the selection along at once, before the finger is
    // lifted.
    harness.touchMove(onB);
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    EXPECT_FALSE(a->getSelectedImage()->isVisible());
    EXPECT_TRUE(b->getSelectedImage()->isVisible());

    // A cancelled touch puts the normal image back like a release, but must not fire the item
    // under it.
    Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(0, onB);
    EXPECT_TRUE(b->getNormalImage()->isVisible());
    EXPECT_TRUE(fired.empty());
}

TEST_F(MenuPress, UnpressableMenusAndItemsLetTheTouchThrough) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to these plain function pointers; they get the fixture
        // as an argument and reach its members through MenuPress&, which works because the members
        // are public.
        void (*disable)(MenuPress&);
        void (*restore)(MenuPress&);
    };
    const Case cases[] = {
        {"disabled menu", [](MenuPress& t) { t.menu->setEnabled(false); },
         [](MenuPress& t) { t.menu->setEnabled(true); }},
        {"disabled item", [](MenuPress& t) { t.a->setEnabled(false); },
         [](MenuPress& t) { t.a->setEnabled(true); }},
        {"hidden item", [](MenuPress& t) { t.a->setVisible(false); },
         [](MenuPress& t) { t.a->setVisible(true); }},
        {"hidden menu", [](MenuPress& t) { t.menu->setVisible(false); },
         [](MenuPress& t) { t.menu->setVisible(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        c.disable(*this);
        harness.tap(onA);
        EXPECT_EQ(fired, std::vector<std::string>{"below"});
        // The second tap shows that the item works again once restored, so the fall-through came
        // from the disabled or hidden state alone.
        c.restore(*this);
        fired.clear();
        harness.tap(onA);
        EXPECT_EQ(fired, std::vector<std::string>{"A"});
    }
}

// The background listener also returns false, so a touch beside the items goes on to the
// fixed-priority listener after it. The tap on A adds only "A", as the menu claims it before
// either of them.
TEST_F(MenuPress, MenuSwallowsTheTouchFromNodesBelowIt) {
    Node* background = Node::create();
    harness.getScene()->addChild(background, -1);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*) {
        fired.push_back("background");
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          background);
    harness.tap(onA);
    harness.tap(offItems);
    EXPECT_EQ(fired, (std::vector<std::string>{"A", "background", "below"}));
}

TEST_F(MenuPress, CallbackGetsTheItemAndMayRemoveTheMenu) {
    Ref* sender = nullptr;
    // This replaces the callback that records "A". Removing the menu and emptying the pool here
    // can drop the last references to the menu and the item while their touch is still being
    // handled, and the press must survive that.
    a->setCallback([this, &sender](Ref* item) {
        sender = item;
        menu->removeFromParent();
        AutoreleasePool::getInstance().clear();
    });
    harness.tap(onA);
    // Only the pointers are compared, since the item may already be gone by now.
    EXPECT_EQ(sender, a);
    harness.tap(onB);
    EXPECT_EQ(fired, std::vector<std::string>{"below"});
}

TEST_F(MenuPress, MenuAddedAgainAfterRemovalStillPresses) {
    // Removal drops the scene's reference, so the test holds its own until the scene has taken the
    // menu back.
    menu->retain();
    menu->removeFromParent();
    harness.getScene()->addChild(menu);
    menu->release();
    harness.tap(onB);
    EXPECT_EQ(fired, std::vector<std::string>{"B"});
}

TEST_F(MenuPress, TopmostOfOverlappingItemsIsPressed) {
    // This item covers x 50–150 and A covers 10–110, so the tap at 90 lies in both; the one added
    // later wins.
    MenuItemSprite* over = makeItem("over", {100, 120});
    menu->addChild(over);
    harness.tap({90, 120});
    EXPECT_EQ(fired, std::vector<std::string>{"over"});
}

TEST(MenuItemSpriteImages, DisabledImageShowsOnlyWhileDisabled) {
    Harness harness;
    Node* normal = makeImage({30, 30});
    Node* selected = makeImage({30, 30});
    Node* disabled = makeImage({30, 30});
    auto* item = MenuItemSprite::create(normal, selected, disabled, {});
    struct Step {
        bool enabled;
        bool pressed;
        Node* shown;
    };
    // The steps build on each other: the third disables an item that is still pressed, and the
    // disabled image must win over the selected one. Enabling it again without a press goes back
    // to the normal image.
    const Step steps[] = {{true, false, normal},
                          {true, true, selected},
                          {false, true, disabled},
                          {false, false, disabled},
                          {true, false, normal}};
    for (const Step& step : steps) {
        item->setEnabled(step.enabled);
        step.pressed ? item->selected() : item->unselected();
        for (Node* image : {normal, selected, disabled})
            EXPECT_EQ(image->isVisible(), image == step.shown);
    }
}

TEST(MenuItemSpriteImages, ReplacingTheNormalImageResizesTheItem) {
    Harness harness;
    Node* first = makeImage({30, 30});
    auto* item = MenuItemSprite::create(first, nullptr);
    // Replacing the image takes it out of the item, which may hold the last reference; the extra
    // one keeps it readable for the parent check below.
    first->retain();
    item->setNormalImage(makeImage({80, 20}));
    EXPECT_EQ(item->getContentSize(), (Size{80, 20}));
    EXPECT_EQ(first->getParent(), nullptr);
    // The old image must be gone from the children, not merely hidden; no selected image was
    // given, so one child remains.
    EXPECT_EQ(item->getChildrenCount(), 1u);
    first->release();
}

} // namespace
