#pragma once

#include "engine/runtime/KeyEvent.h"

#include <functional>

namespace engine {
class Menu;
class Node;
} // namespace engine

// Keys for a panel's buttons, so the keyboard reaches what a finger does: Escape presses the panel's
// close or cancel button, and a message with a single button presses it on Space, Enter and Right as
// well. The panel then takes every key while it is drawn, so the views beneath it do not answer too.
class ButtonKeys {
public:
    // button: a one-item menu such as ViewHelper::createImageButtonAsSingle makes; the panel keeps it
    // alive for its keys. A hidden or disabled button is not pressed, as a finger could not press it.
    // The panel's other keys go to otherKeys, when given.
    using OtherKeys = std::function<void(const engine::KeyEvent&)>;
    static void attachCloseButton(engine::Node* panel, engine::Menu* button, OtherKeys otherKeys = {});
    static void attachSingleButton(engine::Node* panel, engine::Menu* button);
    // Presses the button as a finger would; false when it is hidden, disabled or not drawn.
    static bool press(engine::Menu* button);

private:
    static void attach(engine::Node* panel, engine::Menu* button, bool pageKeysPress, OtherKeys otherKeys);
};
