#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
}

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    item->setCallback(callback);
    item->autorelease();
    return item;
}

void MenuItem::activate() {
    if (!enabled || !callback)
        return;
    RefPtr<MenuItem> keep(this);
    // A copy: the callback may replace the item's callback, or drop the last other reference to it.
    Callback call = callback;
    call(this);
}

void MenuItem::selected() {
    selectedState = true;
}

void MenuItem::unselected() {
    selectedState = false;
}

void MenuItem::setEnabled(bool value) {
    enabled = value;
}

} // namespace engine
