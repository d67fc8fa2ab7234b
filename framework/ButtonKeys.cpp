/*
 * Both attach functions give the panel a key listener that either activates the button's first
 * menu item through press() or passes the key to otherKeys.
 */
#include "framework/ButtonKeys.h"

#include "engine/base/Ref.h"
#include "engine/runtime/EventListenerInput.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

namespace {

bool isPressKey(const engine::KeyEvent& event, bool pageKeysPress) {
    using Key = engine::KeyEvent::Key;
    if (event.key == Key::ESCAPE)
        return true;
    return pageKeysPress && (event.key == Key::SPACE || event.key == Key::ENTER || event.key == Key::RIGHT);
}

} // namespace

bool ButtonKeys::press(engine::Menu* button) {
    // Tested at each key press, so a button hidden or disabled after attaching is respected; the
    // empty check must precede front().
    if (!button || !button->isRunning() || !button->isVisible() || !button->isEnabled() ||
        button->getChildren().empty())
        return false;
    auto* item = dynamic_cast<engine::MenuItem*>(button->getChildren().front());
    if (!item || !item->isEnabled())
        return false;
    item->activate();
    return true;
}

void ButtonKeys::attachCloseButton(engine::Node* panel, engine::Menu* button, OtherKeys otherKeys) {
    // With false, Space, Enter and Right go to otherKeys instead of pressing.
    attach(panel, button, false, std::move(otherKeys));
}

void ButtonKeys::attachSingleButton(engine::Node* panel, engine::Menu* button) {
    attach(panel, button, true, {});
}

void ButtonKeys::attach(engine::Node* panel, engine::Menu* button, bool pageKeysPress, OtherKeys otherKeys) {
    if (!panel || !button)
        return;
    engine::EventListenerInput* keys = engine::EventListenerInput::create();
    // The lambda's copy keeps the button alive as long as the listener's handler exists.
    engine::RefPtr<engine::Menu> held(button);
    keys->onKeyPressed = [held, pageKeysPress, otherKeys](const engine::KeyEvent& event) {
        // The result of press() is ignored: Escape on a hidden button does nothing and never
        // reaches otherKeys.
        if (isPressKey(event, pageKeysPress))
            press(held.get());
        else if (otherKeys)
            otherKeys(event);
        return true;
    };
    panel->setInputListener(keys);
}
