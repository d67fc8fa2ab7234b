#pragma once

#include "app/TouchScript.h"

#include <cstddef>
#include <vector>

namespace engine {
class GLView;
}

// Plays a touch script into a view, frame by frame, through the same entry points the window's mouse
// and keyboard use, so the game cannot tell a replay from a player. Taps become a down in their frame
// and an up in the next; touches and keys of one frame keep their order in the file.
class TouchReplayer {
public:
    explicit TouchReplayer(const std::vector<TouchScript::Touch>& touches);

    // Sends the touches of this frame (from 1); call once per frame, before the frame runs.
    void playFrame(int frame, engine::GLView& view);
    // The frame of the last touch; 0 for none.
    int getLastFrame() const;

private:
    std::vector<TouchScript::Touch> steps;
    size_t next = 0;
};
