/*
 * Scrolls a large container node by moving it inside a smaller view. The container's position is
 * itself the offset, so no second copy has to be kept in step. Touches, the wheel, direct calls
 * and timed slides all move it through moveContainerTo, which then calls onScroll, the hook that
 * tells the delegate. One touch is followed at a time: its start records where the content stood,
 * its moves are measured from there, and its end slides the content back if it lies out of range.
 * A touch, a wheel turn or a direct set stops a running slide first, because the slide would
 * overwrite the position on its next step.
 */
#include "engine/scene/ScrollView.h"

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/EventListenerInput.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The slide's timer is scheduled under this one key, so stopScrollAnimation can find it and at
// most one slide runs per view.
const std::string animationKey = "ScrollView.animation";

} // namespace

void ScrollViewDelegate::scrollViewDidScroll(ScrollView*) {}

ScrollView::ScrollView() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The lambdas call virtual handlers, so a derived class such as TableView gets these events
    // through its overrides without registering a listener of its own.
    listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    setTouchListener(listener);
    auto* input = EventListenerInput::create();
    input->onWheel = [this](const Vec2& location, float lines) { return onWheel(location, lines); };
    setInputListener(input);
}

bool ScrollView::onWheel(const Vec2& location, float lines) {
    // A wheel turn during a touch is refused, because the next touch move would place the content
    // from touchStartOffset again and undo it.
    if (!touchEnabled || direction == Direction::None || tracking || !getViewRect().containsPoint(location))
        return false;
    Vec2 offset = getContentOffset();
    // Up is positive in lines. The left end is offset 0, so x grows towards it; the top is the
    // most negative offset, so y shrinks. With y at -100, one line up gives -140, if the range
    // reaches that far. Direction Both scrolls vertically.
    if (direction == Direction::Horizontal)
        offset.x += lines * WHEEL_LINE;
    else
        offset.y -= lines * WHEEL_LINE;
    stopScrollAnimation();
    moveContainerTo(clampOffset(offset));
    return true;
}

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    view->autorelease();
    view->setViewSize(viewSize);
    view->setContainer(container ? container : Node::create());
    return view;
}

// Null, the current container and a node that already has a parent are refused, and the old
// container then stays in place. This moves no content as far as the delegate is concerned:
// onScroll is not called.
void ScrollView::setContainer(Node* newContainer) {
    if (!newContainer || newContainer == container)
        return;
    if (newContainer->getParent()) {
        Log::write("ScrollView", "container already has a parent; ignored");
        return;
    }
    // Read before the old container is removed, since the offset lives in that node's position.
    Vec2 offset = getContentOffset();
    if (container)
        removeChild(container, true);
    container = newContainer;
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint({0, 0});
    container->setPosition(offset);
    Layer::addChild(container);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    // The container itself must become a direct child of the view; anything else goes inside it
    // and so scrolls with it.
    if (child == container || !container)
        Layer::addChild(child, localZOrder, tag);
    else
        container->addChild(child, localZOrder, tag);
}

Vec2 ScrollView::getContentOffset() const {
    return container ? container->getPosition() : Vec2();
}

Vec2 ScrollView::getMinContainerOffset() const {
    if (!container)
        return {};
    const Size& view = getViewSize();
    const Size& content = container->getContentSize();
    // With a view 200 high, content of 500 at scale 1 gives -300. Content of 150 would give 50,
    // which min turns into 0: content smaller than the view has no room to scroll. The result is
    // never above the maximum of 0, as std::clamp in clampOffset requires.
    return {std::min(0.0f, view.width - content.width * container->getScaleX()),
            std::min(0.0f, view.height - content.height * container->getScaleY())};
}

Vec2 ScrollView::getMaxContainerOffset() const {
    return {0, 0};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    Vec2 low = getMinContainerOffset();
    Vec2 high = getMaxContainerOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

void ScrollView::moveContainerTo(Vec2 offset) {
    if (!container)
        return;
    container->setPosition(offset);
    onScroll();
}

void ScrollView::onScroll() {
    if (delegate)
        delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, BOUNCE_DURATION);
        return;
    }
    stopScrollAnimation();
    moveContainerTo(bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
    // The zero case goes to the unanimated branch of setContentOffset, which does not come back
    // here, so the two methods cannot call each other endlessly.
    if (duration <= 0) {
        setContentOffset(offset, false);
        return;
    }
    stopScrollAnimation();
    animating = true;
    animationFrom = getContentOffset();
    // The target is fixed now; if the content changes size during the slide, the target is not
    // clamped again.
    animationTo = bounceable ? offset : clampOffset(offset);
    animationDuration = duration;
    animationElapsed = 0;
    schedule([this](float dt) { stepScrollAnimation(dt); }, animationKey);
}

void ScrollView::stepScrollAnimation(float dt) {
    animationElapsed += dt;
    // Frame times summed in floats fall a hair short of the duration; that hair is not a frame.
    constexpr float rounding = 1e-4f;
    // A slide from 30 to 0 over 0.15 s has progress 1/3 after 0.05 s and stands at 20.
    float progress =
        animationElapsed + rounding >= animationDuration ? 1 : animationElapsed / animationDuration;
    // Stopped before the last move, so a delegate called from that move sees isScrollAnimating()
    // false and can start a new slide that is not cancelled here.
    if (progress >= 1)
        stopScrollAnimation();
    // Land exactly on the target: interpolation would leave a rounding error behind.
    moveContainerTo(progress >= 1 ? animationTo : animationFrom + (animationTo - animationFrom) * progress);
}

void ScrollView::stopScrollAnimation() {
    animating = false;
    if (isScheduled(animationKey))
        unschedule(animationKey);
}

void ScrollView::onExit() {
    // No more touch events reach a node that left the scene; drop the drag it was in.
    tracking = false;
    dragging = false;
    Layer::onExit();
}

void ScrollView::cleanup() {
    // Cleanup drops the node's timers, the slide's among them.
    animating = false;
    Layer::cleanup();
}

// Gives the upright box around the view, so for a rotated view it is larger than the view itself.
// isTouchInside works in the view's own space instead and stays exact under rotation.
Rect ScrollView::getViewRect() const {
    return getNodeToWorldTransform().applyToBounds(Rect(Vec2(), getViewSize()));
}

bool ScrollView::isTouchInside(const Touch* touch) const {
    Vec2 local = convertToNodeSpace(touch->getLocation());
    return Rect(Vec2(), getViewSize()).containsPoint(local);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // Returning false leaves the touch unclaimed. A second finger is turned away by tracking, so
    // it cannot replace touchId or the start offset.
    if (tracking || !touchEnabled || !isVisible() || !container || !isTouchInside(touch))
        return false;
    // A finger on the content stops any slide in progress where it is.
    stopScrollAnimation();
    tracking = true;
    dragging = false;
    touchMoved = false;
    touchId = touch->getId();
    touchStartOffset = getContentOffset();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!tracking || touch->getId() != touchId)
        return;
    Vec2 travel = touch->getLocation() - touch->getStartLocation();
    if (!touchMoved) {
        // The distance counts both axes, even in a view that scrolls along one. Moving 8 points
        // sideways on a vertical view leaves the content still but ends the chance of a tap.
        if (std::hypot(travel.x, travel.y) <= TOUCH_DRAG_THRESHOLD)
            return;
        touchMoved = true;
        dragging = true;
    }
    if (direction == Direction::None)
        return;
    if (direction == Direction::Horizontal)
        travel.y = 0;
    else if (direction == Direction::Vertical)
        travel.x = 0;
    // The content follows the finger from where the touch began, pulled past the ends if allowed.
    Vec2 offset = touchStartOffset + travel;
    // Travel is the whole distance since the touch began, not since the last event, so clamped or
    // skipped moves leave no error that adds up.
    moveContainerTo(bounceable ? offset : clampOffset(offset));
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (tracking && touch->getId() == touchId)
        endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (tracking && touch->getId() == touchId)
        endDrag();
}

void ScrollView::endDrag() {
    // touchMoved is left alone: TableView::onTouchEnded reads it after this to tell a tap from a
    // drag.
    tracking = false;
    dragging = false;
    Vec2 offset = getContentOffset();
    Vec2 inRange = clampOffset(offset);
    if (!(offset == inRange))
        setContentOffsetInDuration(inRange, BOUNCE_DURATION);
}

void ScrollView::visit(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
                       const Color3B& parentColor) {
    if (!isVisible())
        return;
    if (!clippingToBounds) {
        Layer::visit(list, parentTransform, parentOpacity, parentColor);
        return;
    }
    // The clip is the upright box around the view in the same space the node is drawn in. It must
    // be popped after the children are drawn, or it would also cut whatever is drawn next.
    list.pushClip((parentTransform * getNodeToParentTransform()).applyToBounds(Rect(Vec2(), getViewSize())));
    Layer::visit(list, parentTransform, parentOpacity, parentColor);
    list.popClip();
}

} // namespace engine
