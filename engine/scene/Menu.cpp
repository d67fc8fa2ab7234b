/*
 * Turns one touch into the press of a menu item. A touch that begins on an item sets tracking,
 * moves re-aim the selection, and lifting or cancelling clears both. Each change of selection goes
 * through selectItem, which keeps the items' selected and unselected calls paired.
 */
#include "engine/scene/Menu.h"

#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/MenuItem.h"

#include <algorithm>

namespace engine {

Menu::Menu() {
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    // Undoes the visible size a Layer starts with.
    setContentSize(Size());

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    setTouchListener(listener);
}

Menu::~Menu() = default;

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray({item});
}

// Among items of equal z-order, later ones draw on top and so win a touch where they overlap.
Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->autorelease();
    for (MenuItem* item : items)
        menu->addChild(item);
    return menu;
}

void Menu::onExit() {
    // The dispatcher stops talking to a node that left the scene; forget the press it was in.
    selectItem(nullptr);
    tracking = false;
    Layer::onExit();
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    Vec2 local = convertToNodeSpace(touch->getLocation());
    const auto& children = getChildren();
    // Children are kept in drawing order, so walking backwards meets the topmost item first.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        auto* item = dynamic_cast<MenuItem*>(*child);
        if (item && item->isVisible() && item->isEnabled() && getTouchArea(item).containsPoint(local))
            return item;
    }
    return nullptr;
}

// Grows each axis separately about the box's centre: a box 20 wide from x = 100 with a minimum
// width of 44 gives 88 to 132.
Rect Menu::getTouchArea(const MenuItem* item) const {
    Rect box = item->getBoundingBox();
    const float width = std::max(box.size.width, minimumTouchSize.width);
    const float height = std::max(box.size.height, minimumTouchSize.height);
    return Rect(box.getMidX() - width / 2, box.getMidY() - height / 2, width, height);
}

void Menu::selectItem(MenuItem* item) {
    if (item == selectedItem.get())
        return;
    // Holds the old item through its unselected call, since the next line drops the menu's
    // reference.
    RefPtr<MenuItem> previous = selectedItem;
    selectedItem = item;
    if (previous)
        previous->unselected();
    if (item)
        item->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one touch is tracked, a second finger is refused.
    if (tracking || !enabled || !isVisible())
        return false;
    // A node's visible flag covers only itself, so a hidden parent has to be looked for up the
    // tree.
    for (const Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent())
        if (!ancestor->isVisible())
            return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item)
        return false;
    tracking = true;
    selectItem(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (tracking)
        selectItem(getItemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking)
        return;
    tracking = false;
    // Only the item the finger lifts over fires, and only if it is the one shown pressed.
    RefPtr<MenuItem> pressed = selectedItem;
    // The null test matters: with nothing selected and no item under the finger, both sides would
    // be null and match.
    bool over = pressed && getItemForTouch(touch) == pressed.get();
    selectItem(nullptr);
    // Runs last, with the press already cleared, because the callback may remove this menu.
    if (over)
        pressed->activate();
}

void Menu::onTouchCancelled(Touch*) {
    tracking = false;
    selectItem(nullptr);
}

} // namespace engine
