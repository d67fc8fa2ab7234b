/*
 * Converts key presses to and from their names: single letters follow a rule, and the other keys
 * are looked up in one table searched in both directions, so the two conversions agree.
 */
#include "engine/runtime/KeyEvent.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

struct KeyName {
    KeyEvent::Key key;
    const char* name;
};

// A new non-letter key needs an entry here and a larger array size; without one, fromName rejects
// its name and getName returns an empty string.
constexpr std::array<KeyName, 8> keyNames = {{
    {KeyEvent::Key::SPACE, "space"},
    {KeyEvent::Key::ENTER, "enter"},
    {KeyEvent::Key::ESCAPE, "escape"},
    {KeyEvent::Key::LEFT, "left"},
    {KeyEvent::Key::RIGHT, "right"},
    {KeyEvent::Key::UP, "up"},
    {KeyEvent::Key::DOWN, "down"},
    {KeyEvent::Key::F11, "f11"},
}};

} // namespace

std::optional<KeyEvent> KeyEvent::fromName(const std::string& name) {
    // The cast is needed because isalpha is undefined for negative char values, which bytes of
    // non-ASCII text can have.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return makeLetter(name[0]);
    for (const KeyName& entry : keyNames)
        if (name == entry.name)
            return KeyEvent{entry.key};
    return std::nullopt;
}

KeyEvent KeyEvent::makeLetter(char letter) {
    return KeyEvent{Key::LETTER, char(std::tolower(static_cast<unsigned char>(letter)))};
}

std::string KeyEvent::getName() const {
    if (key == Key::LETTER)
        return std::string(1, letter);
    for (const KeyName& entry : keyNames)
        if (key == entry.key)
            return entry.name;
    return "";
}

} // namespace engine
