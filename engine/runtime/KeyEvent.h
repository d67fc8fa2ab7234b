#pragma once

#include <optional>
#include <string>

namespace engine {

// A key press the game can answer, from the window's keyboard or a touch file's "key" line. Letters
// are lower case; every other key of the keyboard is not one the game listens to.
struct KeyEvent {
    enum class Key { SPACE, ENTER, ESCAPE, LEFT, RIGHT, UP, DOWN, F11, LETTER };

    Key key = Key::SPACE;
    // 'a' to 'z' for Key::LETTER, else 0.
    char letter = 0;

    // "space", "enter", "escape", "left", "right", "up", "down", "f11" or one letter (either case).
    static std::optional<KeyEvent> fromName(const std::string& name);
    static KeyEvent makeLetter(char letter);
    // The name fromName reads back.
    std::string getName() const;
    bool operator==(const KeyEvent&) const = default;
};

} // namespace engine
