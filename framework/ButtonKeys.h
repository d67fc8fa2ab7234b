#pragma once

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
    static void attachCloseButton(engine::Node* panel, engine::Menu* button);
    static void attachSingleButton(engine::Node* panel, engine::Menu* button);

private:
    static void attach(engine::Node* panel, engine::Menu* button, bool pageKeysPress);
};
