#pragma once

#include "core/VelmCallBack.h"
#include "engine/runtime/KeyEvent.h"
#include "framework/AlphaLayer.h"
#include "story/SessionBacklog.h"

#include <deque>

namespace engine {
class Node;
class Touch;
} // namespace engine

// The lines read since the game started, over the event player: event by event under its title, each
// page's speaker and text, the oldest at the top and the newest at the bottom, which is what shows first. A
// drag, the mouse wheel or the Up and Down keys scroll; a tap that did not drag, Escape, Space or Enter close
// it. Created by TextEventView; it tells its parent "onCloseBacklog" and then removes itself. Main thread
// only.
class BacklogView : public AlphaLayer {
public:
    static constexpr int contentTag = 1;
    static constexpr int titleBandTag = 2;
    // Inside the content: each event's title strip, and its title at this tag + 1.
    static constexpr int eventTitleTag = 3;
    static constexpr int viewZOrder = 2000;

    // parent hears the close and must not be null (then null comes back); it is not owned and must
    // outlive the view.
    static BacklogView* createWithEvents(const std::deque<SessionBacklog::Event>& events,
                                         VelmCallBack* parent);

    // Positive design units show earlier lines; the offset stays between 0 (the newest line at the
    // bottom) and the top of the oldest.
    void scrollBy(float designUnits);
    float getScrollOffset() const { return scrollOffset; }
    float getMaxScrollOffset() const { return maxScrollOffset; }
    void close();

protected:
    BacklogView() = default;

    bool setUp(const std::deque<SessionBacklog::Event>& events, VelmCallBack* parent);

private:
    void addBackdrop(float screenHeight);
    void addEvents(const std::deque<SessionBacklog::Event>& events, float screenHeight);
    // Adds the line's labels above y; returns the new top.
    float addLine(const SessionBacklog::Line& line, float y);
    float addEventTitle(const std::string& title, float y);
    void addTitleBand(float screenHeight);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded();
    bool onKey(const engine::KeyEvent& event);

    VelmCallBack* parent = nullptr;
    // A child of this view, so owned through the scene graph.
    engine::Node* content = nullptr;
    float scrollOffset = 0;
    float maxScrollOffset = 0;
    float dragDistance = 0;
    bool closed = false;
};
