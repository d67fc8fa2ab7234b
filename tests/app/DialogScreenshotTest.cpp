#include "OffscreenSceneTest.h"
#include "core/CoreSandbox.h"
#include "core/VelmCallBack.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/SdlOffscreenTarget.h"
#include "framework/AlphaLayer.h"
#include "framework/CommonDialogView.h"
#include "framework/ViewHelper.h"
#include "support/Harness.h"
#include "support/ScreenshotComparison.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// The game's common dialog as a player sees it: the packaged pictures and the packaged Japanese font,
// drawn off screen at 270 × 480 and compared with the reference in tests/fixtures/app. To remake the
// reference, run with ORVANTA_UPDATE_SCREENSHOTS=1 and look at the picture before committing it.

namespace {

using namespace engine;
using testing_support::Harness;

constexpr int frameWidth = 270;
constexpr int frameHeight = 480;
const std::string referenceFolder = ORVANTA_TEST_FIXTURES "/app";

// The dialog's parent, as a scene of the game would be; it ignores the answer.
CommonDialogView* createDialog(VelmCallBack* parent, const std::string& title, const std::string& msg,
                               int buttonType) {
    Variant dialogId(3);
    Variant dialogType(CommonDialogView::dialogTypeCommon);
    Variant buttons(buttonType);
    Variant titleText(title);
    Variant msgText(msg);
    ViewParamMap params{{"dialogId", &dialogId},
                        {"dialogType", &dialogType},
                        {"buttonType", &buttons},
                        {"title", &titleText},
                        {"msg", &msgText}};
    return CommonDialogView::createWithParamParent(&params, parent);
}

Color4B pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
}

// A private store and the real resources folder, a headless director at 270 × 480 drawn off screen every
// frame: scale 1 pixel per design unit, the visible area 25 units in from the design's left edge.
class DialogScreenshotTest : public OffscreenSceneTest {
protected:
    DialogScreenshotTest() : OffscreenSceneTest(Size(frameWidth, frameHeight)) {}

    // The stage floor under the dialog, so the dimming shows, and the dialog over it, fully open.
    CommonDialogView* showDialog(const std::string& title, const std::string& msg, int buttonType) {
        SilentParent* host = SilentParent::create();
        // Where every scene of the game stands (BaseScene): on the visible area's origin.
        host->setPosition(Director::getInstance()->getVisibleOrigin());
        harness->getScene()->addChild(host);
        if (Sprite* floor = ViewHelper::createSimpleSprite("Images/game/stage/s1_floor.png", Size(320, 300),
                                                           Vec2(160, 150), true))
            host->addChild(floor);
        CommonDialogView* dialog = createDialog(host, title, msg, buttonType);
        if (dialog)
            host->addChild(dialog);
        // The window opens and fades in over 0.2 s, the texts and buttons over the next 0.2 s.
        harness->stepSeconds(0.6);
        return dialog;
    }
};

TEST_F(DialogScreenshotTest, ConfirmationDialogWithJapaneseTextAndTwoButtonsMatchesTheReference) {
    CommonDialogView* dialog =
        showDialog("加速装置を使用しますか？", "燃料を消費して、+しばらくの間アイドルが加速します。", 2);
    ASSERT_NE(dialog, nullptr);
    Image image = target->readPixels();

    // Exact facts first. Every text is drawn, in its colour, inside the window: the pink title and the
    // green lines each have pixels of their own colour family inside their boxes.
    for (int tag :
         {CommonDialogView::titleTag, CommonDialogView::firstLineTag, CommonDialogView::firstLineTag + 1}) {
        auto* label = dynamic_cast<Label*>(dialog->getChildByTag(tag));
        ASSERT_NE(label, nullptr) << tag;
        Rect box = Harness::getWorldBoundingBox(label);
        Color3B colour = label->getColor();
        int inColour = 0;
        for (int y = frameHeight - int(box.getMaxY()); y < frameHeight - int(box.getMinY()); ++y)
            for (int x = int(box.getMinX()) - 25; x < int(box.getMaxX()) - 25; ++x) {
                Color4B p = pixelAt(image, x, y);
                inColour += std::abs(p.r - colour.r) < 40 && std::abs(p.g - colour.g) < 40 &&
                            std::abs(p.b - colour.b) < 40;
            }
        EXPECT_GT(inColour, 20) << "label " << tag << " \"" << label->getString() << "\"";
    }

    testing_support::expectMatchesScreenshot(image, "common_dialog", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);
}

} // namespace
