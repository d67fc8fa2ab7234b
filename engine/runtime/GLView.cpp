/*
 * Turns window-system input in screen pixels into design points and hands it to the Director's
 * EventDispatcher. The frame and design sizes together set one scale, which the visible area and
 * both pixel conversions read, so a change to either size recomputes it. Touches and key presses
 * pass an optional observer before they are dispatched; the wheel and right clicks go straight to
 * the dispatcher.
 */
#include "engine/runtime/GLView.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"

#include <algorithm>

namespace engine {

namespace {

GLContextAttrs contextAttrs;

} // namespace

// The design size starts equal to the frame, which matches the initial scale of 1.
GLView::GLView(const std::string& name, const Size& frame)
    : viewName(name), frameSize(frame), designSize(frame) {}

GLView* GLView::createWithFrameSize(const std::string& name, const Size& frameSize) {
    auto* view = new GLView(name, frameSize);
    view->autorelease();
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs;
}

void GLView::setFrameSize(const Size& size) {
    frameSize = size;
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    designSize = Size(width, height);
    updateScale();
}

void GLView::updateScale() {
    // An empty design size would divide by zero, so the previous scale stays.
    if (designSize.width <= 0 || designSize.height <= 0)
        return;
    // The larger ratio covers the frame: 1000×500 pixels over a 500×500 design gives max(2, 1) =
    // 2, leaving 500×250 points visible.
    scale = std::max(frameSize.width / designSize.width, frameSize.height / designSize.height);
}

Size GLView::getVisibleSize() const {
    return Size(frameSize.width / scale, frameSize.height / scale);
}

Vec2 GLView::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    // Centres the visible part, so the overflow is cut equally on both sides: (500 - 250) / 2 =
    // 125 in that example.
    return Vec2((designSize.width - visible.width) / 2, (designSize.height - visible.height) / 2);
}

Vec2 GLView::convertPixelToPoint(const Vec2& pixel) const {
    Vec2 origin = getVisibleOrigin();
    // Flips y: there the top-left pixel (0, 0) becomes (0, 125 + 500 / 2) = (0, 375).
    return Vec2(origin.x + pixel.x / scale, origin.y + (frameSize.height - pixel.y) / scale);
}

Vec2 GLView::convertPointToPixel(const Vec2& point) const {
    Vec2 origin = getVisibleOrigin();
    return Vec2((point.x - origin.x) * scale, frameSize.height - (point.y - origin.y) * scale);
}

Vec2 GLView::observeTouch(TouchPhase phase, const Vec2& pixel) const {
    Vec2 point = convertPixelToPoint(pixel);
    if (touchObserver)
        touchObserver(phase, point);
    return point;
}

void GLView::handleTouchBegin(const Vec2& pixel) {
    Vec2 point = observeTouch(TouchPhase::BEGAN, pixel);
    // Every touch event here uses id 0, so moves and ends find the touch that began.
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(0, point);
}

void GLView::handleTouchMove(const Vec2& pixel) {
    Vec2 point = observeTouch(TouchPhase::MOVED, pixel);
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(0, point);
}

void GLView::handleTouchEnd(const Vec2& pixel) {
    Vec2 point = observeTouch(TouchPhase::ENDED, pixel);
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(0, point);
}

void GLView::handleTouchCancel(const Vec2& pixel) {
    Vec2 point = observeTouch(TouchPhase::CANCELLED, pixel);
    Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(0, point);
}

void GLView::handleKeyPressed(const KeyEvent& event) {
    // The observer sees the key whether or not a listener then handles it.
    if (keyObserver)
        keyObserver(event);
    Director::getInstance()->getEventDispatcher()->dispatchKeyPressed(event);
}

void GLView::handleWheel(const Vec2& pixel, float lines) {
    Director::getInstance()->getEventDispatcher()->dispatchWheel(convertPixelToPoint(pixel), lines);
}

void GLView::handleSecondaryClick(const Vec2& pixel) {
    Director::getInstance()->getEventDispatcher()->dispatchSecondaryClick(convertPixelToPoint(pixel));
}

} // namespace engine
