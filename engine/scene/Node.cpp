/*
 * Implements the scene tree: ownership and ordering of children, transforms, cascaded colour, and
 * entry to and exit from the running scene. The `running` flag ties these together: addChild and
 * detachChild pass it down through onEnter and onExit, which resume or pause the node's timers and
 * actions, and new ones are scheduled according to it. Timers, actions and touch listeners live in
 * managers reached through the Director, keyed by the node. Each frame's drawing goes through
 * visit, which computes transforms and displayed colours from the parent downwards.
 */
#include "engine/scene/Node.h"

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerInput.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

namespace {

unsigned nextOrderOfArrival = 1;

// Treats 255 as 1.0 and rounds down: 128 with 128 gives 16384 / 255 = 64, while 255 leaves the
// other value unchanged. The product is formed in unsigned, as it would not fit in eight bits.
uint8_t multiplyOpacity(uint8_t a, uint8_t b) {
    return uint8_t(unsigned(a) * b / 255);
}

Color3B multiplyColor(const Color3B& a, const Color3B& b) {
    return {uint8_t(unsigned(a.r) * b.r / 255), uint8_t(unsigned(a.g) * b.g / 255),
            uint8_t(unsigned(a.b) * b.b / 255)};
}

} // namespace

Node::Node() = default;

// Children may outlive this node if something else retains them, so their parent pointer is
// cleared before the parent's reference is released. The Director is peeked at and tested for
// null, since nodes can be destroyed when there is none.
Node::~Node() {
    // A node dropped without ever being removed may still own timers or listeners.
    if (Director* director = Director::peekInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    for (Node* child : children) {
        child->parent = nullptr;
        child->release();
    }
}

Node* Node::create() {
    auto* node = new Node();
    node->autorelease();
    return node;
}

void Node::addChild(Node* child) {
    if (child)
        addChild(child, child->localZOrder);
    else
        Log::write("Node", "null child ignored");
}

void Node::addChild(Node* child, int z, int childTag) {
    // A child has at most one parent; it must be removed from the old one before it is added here.
    if (!child || child->parent) {
        Log::write("Node", child ? "child already has a parent" : "null child ignored");
        return;
    }
    child->retain();
    child->parent = this;
    child->localZOrder = z;
    // INVALID_TAG means the child keeps the tag it already has.
    if (childTag != INVALID_TAG)
        child->tag = childTag;
    insertChild(child);
    // Entering comes last, so that onEnter already sees the parent, the z-order and the tag in
    // place.
    if (running)
        child->onEnter();
}

void Node::insertChild(Node* child) {
    child->orderOfArrival = nextOrderOfArrival++;
    // upper_bound finds the place after all siblings of equal z-order, which keeps ties in order
    // of arrival. With siblings at 0, 0 and 5, a new child at 0 goes to index 2. This relies on
    // the vector being sorted already.
    auto after = std::upper_bound(children.begin(), children.end(), child->localZOrder,
                                  [](int z, const Node* other) { return z < other->localZOrder; });
    children.insert(after, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent == this)
        detachChild(child, cleanup);
}

void Node::removeChildByTag(int childTag, bool cleanup) {
    removeChild(getChildByTag(childTag), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent)
        parent->removeChild(this, cleanup);
}

void Node::removeAllChildren() {
    // The list is read afresh on each turn, so children that onExit adds or removes do not upset
    // the loop.
    while (!children.empty())
        detachChild(children.back(), true);
}

// The child exits and is cleaned up while still attached, so its onExit can still reach the parent
// and the scene. Without cleanup its timers and actions are merely paused, and resume if it is
// added to a running parent again.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->running)
        child->onExit();
    if (cleanup)
        child->cleanup();
    children.erase(std::find(children.begin(), children.end(), child));
    child->parent = nullptr;
    // The parent's reference goes to the pool, so a node removed from inside its own callback
    // outlives that callback.
    child->autorelease();
}

Node* Node::getChildByTag(int childTag) const {
    auto found = std::find_if(children.begin(), children.end(),
                              [childTag](const Node* child) { return child->tag == childTag; });
    return found == children.end() ? nullptr : *found;
}

// Climbs to the root; the result is null when that root is not a Scene, as in a detached subtree.
Scene* Node::getScene() const {
    const Node* top = this;
    while (top->parent)
        top = top->parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

void Node::setPosition(const Vec2& value) {
    position = value;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint = anchor;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition = ignore;
}

void Node::setContentSize(const Size& size) {
    // An unchanged size returns early, so onContentChanged runs just for real changes.
    if (size == contentSize)
        return;
    contentSize = size;
    onContentChanged();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float x, float y) {
    scaleX = x;
    scaleY = y;
}

void Node::setScaleX(float scale) {
    scaleX = scale;
}

void Node::setScaleY(float scale) {
    scaleY = scale;
}

void Node::setRotation(float degrees) {
    rotation = degrees;
}

void Node::setVisible(bool value) {
    visible = value;
}

// Takes the node out and inserts it again to keep the siblings sorted. Even with an unchanged
// z-order it moves behind its equals in the list and so is drawn after them.
void Node::setLocalZOrder(int z) {
    localZOrder = z;
    if (!parent)
        return;
    auto& siblings = parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent->insertChild(this);
}

void Node::setOpacity(uint8_t opacity) {
    realOpacity = opacity;
    // Refreshes this node's displayed values at once from the parent's last displayed ones;
    // descendants catch up at the next visit.
    updateDisplayedColors(parent && parent->cascadeOpacity ? parent->displayedOpacity : 255,
                          parent && parent->cascadeColor ? parent->displayedColor : Color3B{});
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity = enabled;
}

void Node::setColor(const Color3B& color) {
    realColor = color;
    updateDisplayedColors(parent && parent->cascadeOpacity ? parent->displayedOpacity : 255,
                          parent && parent->cascadeColor ? parent->displayedColor : Color3B{});
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor = enabled;
}

void Node::updateDisplayedColors(uint8_t parentOpacity, const Color3B& parentColor) {
    displayedOpacity = multiplyOpacity(realOpacity, parentOpacity);
    displayedColor = multiplyColor(realColor, parentColor);
}

AffineTransform Node::getNodeToParentTransform() const {
    // The rightmost factor applies first: anchor shift, scale, rotation, then position. With size
    // 100 × 50, anchor (0.5, 0.5), scale 2 and no rotation, the content origin shifts to (-50,
    // -25), scales to (-100, -50) and is then offset by the position.
    AffineTransform transform = AffineTransform::translation(position.x, position.y) *
                                AffineTransform::rotationClockwise(rotation) *
                                AffineTransform::scaling(scaleX, scaleY);
    if (!ignoreAnchorPointForPosition)
        transform = transform * AffineTransform::translation(-anchorPoint.x * contentSize.width,
                                                             -anchorPoint.y * contentSize.height);
    return transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    // Each ancestor multiplies on the left, so the point passes through the nearest parent first
    // and the root last.
    for (const Node* ancestor = parent; ancestor; ancestor = ancestor->parent)
        transform = ancestor->getNodeToParentTransform() * transform;
    return transform;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToBounds(Rect(Vec2(), contentSize));
}

Action* Node::runAction(Action* action) {
    // Passing `!running` makes an action added outside the running scene start paused; onEnter
    // resumes it. The schedule calls below do the same for timers.
    if (action)
        Director::getInstance()->getActionManager()->addAction(action, this, !running);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key, float interval) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, Scheduler::REPEAT_FOREVER, 0,
                                                      !running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // Zero repeats after the delay make this a single call.
    Director::getInstance()->getScheduler()->schedule(callback, this, 0, 0, delay, !running, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::setTouchListener(EventListenerTouchOneByOne* listener) {
    // The old listener must be unregistered while the pointer to it is still held.
    if (touchListener && touchListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    touchListener = listener;
    registerTouchListener();
}

void Node::setInputListener(EventListenerInput* listener) {
    inputListener = listener;
}

void Node::registerTouchListener() {
    // Called both on setting a listener and on entering. A node removed without cleanup is still
    // registered when it comes back, so the check prevents a second registration.
    if (running && touchListener && !touchListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            touchListener.get(), this);
}

void Node::onEnter() {
    // Set before anything else: registerTouchListener tests it, and a child added during this call
    // enters through addChild because of it.
    running = true;
    registerTouchListener();
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
    // A child's onEnter may add or remove siblings: walk a retained copy.
    std::vector<RefPtr<Node>> entering(children.begin(), children.end());
    // Skips children that have been removed since the copy was taken, and those that already
    // entered.
    for (auto& child : entering)
        if (child->parent == this && !child->running)
            child->onEnter();
}

void Node::onExit() {
    // Cleared first, so children added from here on do not enter. The touch listener stays
    // registered; cleanup is what drops it.
    running = false;
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
    std::vector<RefPtr<Node>> leaving(children.begin(), children.end());
    for (auto& child : leaving)
        if (child->parent == this && child->running)
            child->onExit();
}

// Keeps the `touchListener` pointer and drops just the registration, which lets the next onEnter
// register it again.
void Node::cleanup() {
    Director* director = Director::getInstance();
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : children)
        child->cleanup();
}

void Node::visit(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
                 const Color3B& parentColor) {
    if (!visible)
        return;
    // Must precede draw and the children's visits, as both depend on the displayed values. A node
    // that does not cascade opacity passes 255 down, so its children start afresh.
    updateDisplayedColors(parentOpacity, parentColor);
    AffineTransform transform = parentTransform * getNodeToParentTransform();
    uint8_t childOpacity = cascadeOpacity ? displayedOpacity : 255;
    Color3B childColor = cascadeColor ? displayedColor : Color3B{};

    // Children with negative z-order are drawn beneath the node's own content and the rest above
    // it: with children at -1, 0 and 2 the order is -1, the node, 0, 2. One iterator serves both
    // loops because the list is sorted.
    auto child = children.begin();
    for (; child != children.end() && (*child)->localZOrder < 0; ++child)
        (*child)->visit(list, transform, childOpacity, childColor);
    draw(list, transform);
    for (; child != children.end(); ++child)
        (*child)->visit(list, transform, childOpacity, childColor);
}

// A plain node draws nothing itself and serves to group and transform its children.
void Node::draw(DrawList&, const AffineTransform&) {}

} // namespace engine
