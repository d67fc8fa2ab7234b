#include "engine/runtime/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerInput.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

using DrawingOrder = std::unordered_map<const Node*, int>;

// Numbers every drawn node in the order the scene visit draws it: negative-z children, the node,
// then the other children. Hidden subtrees are not drawn, so they get no number.
void numberDrawnNodes(const Node* node, DrawingOrder& order) {
    if (!node->isVisible())
        return;
    const auto& children = node->getChildren();
    auto child = children.begin();
    for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child)
        numberDrawnNodes(*child, order);
    order.emplace(node, int(order.size()));
    for (; child != children.end(); ++child)
        numberDrawnNodes(*child, order);
}

bool canContinueTouch(const EventListenerTouchOneByOne* listener) {
    const Node* node = listener->getSceneGraphNode();
    return listener->isRegistered() && listener->isEnabled() && (!node || node->isRunning());
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    for (auto& listener : listeners)
        listener->registered = false;
}

bool EventDispatcher::registerListener(EventListenerTouchOneByOne* listener, Node* node, int priority) {
    if (!listener) {
        Log::write("EventDispatcher", "null listener ignored");
        return false;
    }
    if (listener->registered) {
        Log::write("EventDispatcher", "listener is already registered; ignored");
        return false;
    }
    listener->registered = true;
    listener->node = node;
    listener->fixedPriority = priority;
    listener->serial = nextSerial++;
    listeners.emplace_back(listener);
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener,
                                                             Node* node) {
    if (!node) {
        Log::write("EventDispatcher", "scene-graph listener without a node ignored");
        return;
    }
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListenerTouchOneByOne* listener, int priority) {
    registerListener(listener, nullptr, priority);
}

void EventDispatcher::removeEventListener(EventListenerTouchOneByOne* listener) {
    if (!listener || !listener->registered)
        return;
    // Whatever callback is running keeps its own reference; dropping ours here is safe mid-dispatch.
    RefPtr<EventListenerTouchOneByOne> keep(listener);
    listener->registered = false;
    std::erase_if(listeners, [listener](const auto& entry) { return entry.get() == listener; });
    for (ActiveTouch& active : touches)
        std::erase_if(active.claimers, [listener](const auto& entry) { return entry.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node)
        return;
    std::vector<RefPtr<EventListenerTouchOneByOne>> owned;
    for (auto& listener : listeners)
        if (listener->node == node)
            owned.push_back(listener);
    for (auto& listener : owned)
        removeEventListener(listener.get());
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListenerTouchOneByOne>> all = listeners;
    for (auto& listener : all)
        removeEventListener(listener.get());
}

void EventDispatcher::setEnabled(bool value) {
    if (enabled == value)
        return;
    if (!value) {
        // Claimers would otherwise wait forever for the end of a gesture they will never see.
        std::vector<std::pair<int, Vec2>> pending;
        for (const ActiveTouch& active : touches)
            pending.emplace_back(active.touch->getId(), active.touch->getLocation());
        for (const auto& [id, location] : pending)
            dispatchToClaimers(id, location, Phase::Cancelled);
    }
    enabled = value;
}

std::vector<RefPtr<Node>> EventDispatcher::findInputNodes() const {
    DrawingOrder drawingOrder;
    if (Scene* scene = Director::getInstance()->getRunningScene())
        numberDrawnNodes(scene, drawingOrder);
    std::vector<std::pair<int, const Node*>> ranked;
    for (const auto& [node, rank] : drawingOrder)
        if (node->getInputListener())
            ranked.emplace_back(rank, node);
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RefPtr<Node>> nodes;
    for (const auto& entry : ranked)
        nodes.emplace_back(const_cast<Node*>(entry.second));
    return nodes;
}

bool EventDispatcher::dispatchInput(const std::function<bool(EventListenerInput&)>& answer) {
    if (!enabled)
        return false;
    for (const RefPtr<Node>& node : findInputNodes()) {
        // Held, so a callback that removes its node or clears its listener cannot free what is running.
        RefPtr<EventListenerInput> listener(node->getInputListener());
        if (listener && node->isRunning() && answer(*listener))
            return true;
    }
    return false;
}

bool EventDispatcher::dispatchKeyPressed(const KeyEvent& event) {
    return dispatchInput(
        [&](EventListenerInput& listener) { return listener.onKeyPressed && listener.onKeyPressed(event); });
}

bool EventDispatcher::dispatchWheel(const Vec2& location, float lines) {
    return dispatchInput(
        [&](EventListenerInput& listener) { return listener.onWheel && listener.onWheel(location, lines); });
}

bool EventDispatcher::dispatchSecondaryClick(const Vec2& location) {
    return dispatchInput([&](EventListenerInput& listener) {
        return listener.onSecondaryClick && listener.onSecondaryClick(location);
    });
}

EventDispatcher::ActiveTouch* EventDispatcher::findTouch(int id) {
    auto found = std::find_if(touches.begin(), touches.end(),
                              [id](const ActiveTouch& active) { return active.touch->getId() == id; });
    return found == touches.end() ? nullptr : &*found;
}

std::vector<RefPtr<EventListenerTouchOneByOne>> EventDispatcher::orderListenersForBegan() const {
    DrawingOrder drawingOrder;
    bool anySceneGraph = std::any_of(listeners.begin(), listeners.end(),
                                     [](const auto& listener) { return listener->node != nullptr; });
    if (anySceneGraph) {
        if (Scene* scene = Director::getInstance()->getRunningScene())
            numberDrawnNodes(scene, drawingOrder);
    }

    struct Ranked {
        RefPtr<EventListenerTouchOneByOne> listener;
        int band; // 0: negative fixed, 1: scene graph, 2: other fixed
        int rank; // within the band, lower first
        unsigned long serial;
    };
    std::vector<Ranked> ranked;
    for (const auto& listener : listeners) {
        if (!listener->enabled)
            continue;
        if (Node* node = listener->node) {
            auto found = drawingOrder.find(node);
            if (found == drawingOrder.end() || !node->isRunning())
                continue;
            // Drawn later means on top, and on top is asked first.
            ranked.push_back({listener, 1, -found->second, listener->serial});
        } else {
            ranked.push_back(
                {listener, listener->fixedPriority < 0 ? 0 : 2, listener->fixedPriority, listener->serial});
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.band != b.band)
            return a.band < b.band;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.serial < b.serial;
    });

    std::vector<RefPtr<EventListenerTouchOneByOne>> ordered;
    ordered.reserve(ranked.size());
    for (Ranked& entry : ranked)
        ordered.push_back(std::move(entry.listener));
    return ordered;
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    if (!enabled)
        return;
    if (findTouch(id)) {
        Log::format("EventDispatcher", "touch %d began again before it ended; the earlier one is cancelled",
                    id);
        dispatchToClaimers(id, location, Phase::Cancelled);
    }

    // Everything asked is kept alive for the whole dispatch, nodes included: a callback may remove
    // its node, or a node further down the list, and the walk must not touch freed memory.
    std::vector<RefPtr<EventListenerTouchOneByOne>> candidates = orderListenersForBegan();
    std::vector<RefPtr<Node>> nodes;
    for (const auto& listener : candidates)
        if (listener->node)
            nodes.emplace_back(listener->node);

    RefPtr<Touch> touch(Touch::create(id, location));
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    for (const auto& listener : candidates) {
        // An earlier callback may have removed, disabled or detached this one.
        if (!listener->registered || !listener->enabled || !listener->onTouchBegan)
            continue;
        if (listener->node && !listener->node->isRunning())
            continue;
        // A copy, so a callback that replaces its own handler does not destroy the running one.
        std::function<bool(Touch*)> began = listener->onTouchBegan;
        if (!began(touch.get()))
            continue;
        // A claimer that removed itself while claiming still swallowed the touch; it just hears
        // nothing more of it.
        if (listener->registered)
            claimers.push_back(listener);
        if (listener->swallowTouches)
            break;
    }
    if (!claimers.empty() && enabled && !findTouch(id))
        touches.push_back({touch, std::move(claimers)});
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    if (enabled)
        dispatchToClaimers(id, location, Phase::Moved);
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    if (enabled)
        dispatchToClaimers(id, location, Phase::Ended);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    if (enabled)
        dispatchToClaimers(id, location, Phase::Cancelled);
}

void EventDispatcher::dispatchToClaimers(int id, const Vec2& location, Phase phase) {
    ActiveTouch* active = findTouch(id);
    if (!active)
        return;
    RefPtr<Touch> touch = active->touch;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = active->claimers;
    touch->moveTo(location);
    // The gesture is over before anyone hears of it, so a callback that starts a new one with the
    // same id starts from a clean slate.
    if (phase != Phase::Moved)
        std::erase_if(touches, [id](const ActiveTouch& entry) { return entry.touch->getId() == id; });

    std::vector<RefPtr<Node>> nodes;
    for (const auto& listener : claimers)
        if (listener->node)
            nodes.emplace_back(listener->node);

    for (const auto& listener : claimers) {
        if (!canContinueTouch(listener.get()))
            continue;
        std::function<void(Touch*)> callback = phase == Phase::Moved   ? listener->onTouchMoved
                                               : phase == Phase::Ended ? listener->onTouchEnded
                                                                       : listener->onTouchCancelled;
        if (callback)
            callback(touch.get());
    }
}

} // namespace engine
