/*
 * Builds a product's detail window in a single pass at creation, out of the product master, and
 * then waits for its close button. setUp reads the product id and the draw type from the params,
 * adds the texts and puts the button in last; the purchase draw type brings an extra line above
 * the name. Closing gives up the touch listener, reports to the parent and takes the window out of
 * the scene, in that order.
 */
#include "powerup/ProductDetailView.h"

#include "core/Masters.h"
#include "core/SystemMessageIds.h"
#include "core/VelmCallBack.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/action/ScaleTo.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "framework/ButtonKeys.h"
#include "framework/ExternalShareManager.h"
#include "framework/ImageFiles.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "framework/ViewParam.h"
#include "powerup/PowerUpEvents.h"
#include "powerup/PowerUpFiles.h"

#include <cstdio>

namespace {

constexpr engine::Color3B white{255, 255, 255};

// Gives back null, with nothing added to the parent, when the label cannot be made. Callers test
// for that before they place the label, so a failed label costs its text and not the window.
engine::Label* addLabel(engine::Node* parent, const std::string& text, const char* font, float size,
                        const engine::Color3B& colour = white) {
    engine::Label* label = ViewHelper::createBMLabel(text, font, colour, size);
    if (label)
        parent->addChild(label);
    return label;
}

} // namespace

ProductDetailView* ProductDetailView::createWithParamParent(void* params, VelmCallBack* parent) {
    auto* view = new ProductDetailView();
    return ViewFactory::finishCreation(view, view->setUp(params, parent));
}

ProductDetailView::ProductDetailView() {
    // Claims every touch that reaches it, so the screen behind stays still while the window is open.
    setTouchListener(ViewHelper::createSwallowingTouchListener());
}

bool ProductDetailView::setUp(void* params, VelmCallBack* parent) {
    parentCallBack = parent;
    productId = ViewParam::getInt(params, "objId");
    drawType = ViewParam::getInt(params, "drawType");
    const Product& product = Masters::shared().getProduct(productId);
    if (drawType == drawTypePurchase)
        addAnnouncement();

    if (engine::Label* name = addLabel(this, product.name.getShown(), PowerUpFiles::TM_FONT, 1.8f))
        ViewHelper::setCenter(name, 160, 305);
    addDescription(product.description.getShown());

    // Both buffers have room to spare: in UTF-8 the longer fixed text, of the cost, takes 13
    // bytes, and a 32-bit int adds at most 11 characters and the end mark, 25 of 48.
    char points[48];
    std::snprintf(points, sizeof points, "α＝+%d", product.alpha);
    if (engine::Label* label = addLabel(this, points, PowerUpFiles::TM_FONT, 1.1f))
        ViewHelper::setCenter(label, 160, 165);
    char cost[48];
    std::snprintf(cost, sizeof cost, "消費燃料 %d", product.putCost);
    if (engine::Label* label =
            addLabel(this, cost, PowerUpFiles::TM_FONT, 0.8f, engine::Color3B{230, 230, 230}))
        ViewHelper::setOrigin(label, 30, 145);

    engine::Menu* close = ViewHelper::createImageButtonAsSingle(
        ImageFiles::BUTTON_CLOSE, [this](engine::Ref* sender) { onCloseProductDetailView(sender); },
        engine::Size(80, 43));
    ViewHelper::setCenter(close, 210, 95);
    addChild(close);
    ButtonKeys::attachCloseButton(this, close);
    return true;
}

void ProductDetailView::addAnnouncement() {
    engine::Label* label =
        addLabel(this, ExternalShareManager::getSystemMessageText(SystemMessageIds::MODULE_INSTALLED),
                 PowerUpFiles::TM_FONT, 1.0f);
    if (!label)
        return;
    label->setTag(announcementTag);
    // It slides in from beyond the left edge.
    ViewHelper::setCenter(label, -300, 370);
    // viewMove is handed its end point already scaled, so the design position (160, 370) is
    // converted first.
    const engine::Vec2 end = ViewHelper::getScalePos(160, 370);
    ViewHelper::viewMove(label, 0.2f, end.x, end.y);
}

void ProductDetailView::addDescription(const std::string& text) {
    engine::Label* label = addLabel(this, text, PowerUpFiles::PRODUCT_FONT, 1.0f);
    if (!label)
        return;
    // Anchored at the middle of its top edge, a longer description grows downward from y 260 and
    // stays centred on x 160. The points line is centred at 165, which leaves about 95 units for
    // it.
    label->setAnchorPoint(engine::Vec2(0.5f, 1));
    ViewHelper::setOrigin(label, 160, 260, true);
    // The text zooms in from three times its size.
    const float scaleX = label->getScaleX();
    // The label may already carry a scale of its own, so the zoom returns to the scales read here
    // and not to 1: a label at 0.5 starts at 1.5 and is back at 0.5 after 0.3 seconds.
    const float scaleY = label->getScaleY();
    label->setScale(scaleX * 3, scaleY * 3);
    label->runAction(engine::ScaleTo::create(0.3f, scaleX, scaleY));
}

void ProductDetailView::onCloseProductDetailView(engine::Ref*) {
    VelmSoundManager::playCommandButtonSound();
    // The listener goes first, so the window claims no touch while the parent handles the close.
    // removeFromParent stays last because it may release the window, and no member is used after
    // it.
    setTouchListener(nullptr);
    if (parentCallBack)
        parentCallBack->eventFromView(PowerUpEvents::CLOSE_PRODUCT_DETAIL_VIEW, nullptr);
    removeFromParent();
}
