/*
 * Puts a self-timed icon on whatever node the caller names; when the icon cannot be created, the
 * parent is left as it was.
 */
#include "powerup/NotEnoughSign.h"

#include "framework/AutoFadeSpriteView.h"
#include "framework/ImageFiles.h"
#include "framework/ViewHelper.h"

void NotEnoughSign::show(engine::Node* parent, float x, float y) {
    AutoFadeSpriteView* sign = AutoFadeSpriteView::createWithFilePath(ImageFiles::NOT_ENOUGH_MATERIAL_ICON);
    if (!sign)
        return;
    ViewHelper::setScale(sign, 70, 40);
    ViewHelper::setCenter(sign, x, y);
    parent->addChild(sign);
    sign->initForDraw(nullptr, 0, 0, 0.2f, 0.2f, 0.5f);
}
