#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

// Something a Menu can press: holds the pressed-callback and the enabled and selected states.
// Subclasses show the states; a bare MenuItem is an invisible pressable area of its content size.
// Honours its anchor, (0.5, 0.5) by default.
class MenuItem : public Node {
public:
    // The callback gets the item that was pressed.
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create(const Callback& callback = {});

    void setCallback(const Callback& value) { callback = value; }
    // Calls the callback if the item is enabled. The callback may remove the item, or its menu:
    // the item stays alive until the callback returns.
    virtual void activate();
    // The finger is on the item (selected) or has left it (unselected).
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selectedState; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled; }

protected:
    MenuItem();

private:
    Callback callback;
    bool enabled = true;
    bool selectedState = false;
};

} // namespace engine
