#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/KeyEvent.h"
#include "engine/runtime/Touch.h"

#include <functional>
#include <vector>

namespace engine {

class EventListenerInput;
class Node;

// Routes single touches from the view to the registered listeners; owned by the Director.
//
// Order for a touch that begins: listeners with a negative fixed priority (lower first), then
// scene-graph listeners by what is drawn on top first, then listeners with a fixed priority of 0 or
// more (lower first); equal ranks keep the order of registration. Scene-graph listeners whose node
// is not drawn in the running scene (not running, not under it, or it or an ancestor hidden) get
// nothing. Once claimed, a touch's moved, ended and cancelled events go to its claimers alone, as
// long as their node is still running, even if it was hidden meanwhile, so a gesture can finish.
//
// Any callback may add or remove listeners or nodes; removal takes effect at once, and what was
// removed stays alive until the dispatch returns.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener until it is removed. The node is not retained.
    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListenerTouchOneByOne* listener, int priority);
    void removeEventListener(EventListenerTouchOneByOne* listener);
    // Removes the scene-graph listeners of this node only (Node::cleanup walks the subtree).
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t getListenerCount() const { return listeners.size(); }

    // Disabling cancels the touches in progress and ignores new ones until enabled again.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled; }

    // Entry points for the view or a test harness; locations in world points.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    // Keys and the wheel go to the input listeners of the drawn nodes, top first, until one handles
    // them; true when one did. A disabled dispatcher hands them to nobody.
    bool dispatchKeyPressed(const KeyEvent& event);
    bool dispatchWheel(const Vec2& location, float lines);
    bool dispatchSecondaryClick(const Vec2& location);

private:
    enum class Phase { Moved, Ended, Cancelled };

    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    };

    bool registerListener(EventListenerTouchOneByOne* listener, Node* node, int priority);
    // Eligible listeners for a touch that begins, in the order they are asked.
    std::vector<RefPtr<EventListenerTouchOneByOne>> orderListenersForBegan() const;
    void dispatchToClaimers(int id, const Vec2& location, Phase phase);
    ActiveTouch* findTouch(int id);
    // The running scene's drawn nodes that have an input listener, what is drawn on top first.
    std::vector<RefPtr<Node>> findInputNodes() const;
    // Asks the input listeners, the top one first, until one answers true.
    bool dispatchInput(const std::function<bool(EventListenerInput&)>& answer);

    std::vector<RefPtr<EventListenerTouchOneByOne>> listeners;
    std::vector<ActiveTouch> touches;
    bool enabled = true;
    unsigned long nextSerial = 1;
};

} // namespace engine
