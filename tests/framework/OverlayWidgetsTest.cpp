/*
 * Puts the fading views, the dimming polygon, the framed window and the alpha layer into a
 * sandboxed scene and checks what is to be seen of them after a given number of frames. A test
 * makes its sandbox before its nodes, hands them to the harness scene, advances time with step or
 * stepSeconds and then reads opacity, place, children or draw commands. Time moves only through
 * those calls, so a duration turns into an exact frame count. Tests with a 1080 by 1920 frame
 * expect design units multiplied by 0.84375, while those with 320 by 480 expect them unchanged.
 */
#include "FrameworkSandbox.h"
#include "core/VelmCallBack.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/AlphaLayer.h"
#include "framework/AutoFadeLabelView.h"
#include "framework/AutoFadeSpriteView.h"
#include "framework/RectPolygon.h"
#include "framework/ViewHelper.h"
#include "framework/WhiteFrameWindowView.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// A view that hears its children: the events it got, with their integer parameter.
class ListeningLayer : public AlphaLayer, public VelmCallBack {
public:
    static ListeningLayer* create() {
        auto* layer = new ListeningLayer();
        layer->autorelease();
        return layer;
    }
    // The cast is unchecked, so a parameter that is not null must point to a single Variant. A
    // null one is written down as -1, which keeps it apart from a real 0.
    void eventFromView(const char* eventName, void* param) override {
        events.emplace_back(eventName, param ? static_cast<Variant*>(param)->asInt() : -1);
    }
    std::vector<std::pair<std::string, int>> events;
};

// The fade sequence's steps and what is left out: a step shorter than 0.01 s does not exist, so the
// node neither waits for it nor changes its opacity in it. Frames are 1/60 s.
TEST(AutoFadeSequenceTest, StepsShorterThanAHundredthOfASecondAreLeftOut) {
    // The removal frame is the sum of the kept steps in frames, rounded up. A hold of 0.1 s alone
    // is 6 frames, and with a kept fade-in of 0.01 s it is 0.11 s or 6.6 frames, so 7. First-frame
    // opacity follows the running step: 80 + 175/30 gives 86 in a fade-in of 0.5 s. With the short
    // hold skipped, the first frame is already 0.0067 s into the fade-out, and 255 * (1 -
    // 0.0067/0.5) gives 252. The -1 is not compared, because those nodes go in frame 1.
    const struct {
        const char* name;
        uint8_t start;
        float delay, fadeIn, hold, fadeOut;
        // Opacity after the first frame (when the node is still there).
        int opacityAfterFirstFrame;
        // The frame in which the node removes itself.
        int removalFrame;
    } cases[] = {
        {"everything zero", 80, 0, 0, 0, 0, -1, 1},
        {"fade-in of 0.005 s skipped", 80, 0, 0.005f, 0.1f, 0, 80, 6},
        {"fade-in of 0.0099 s skipped", 80, 0, 0.0099f, 0.1f, 0, 80, 6},
        {"fade-in of 0.01 s kept", 80, 0, 0.01f, 0.1f, 0, 255, 7},
        {"delay of 0.005 s skipped", 80, 0.005f, 0.5f, 0, 0, 86, 30},
        {"delay of 0.05 s kept", 80, 0.05f, 0.5f, 0, 0, 80, 33},
        {"hold of 0.005 s skipped", 80, 0, 0.01f, 0.005f, 0.5f, 252, 31},
        {"fade-out of 0.005 s skipped", 200, 0, 0, 0, 0.005f, -1, 1},
        {"negative durations skipped", 120, -1, -0.5f, 0.1f, -2, 120, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameworkSandbox sandbox;
        engine::Scene* scene = sandbox.harness.getScene();
        AutoFadeLabelView* label = AutoFadeLabelView::createWithSystemText("+20", {255, 255, 0}, 16);
        AutoFadeSpriteView* sprite = AutoFadeSpriteView::createWithFilePath(ImageFiles::SIMPLE_WHITE_POLY);
        scene->addChild(label);
        scene->addChild(sprite);
        // The arguments run start, delay, hold, fade-in, fade-out, while the table lists the
        // fade-in before the hold. All of them are plain numbers, so a swap would compile without
        // complaint.
        label->initForDraw(c.start, c.delay, c.hold, c.fadeIn, c.fadeOut);
        sprite->initForDraw(nullptr, c.start, c.delay, c.hold, c.fadeIn, c.fadeOut);
        EXPECT_EQ(label->getOpacity(), c.start);

        // Stops one frame short of the removal. The parent checks are ASSERTs so that a node which
        // left too early ends the test before its opacity is read through a plain pointer.
        for (int frame = 1; frame < c.removalFrame; ++frame) {
            sandbox.harness.step();
            ASSERT_EQ(label->getParent(), scene) << "frame " << frame;
            ASSERT_EQ(sprite->getParent(), scene) << "frame " << frame;
            if (frame == 1) {
                EXPECT_NEAR(label->getOpacity(), c.opacityAfterFirstFrame, 1);
                EXPECT_NEAR(sprite->getOpacity(), c.opacityAfterFirstFrame, 1);
            }
        }
        // Both nodes have to go in exactly this frame. The scene is asked instead of the nodes,
        // which may no longer exist after it.
        sandbox.harness.step();
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
}

TEST(AutoFadeSpriteViewTest, TellsItsTargetOnceWhenItHasGoneAndAnUntargetedOneTellsNobody) {
    FrameworkSandbox sandbox;
    ListeningLayer* parent = ListeningLayer::create();
    sandbox.harness.getScene()->addChild(parent);

    AutoFadeSpriteView* targeted = AutoFadeSpriteView::createWithFilePath(ImageFiles::SIMPLE_WHITE_POLY);
    AutoFadeSpriteView* untargeted = AutoFadeSpriteView::createWithFilePath(ImageFiles::SIMPLE_WHITE_POLY);
    parent->addChild(targeted);
    parent->addChild(untargeted);
    targeted->initForDraw(parent, 0, 0, 0.05f, 0.05f, 0.05f);
    untargeted->initForDraw(nullptr, 0, 0, 0.05f, 0.05f, 0.05f);

    // Three steps of 0.05 s make 0.15 s, which is 9 frames. After 8 nothing may have been
    // reported, and after 10 the report must be there, with one frame to spare.
    sandbox.harness.step(8);
    EXPECT_TRUE(parent->events.empty());
    sandbox.harness.step(2);
    // The 0 shows that the event carried a Variant, since a null parameter would read -1. There is
    // one entry although two sprites went, so the one with the null target stayed silent.
    EXPECT_EQ(parent->events, (std::vector<std::pair<std::string, int>>{{"onAutoFadeSpriteDisappeared", 0}}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    sandbox.harness.step(10);
    EXPECT_EQ(parent->events.size(), 1u);
}

TEST(AutoFadeSpriteViewTest, ASpriteWhosePictureIsMissingStillFadesAndReports) {
    FrameworkSandbox sandbox({320, 480}, false);
    ListeningLayer* parent = ListeningLayer::create();
    sandbox.harness.getScene()->addChild(parent);
    AutoFadeSpriteView* sprite = AutoFadeSpriteView::createWithFilePath("Images/event/missing.png");
    ASSERT_NE(sprite, nullptr);
    parent->addChild(sprite);
    // Only the fade-out of 0.1 s is left, so the sprite reports and removes itself within the 6
    // frames stepped below.
    sprite->initForDraw(parent, 255, 0, 0, 0, 0.1f);
    sandbox.harness.step(6);
    EXPECT_EQ(parent->events.size(), 1u);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_TRUE(sandbox.hasLogLineContaining("missing.png"));
}

TEST(AutoFadeLabelViewTest, TheRisingLabelMovesUpFiveDesignUnitsWhileItFades) {
    FrameworkSandbox sandbox({1080, 1920});
    // Equals 1080/1920 divided by 320/480, the frame's width-to-height ratio over that of the
    // design.
    const float s = 0.84375f;
    // Held, to look at it after it has removed itself.
    engine::RefPtr<AutoFadeLabelView> label(
        AutoFadeLabelView::createWithSystemText("+120", {255, 255, 255}, 16));
    ASSERT_NE(label->getLabel(), nullptr);
    EXPECT_FLOAT_EQ(label->getLabel()->getSystemFontSize(), 16 * s);
    EXPECT_EQ(label->getContentSize(), label->getLabel()->getContentSize());
    ViewHelper::setOrigin(label.get(), 100, 200, false);
    sandbox.harness.getScene()->addChild(label.get());
    // The durations add up to 1.2 s. The checks look at 0.2 s, when the label is still rising, at
    // 0.45 s, when it has risen and is held at full opacity, and at 1.45 s, when it has gone.
    label->initForDrawWithUpAnim(0, 0, 1, 0.1f, 0.1f);

    sandbox.harness.stepSeconds(0.2);
    EXPECT_GT(label->getPositionY(), 200 * s);
    EXPECT_LT(label->getPositionY(), 205 * s);
    sandbox.harness.stepSeconds(0.25);
    EXPECT_FLOAT_EQ(label->getPositionY(), 205 * s);
    EXPECT_FLOAT_EQ(label->getPositionX(), 100 * s);
    EXPECT_EQ(label->getOpacity(), 255);
    sandbox.harness.stepSeconds(1);
    EXPECT_EQ(label->getParent(), nullptr);
}

TEST(RectPolygonTest, DimsTheWholeScreenPastTheTopAndBottomWhereverItSits) {
    FrameworkSandbox sandbox({1080, 1920});
    const float s = 0.84375f;
    RectPolygon* dim = RectPolygon::create();
    dim->setPosition(Vec2(10, 300));
    dim->drawFullRect(0.6f, {0, 0, 0});
    // Drawing again has to replace the first rectangle. If the two added up, the screen would be
    // dimmed twice and two polygons would be found below.
    dim->drawFullRect(0.6f, {0, 0, 0});
    sandbox.harness.getScene()->addChild(dim);
    sandbox.harness.step();

    std::vector<const engine::DrawCommand*> polygons;
    for (const engine::DrawCommand& command : engine::Director::getInstance()->getDrawList().getCommands())
        if (command.kind == engine::DrawCommand::Kind::Polygon)
            polygons.push_back(&command);
    ASSERT_EQ(polygons.size(), 1u);
    // The corners start at the node's own position: 320 * s is 270 wide and 480 * s is 405 high,
    // with 250 unscaled units more at each end. That gives x from 10 to 280 and y from 50 to 955.
    const std::vector<Vec2> expected = {{10, 300 - 250},
                                        {10 + 320 * s, 300 - 250},
                                        {10 + 320 * s, 300 + 480 * s + 250},
                                        {10, 300 + 480 * s + 250}};
    ASSERT_EQ(polygons[0]->polygon.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(polygons[0]->polygon[i].x, expected[i].x, 1e-3);
        EXPECT_NEAR(polygons[0]->polygon[i].y, expected[i].y, 1e-3);
    }
    // An opacity of 0.6 becomes an alpha of 0.6 * 255 = 153.
    EXPECT_EQ(polygons[0]->color, (engine::Color4B{0, 0, 0, 153}));
}

TEST(WhiteFrameWindowViewTest, MissingParametersKeepTheirDefaults) {
    Variant height(170);
    Variant opaque(1.0f);
    Variant half(0.5f);
    // The maps hold pointers to the Variants above, which therefore have to outlive each window
    // made from them. A key with a null value counts as a missing key.
    ViewParamMap onlyOpacity{{"opacity", &opaque}};
    ViewParamMap both{{"sizeY", &height}, {"opacity", &half}};
    ViewParamMap nullValues{{"sizeY", nullptr}, {"opacity", nullptr}};
    const struct {
        const char* name;
        void* params;
        float height;
        int panelOpacity;
    } cases[] = {
        {"no parameters", nullptr, 300, 204},
        {"null values", &nullValues, 300, 204},
        {"opacity 1.0", &onlyOpacity, 300, 255},
        {"both given", &both, 170, 127},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameworkSandbox sandbox({1080, 1920});
        const float s = 0.84375f;
        WhiteFrameWindowView* window = WhiteFrameWindowView::createWithParam(c.params);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getContentSize(), Size(320 * s, c.height * s));
        EXPECT_EQ(window->getAnchorPoint(), Vec2(0, 1));
        // The order of the children matters below: the panel is first, then the upper and the
        // lower frame line. The count is an ASSERT because the following lines index into the
        // list.
        ASSERT_EQ(window->getChildrenCount(), 3u);

        auto* panel = static_cast<engine::Sprite*>(window->getChildren()[0]);
        EXPECT_EQ(panel->getOpacity(), c.panelOpacity);
        EXPECT_EQ(panel->getColor(), (engine::Color3B{0, 60, 40}));
        const Rect panelBox = panel->getBoundingBox();
        EXPECT_NEAR(panelBox.getMinY(), 0, 1e-3);
        EXPECT_NEAR(panelBox.getMaxY(), c.height * s, 1e-3);
        EXPECT_NEAR(panelBox.getMaxX(), 320 * s, 1e-3);
        // The frame lines hang 14 units down from 8 above the panel's top and bottom edges.
        EXPECT_NEAR(window->getChildren()[1]->getBoundingBox().getMaxY(), (c.height + 8) * s, 1e-3);
        // The lower line starts 8 above the edge at 0 and is 14 high, so it ends at 8 - 14 = -6.
        EXPECT_NEAR(window->getChildren()[2]->getBoundingBox().getMinY(), -6 * s, 1e-3);
    }
}

TEST(WhiteFrameWindowViewTest, AWindowWithoutPicturesStillHasItsSize) {
    FrameworkSandbox sandbox({320, 480}, false);
    WhiteFrameWindowView* window = WhiteFrameWindowView::createWithParam(nullptr);
    ASSERT_NE(window, nullptr);
    // The frame has the design's own shape here, so the scale is 1 and the default 320 by 300
    // comes out unchanged.
    EXPECT_EQ(window->getContentSize(), Size(320, 300));
    EXPECT_EQ(window->getChildrenCount(), 0u);
}

TEST(AlphaLayerTest, FadingTheLayerFadesItsChildren) {
    FrameworkSandbox sandbox;
    AlphaLayer* layer = AlphaLayer::create();
    engine::Sprite* child =
        ViewHelper::createSimpleSprite(ImageFiles::SIMPLE_WHITE_POLY, Size(10, 10), Vec2(), false);
    layer->addChild(child);
    sandbox.harness.getScene()->addChild(layer);
    layer->setOpacity(100);
    sandbox.harness.step();
    // The child was given no opacity of its own here, so the 100 it is drawn with comes from the
    // layer.
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    // Placed by its top-left corner, and without a size children keep their parent's coordinates.
    ViewHelper::setOrigin(layer, 0, 480, true);
    // The child hangs its 10 units down from the layer's height of 480, so it covers 470 to 480.
    EXPECT_EQ(testing_support::Harness::getWorldBoundingBox(child), Rect(0, 470, 10, 10));
}

} // namespace
