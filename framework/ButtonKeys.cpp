/*
 * Turns key presses on a panel into activation of a menu's first item. Both public methods go
 * through attach, whose listener tests a key with isPressKey and hands a match to press.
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

void press(engine::Menu* button) {
    // Checked at each press, not when attached, so a button still hidden at attach time answers
    // once it is shown.
    if (!button->isRunning() || !button->isVisible() || !button->isEnabled() || button->getChildren().empty())
        return;
    if (auto* item = dynamic_cast<engine::MenuItem*>(button->getChildren().front()))
        item->activate();
}

} // namespace

void ButtonKeys::attachCloseButton(engine::Node* panel, engine::Menu* button) {
    attach(panel, button, false);
}

void ButtonKeys::attachSingleButton(engine::Node* panel, engine::Menu* button) {
    attach(panel, button, true);
}

void ButtonKeys::attach(engine::Node* panel, engine::Menu* button, bool pageKeysPress) {
    if (!panel || !button)
        return;
    engine::EventListenerInput* keys = engine::EventListenerInput::create();
    // Retained because a key may arrive after the menu has left the panel; isRunning then stops
    // the press.
    engine::RefPtr<engine::Menu> held(button);
    keys->onKeyPressed = [held, pageKeysPress](const engine::KeyEvent& event) {
        if (isPressKey(event, pageKeysPress))
            press(held.get());
        return true;
    };
    panel->setInputListener(keys);
}
