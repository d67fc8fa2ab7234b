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

    void onExit() override;

protected:
    Menu();

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    // The topmost visible, enabled item whose bounding box holds the touch, or null.
    MenuItem* getItemForTouch(Touch* touch) const;
    void selectItem(MenuItem* item);

    // Retained while selected, so an item removed during a press is still safe to unselect.
    RefPtr<MenuItem> selectedItem;
    bool enabled = true;
    bool tracking = false;
};

} // namespace engine
