/*
 * Builds one card that offers a module and turns a tap on it into a request to the screen. The
 * product id read in setUp selects the name, points and price that are drawn, and the id and price
 * stay readable on the card. A tap compares the fuel with that price and either shows the sign or
 * sends the card itself to the parent, which handles the purchase.
 */
#include "powerup/PowerUpProductView.h"

#include "core/VelmCallBack.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewEventParam.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "powerup/NotEnoughSign.h"
#include "powerup/PowerUpEvents.h"
#include "powerup/PowerUpFiles.h"

#include <cstdio>

namespace {

constexpr const char* logTag = "PowerUpProductView";
constexpr engine::Color3B white{255, 255, 255};
constexpr float cardWidth = 105;
constexpr float cardHeight = 80;
constexpr float textMargin = 3;

// A text wider than the card (a name of ten wide characters) is drawn smaller so it stays on the card.
void fitWidth(engine::Label* label, float maxWidth) {
    // Compares the size as drawn, with the label's scale included. Both axes shrink by the same
    // ratio, so the letters keep their shape: at a view scale of 1 the limit is 99, and a label
    // 132 wide is scaled by 0.75.
    const float width = label->getContentSize().width * label->getScaleX();
    const float limit = maxWidth * ViewHelper::getScale();
    if (width > limit)
        label->setScale(label->getScaleX() * limit / width, label->getScaleY() * limit / width);
}

} // namespace

PowerUpProductView* PowerUpProductView::createWithParamParent(void* param, VelmCallBack* parent) {
    auto* view = new PowerUpProductView();
    return ViewFactory::finishCreation(view, view->setUp(param, parent));
}

PowerUpProductView::PowerUpProductView() = default;

// A name of 10 characters stays whole, while one of 12 keeps its first 9 and gains "…", so 10
// show. The length counts characters rather than bytes, and the break is placed in the text after
// the cut.
std::string PowerUpProductView::createCardName(const std::string& name, int breakPosition) {
    std::string shown = name;
    if (VelmUtil::getUTF8Strlen(name) > maxNameLength)
        shown = VelmUtil::createMultiSubStr(name, 0, maxNameLength - 1) + "…";
    return VelmUtil::createChLineString(shown, breakPosition);
}

bool PowerUpProductView::setUp(void* param, VelmCallBack* parent) {
    parentCallBack = parent;
    productId = 0;
    // The Variant is read here and the pointer is not kept, so it only has to live through the
    // creation.
    if (param)
        ViewEventParam::readInt(logTag, param, &productId);
    const Product& product = Masters::shared().getProduct(productId);
    price = product.modulePrice;
    ViewHelper::setContentSize(this, cardWidth, cardHeight);

    // The button goes in first as the background; the frame and the texts are added later and so
    // lie over it.
    engine::Menu* button = ViewHelper::createImageButtonAsSingle(
        PowerUpFiles::PRODUCT_WINDOW_BG, [this](engine::Ref* sender) { onButton(sender); },
        engine::Size(cardWidth, cardHeight));
    ViewHelper::setOrigin(button, 52, 120);
    addChild(button);
    if (engine::Sprite* frame =
            ViewHelper::createSimpleSprite(PowerUpFiles::PRODUCT_WINDOW, engine::Size(cardWidth, cardHeight),
                                           engine::Vec2(0, cardHeight), false))
        addChild(frame);

    char points[32];
    std::snprintf(points, sizeof points, "α=%d", product.alpha);
    char cost[48];
    std::snprintf(cost, sizeof cost, "燃料%d消費", price);
    const struct {
        std::string text;
        float size;
        float x;
        float y;
        bool centred;
    } texts[] = {
        {createCardName(product.name.text, product.name.breakAfter), 0.8f, 52, 58, true},
        {points, 0.75f, 39, 43, false},
        {cost, 0.7f, 52, 20, true},
    };
    for (const auto& text : texts) {
        engine::Label* label = ViewHelper::createBMLabel(text.text, PowerUpFiles::TM_FONT, white, text.size);
        if (!label)
            continue;
        fitWidth(label, cardWidth - 2 * textMargin);
        if (text.centred) {
            label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
            ViewHelper::setCenter(label, text.x, text.y);
        } else {
            ViewHelper::setOrigin(label, text.x, text.y);
        }
        addChild(label);
    }
    return true;
}

void PowerUpProductView::onButton(engine::Ref*) {
    VelmSoundManager::playCommandButtonSound();
    // Nothing is spent here. A short balance ends the tap at the sign, so the screen opens no
    // dialog for it.
    if (!VelmGlobalData::checkIsEnoughMoney(price)) {
        NotEnoughSign::show(this, 50, 40);
        return;
    }
    if (parentCallBack)
        parentCallBack->eventFromView(PowerUpEvents::PRODUCT_SELECTED, this);
}
