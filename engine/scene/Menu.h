#pragma once

#include "engine/scene/Layer.h"

#include <vector>

namespace engine {

class MenuItem;
class Touch;

// Holds menu items and presses them: a touch that begins on an enabled item is claimed and
// swallowed, the item under the finger shows selected while the finger moves, and the item
// selected when the finger lifts over it fires. Unlike a Layer a Menu honours its anchor,
// (0.5, 0.5) by default, and starts with no content size (the game sets it).
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    // A disabled menu claims no touch; a press in progress still finishes.
    void setEnabled(bool enabled) { this->enabled = enabled; }
    bool isEnabled() const { return enabled; }
    // Each item takes touches over at least this size (the menu's units), centred on its bounding box:
    // a small picture still gets a finger-sized target. Zero by default: the bounding box alone.
    void setMinimumTouchSize(const Size& size) { minimumTouchSize = size; }
    // The area in which the item takes touches, in the menu's units.
    Rect getTouchArea(const MenuItem* item) const;

    void onExit() override;

protected:
    Menu();

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    // The topmost visible, enabled item whose touch area holds the touch, or null.
    MenuItem* getItemForTouch(Touch* touch) const;
    void selectItem(MenuItem* item);

    // Retained while selected, so an item removed during a press is still safe to unselect.
    RefPtr<MenuItem> selectedItem;
    bool enabled = true;
    bool tracking = false;
    Size minimumTouchSize;
};

} // namespace engine
