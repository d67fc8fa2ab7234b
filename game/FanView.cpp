/*
 * Swaps one child sprite, looked up by its tag, between the stage's crowd pictures after a count
 * of frames. Time passes here just through onFrameCallBack, which draws a new picture number and
 * hands it to changeImage. execBoost sets the flag that makes changeImage return early, so the red
 * picture stays until the boost is switched off.
 */
#include "game/FanView.h"

#include "core/GameRandom.h"
#include "core/VelmGlobalData.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"

#include <cstdlib>

namespace {

constexpr float viewWidth = 320;
constexpr float viewHeight = 200;
// 180 of 255 is about 71 percent, so what lies behind the crowd shows through.
constexpr uint8_t crowdOpacity = 180;
const engine::Color3B dimmedTint{128, 128, 128};
const engine::Color3B boostTint{255, 0, 0};

} // namespace

FanView::FanView() {
    setTag(viewTag);
}

FanView* FanView::createWithParam(void* param) {
    auto* view = new FanView();
    return ViewFactory::finishCreation(view, view->setUp(param));
}

std::string FanView::getImageFile(int stageId, int picture) {
    return "Images/fans/fan_" + std::to_string(stageId) + "_" + std::to_string(picture) + ".png";
}

bool FanView::setUp(void*) {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    imageNumber = 1;
    stageId = VelmGlobalData::getCurrentStageId();
    viewSize = engine::Size(viewWidth, viewHeight);
    ViewHelper::setContentSize(this, viewSize.width, viewSize.height);
    frameCounter = 0;
    boosting = false;

    engine::Sprite* crowd =
        ViewHelper::createSimpleSprite(getImageFile(stageId, 1), viewSize, engine::Vec2(), true);
    if (crowd) {
        crowd->setAnchorPoint(engine::Vec2(0.5f, 0));
        ViewHelper::setOrigin(crowd, viewWidth / 2, 0, true);
        addChild(crowd, 0, crowdTag);
    }
    // Picture 1 is loaded already; this call adds the opacity and the grey tint, and needs
    // boosting to be false by now.
    changeImage(1);
    return true;
}

void FanView::changeImage(int picture) {
    if (boosting)
        return;
    imageNumber = picture;
    if (auto* crowd = dynamic_cast<engine::Sprite*>(getChildByTag(crowdTag))) {
        crowd->setTexture(getImageFile(stageId, picture));
        crowd->setOpacity(crowdOpacity);
        crowd->setColor(dimmedTint);
    }
}

void FanView::execBoost(bool on) {
    boosting = on;
    if (engine::Node* crowd = getChildByTag(crowdTag))
        crowd->setColor(on ? boostTint : dimmedTint);
}

void FanView::onFrameCallBack(unsigned, double) {
    // Nine calls return here with the counter at 1 to 9; the tenth reaches 10 and draws.
    if (++frameCounter < framesPerPicture)
        return;
    // Never the same crowd twice in a row; the draws go on during a boost so the sequence stays the same.
    int picture = imageNumber;
    // Ends only because pictureCount is above 1. With picture 3 showing, a draw of 2 gives 3 again
    // and is repeated.
    while (picture == imageNumber)
        picture = 1 + GameRandom::nextBelow(pictureCount);
    changeImage(picture);
    frameCounter = 0;
}
