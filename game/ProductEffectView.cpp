/*
 * Plays a short banner that is fixed entirely at creation: the factory runs setUp, which reads the
 * id, adds the picture and its text and starts the animation last. Id 0 takes a fixed text and a
 * reddish tint, while another id takes its text from the product master and is drawn in black.
 * From then on a single action sequence drives the view and ends by taking it off its parent.
 */
#include "game/ProductEffectView.h"

#include "core/Masters.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewEventParam.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"

namespace {

constexpr const char* logTag = "ProductEffectView";
constexpr const char* background = "Images/game/product_feed_effect.png";
constexpr const char* textFont = "app_fonts/product_font.fnt";
constexpr const char* boostText = "加速装置起動！";
constexpr float textSize = 1.1f;
const engine::Color3B boostTint{255, 100, 100};

constexpr float zoomFactor = 1.8f;
constexpr float entrance = 0.2f;
constexpr float hold = 0.5f;
constexpr float exitFade = 0.2f;

} // namespace

ProductEffectView* ProductEffectView::createWithParamParent(void* param, VelmCallBack* parent) {
    auto* view = new ProductEffectView();
    return ViewFactory::finishCreation(view, view->setUp(param, parent));
}

std::string ProductEffectView::createBannerText(int productId) {
    if (productId == boostBanner)
        return boostText;
    return Masters::shared().getProduct(productId).description.getShown();
}

bool ProductEffectView::setUp(void* param, VelmCallBack* parent) {
    ViewHelper::setContentSize(this, 320, 160);
    // No product is the boost's banner.
    productId = boostBanner;
    if (param)
        ViewEventParam::readInt(logTag, param, &productId);
    parentCallBack = parent;

    if (engine::Sprite* sprite =
            ViewHelper::createSimpleSprite(background, engine::Size(448, 176), engine::Vec2(160, 80), true))
        addChild(sprite);
    engine::Color3B color = productId == boostBanner ? boostTint : engine::Color3B{0, 0, 0};
    if (engine::Label* label =
            ViewHelper::createBMLabel(createBannerText(productId), textFont, color, textSize)) {
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        addChild(label);
        ViewHelper::setCenter(label, 160, 80);
    }
    runEntranceAndExit();
    return true;
}

void ProductEffectView::runEntranceAndExit() {
    // The zoom is relative to the scale the view has on entry. At scale 1 it starts at 1.8 and
    // shrinks back to 1 in 0.2 s, while the opacity climbs from 0 to 255 over the same time
    // because both run in one Spawn. The removal has to stay last in the sequence, after the fade.
    float restScale = getScale();
    setScale(restScale * zoomFactor);
    setOpacity(0);
    runAction(engine::Sequence::create({
        engine::Spawn::create(
            {engine::ScaleTo::create(entrance, restScale), engine::FadeTo::create(entrance, 255)}),
        engine::DelayTime::create(hold),
        engine::FadeTo::create(exitFade, 0),
        engine::CallFunc::create([this] { onDisappear(); }),
    }));
}

void ProductEffectView::onDisappear() {
    removeFromParent();
}
