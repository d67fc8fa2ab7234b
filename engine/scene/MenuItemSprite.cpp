/*
 * Swaps up to three child nodes to show a menu item's state. Each slot is filled through
 * replaceImage, which does the parenting, and each change of picture or state ends in
 * updateImagesVisibility, which picks one picture from the enabled and selected flags held by
 * MenuItem.
 */
#include "engine/scene/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, const Callback& callback) {
    return create(normalImage, selectedImage, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       const Callback& callback) {
    auto* item = new MenuItemSprite();
    item->autorelease();
    if (!normalImage)
        Log::write("MenuItemSprite", "created without a normal image; the item is empty");
    item->setNormalImage(normalImage);
    item->setSelectedImage(selectedImage);
    item->setDisabledImage(disabledImage);
    item->setCallback(callback);
    return item;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot)
        return;
    // A node can have one parent, so a picture already used in another slot is refused and this
    // slot keeps its old one.
    if (image && image->getParent()) {
        Log::write("MenuItemSprite", "image already has a parent; ignored");
        return;
    }
    if (slot)
        removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint({0, 0});
        addChild(image);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage, image);
    // The item's size, and so the area a Menu tests, follows the normal picture alone; without one
    // it is empty.
    setContentSize(normalImage ? normalImage->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabledImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    // The base stores the flag first, because the visibility update reads it back.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The normal picture is the fallback: a disabled item without a disabled picture shows it,
    // even while selected.
    Node* shown = normalImage;
    if (!isEnabled() && disabledImage)
        shown = disabledImage;
    else if (isEnabled() && isSelected() && selectedImage)
        shown = selectedImage;
    for (Node* image : {normalImage, selectedImage, disabledImage})
        if (image)
            image->setVisible(image == shown);
}

} // namespace engine
