/*
 * Runs one timed fade on a sprite; its end callback first reports to the target, if there is one,
 * and then detaches the sprite.
 */
#include "framework/AutoFadeSpriteView.h"

#include "core/VelmCallBack.h"
#include "core/VelmTypes.h"
#include "engine/action/Spawn.h"
#include "engine/render/Texture2D.h"
#include "framework/ViewEvents.h"
#include "framework/ViewHelper.h"

AutoFadeSpriteView::AutoFadeSpriteView() = default;

AutoFadeSpriteView* AutoFadeSpriteView::createWithFilePath(const std::string& path) {
    auto* view = new AutoFadeSpriteView();
    view->autorelease();
    view->setTexture(path);
    return view;
}

void AutoFadeSpriteView::initForDraw(VelmCallBack* newTarget, uint8_t startOpacity, float delay, float hold,
                                     float fadeIn, float fadeOut, engine::FiniteTimeAction* extraAction) {
    // Null keeps the target of an earlier call rather than clearing it.
    if (newTarget)
        target = newTarget;
    setOpacity(startOpacity);
    engine::FiniteTimeAction* fade =
        ViewHelper::createAutoFadeAction(delay, hold, fadeIn, fadeOut, [this] { onFadeFinished(); });
    if (extraAction)
        runAction(engine::Spawn::create({fade, extraAction}));
    else
        runAction(fade);
}

void AutoFadeSpriteView::onFadeFinished() {
    if (target) {
        // The Variant lives on the stack, so the pointer is valid only during the call.
        Variant id(identifier);
        target->eventFromView(ViewEvents::AUTO_FADE_SPRITE_DISAPPEARED, &id);
    }
    // Comes last because the parent may hold the only reference: members must not be touched
    // afterwards.
    removeFromParent();
}
