#include "app/TouchReplayer.h"

#include "engine/runtime/GLView.h"

#include <algorithm>
#include <climits>

TouchReplayer::TouchReplayer(const std::vector<TouchScript::Touch>& touches) {
    for (const TouchScript::Touch& touch : touches) {
        if (touch.action != TouchScript::Action::TAP) {
            // Keys and single phases play as they stand.
            steps.push_back(touch);
            continue;
        }
        steps.push_back({touch.frame, TouchScript::Action::DOWN, touch.position});
        // A tap in the script's last possible frame has no next frame to lift in.
        steps.push_back(
            {touch.frame < INT_MAX ? touch.frame + 1 : touch.frame, TouchScript::Action::UP, touch.position});
    }
    std::stable_sort(
        steps.begin(), steps.end(),
        [](const TouchScript::Touch& a, const TouchScript::Touch& b) { return a.frame < b.frame; });
}

void TouchReplayer::playFrame(int frame, engine::GLView& view) {
    // Frames before this one that were never played (a run that skipped them) are played now, in order.
    for (; next < steps.size() && steps[next].frame <= frame; ++next) {
        const TouchScript::Touch& touch = steps[next];
        if (touch.action == TouchScript::Action::KEY) {
            view.handleKeyPressed(touch.key);
            continue;
        }
        engine::Vec2 pixel = view.convertPointToPixel(TouchScript::toPoint(view, touch.position));
        if (touch.action == TouchScript::Action::DOWN)
            view.handleTouchBegin(pixel);
        else if (touch.action == TouchScript::Action::MOVE)
            view.handleTouchMove(pixel);
        else
            view.handleTouchEnd(pixel);
    }
}

int TouchReplayer::getLastFrame() const {
    return steps.empty() ? 0 : steps.back().frame;
}
