/*
 * Builds the overlay from a picture that starts transparent and fades in and a listener that
 * swallows touches, and takes both down on closing. A picture that cannot be created does not stop
 * the set-up: the touch listener is set either way.
 */
#include "platform/PurchaseConnectionLoadingView.h"

#include "core/VelmUtil.h"
#include "engine/scene/Sprite.h"
#include "framework/ImageFiles.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"

namespace {

constexpr float pictureSize = 320;
constexpr float fadeInDuration = 0.2f;

} // namespace

PurchaseConnectionLoadingView* PurchaseConnectionLoadingView::createWithParamParent(void* params,
                                                                                    VelmCallBack* parent) {
    auto* view = new PurchaseConnectionLoadingView();
    return ViewFactory::finishCreation(view, view->setUp(params, parent));
}

bool PurchaseConnectionLoadingView::setUp(void*, VelmCallBack*) {
    engine::Sprite* picture = ViewHelper::createSimpleSprite(
        ImageFiles::CONNECTION_LOADING, engine::Size(pictureSize, pictureSize),
        engine::Vec2(160, VelmUtil::convert480HeightToScreenHeight(240)), true);
    if (picture) {
        picture->setOpacity(0);
        addChild(picture, 0, pictureTag);
        ViewHelper::viewFade(picture, fadeInDuration, true);
    }
    setTouchListener(ViewHelper::createSwallowingTouchListener());
    return true;
}

void PurchaseConnectionLoadingView::onClosePurchaseConnectionLoadingView() {
    setTouchListener(nullptr);
    // Comes last, because the parent's reference may be the final one; nothing may touch a member
    // after it.
    removeFromParent();
}
