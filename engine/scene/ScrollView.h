#pragma once

#include "engine/scene/Layer.h"

namespace engine {

class ScrollView;
class Touch;

// Told whenever a scroll view's content moves. Not owned by the view; it must outlive it or be
// unset first.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view);
};

// A window onto a larger container node that the finger drags around; the base of TableView.
// The scroll view's own content size is the view size; the scrollable area is the container's
// content size. Children added to the scroll view go into the container. The content offset is
// the container's position: 0 shows the container's bottom-left corner at the view's, and
// scrolling towards the end makes it negative. Like a Layer it ignores its anchor for position.
//
// A touch that begins inside the view is claimed (and swallowed); it becomes a drag once the finger
// has gone more than TOUCH_DRAG_THRESHOLD points from where it began, and from then on the content
// follows the finger. A drag may pull past the ends; on release the content slides back into range.
// The mouse wheel over the view scrolls it too, WHEEL_LINE points a line, within range: turned up it
// goes towards the start (the left, or the container's top).
class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    // About a third of a fingertip: a tap that wobbles less than this is still a tap.
    static constexpr float TOUCH_DRAG_THRESHOLD = 7;
    // Sliding back into range after a drag, and `setContentOffset(offset, true)`.
    static constexpr float BOUNCE_DURATION = 0.15f;
    static constexpr float WHEEL_LINE = 40;

    // A null container gets an empty node.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    // The old container is removed; the new one gets anchor (0, 0) and the current offset.
    void setContainer(Node* container);
    Node* getContainer() const { return container; }

    // Moves at once, or over BOUNCE_DURATION when animated. A view that does not bounce keeps the
    // offset within range.
    void setContentOffset(Vec2 offset, bool animated = false);
    // Slides linearly to the offset, one step per frame from the scheduler; 0 or less moves at once.
    void setContentOffsetInDuration(Vec2 offset, float duration);
    Vec2 getContentOffset() const;
    // The offset range: the most negative offset shows the container's far end, the maximum is 0.
    Vec2 getMinContainerOffset() const;
    Vec2 getMaxContainerOffset() const;
    bool isScrollAnimating() const { return animating; }

    virtual void setDirection(Direction value) { direction = value; }
    Direction getDirection() const { return direction; }
    void setBounceable(bool value) { bounceable = value; }
    bool isBounceable() const { return bounceable; }
    void setClippingToBounds(bool value) { clippingToBounds = value; }
    bool isClippingToBounds() const { return clippingToBounds; }
    void setTouchEnabled(bool value) { touchEnabled = value; }
    bool isTouchEnabled() const { return touchEnabled; }
    void setDelegate(ScrollViewDelegate* value) { delegate = value; }
    ScrollViewDelegate* getDelegate() const { return delegate; }

    // A finger is down on the view and has passed the drag threshold.
    bool isDragging() const { return dragging; }
    // The current (or last) touch went past the drag threshold, so it is not a tap.
    bool isTouchMoved() const { return touchMoved; }
    // The view rectangle in world points.
    Rect getViewRect() const;

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag = INVALID_TAG) override;
    void onExit() override;
    void cleanup() override;
    // Draws the container clipped to the view rectangle unless clipping is off.
    void visit(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
               const Color3B& parentColor) override;

protected:
    ScrollView();

    // Called after every change of offset; tells the delegate. TableView lays out its cells here.
    virtual void onScroll();
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // True when the location (world points) is inside the view and it scrolled, or had nowhere to go.
    virtual bool onWheel(const Vec2& location, float lines);
    bool isTouchInside(const Touch* touch) const;
    Vec2 clampOffset(Vec2 offset) const;
    // Sets the offset without animation or clamping.
    void moveContainerTo(Vec2 offset);

private:
    void stopScrollAnimation();
    void stepScrollAnimation(float dt);
    void endDrag();

    // A child of the scroll view, owned through the scene graph.
    Node* container = nullptr;
    ScrollViewDelegate* delegate = nullptr;
    Direction direction = Direction::Both;
    bool bounceable = true;
    bool clippingToBounds = true;
    bool touchEnabled = true;

    bool tracking = false;
    bool dragging = false;
    bool touchMoved = false;
    int touchId = 0;
    Vec2 touchStartOffset;

    bool animating = false;
    Vec2 animationFrom;
    Vec2 animationTo;
    float animationDuration = 0;
    float animationElapsed = 0;
};

} // namespace engine
