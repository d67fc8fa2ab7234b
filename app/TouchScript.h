#pragma once

#include "engine/base/Geometry.h"
#include "engine/runtime/KeyEvent.h"

#include <string>
#include <vector>

namespace engine {
class GLView;
}

// The text format of replayed and recorded touches: one touch a line, "FRAME ACTION X Y". FRAME counts
// the run's frames from 1; ACTION is down, move, up or tap (down in that frame, up in the next); X and
// Y are design units of the game's 320-unit-wide layout (before the screen scale), from the bottom-left
// corner of the visible area. A key press reads "FRAME key NAME", NAME as KeyEvent names it (space,
// enter, escape, left, right, up, down, f11 or a letter). "#" starts a comment; blank lines are skipped.
class TouchScript {
public:
    enum class Action { DOWN, MOVE, UP, TAP, KEY };
    struct Touch {
        Touch() = default;
        Touch(int frame, Action action, engine::Vec2 position, engine::KeyEvent key = {})
            : frame(frame), action(action), position(position), key(key) {}

        int frame = 1;
        Action action = Action::TAP;
        // Design units; (0, 0) for a key.
        engine::Vec2 position;
        // The key of Action::KEY.
        engine::KeyEvent key;
        bool operator==(const Touch&) const = default;
    };

    // The touches in file order; false with *error "line N: what is wrong" at the first bad line.
    static bool parse(const std::string& text, std::vector<Touch>& touches, std::string* error);
    // The same from a file; errors read "FILE:N: what is wrong" (or say the file cannot be read).
    static bool load(const std::string& path, std::vector<Touch>& touches, std::string* error);
    // One line without its line feed.
    static std::string formatLine(const Touch& touch);

    // Design units and the view's points (the scene's coordinates), through the visible area.
    static engine::Vec2 toPoint(const engine::GLView& view, const engine::Vec2& designPosition);
    static engine::Vec2 toDesignPosition(const engine::GLView& view, const engine::Vec2& point);
};
