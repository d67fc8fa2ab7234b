#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

// An image button for a Menu: shows the normal picture, the selected one while pressed, and the
// disabled one (if given) while disabled. The pictures are any nodes; they become children of the
// item with anchor (0, 0), so they cover the item's content rectangle, whose size is the normal
// picture's content size.
class MenuItemSprite : public MenuItem {
public:
    // `selectedImage` and `disabledImage` may be null: the normal picture stands in for them.
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, const Callback& callback = {});
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                  const Callback& callback);

    // Replacing a picture removes the old one from the item.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normalImage; }
    Node* getSelectedImage() const { return selectedImage; }
    Node* getDisabledImage() const { return disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    // Shows exactly one picture for the current state.
    void updateImagesVisibility();

    // Children of the item, so owned through the scene graph.
    Node* normalImage = nullptr;
    Node* selectedImage = nullptr;
    Node* disabledImage = nullptr;
};

} // namespace engine
