#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/KeyEvent.h"

#include <functional>
#include <string>

namespace engine {

enum class ResolutionPolicy { NO_BORDER };

// The drawing surface's attributes the application asks for.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

// The view: frame size in pixels and the design resolution fitted into it. With no border the
// design area is scaled uniformly to cover the frame and whatever overflows is cut off.
// Screen pixels have their origin top-left with y downward; points are design units, y upward.
class GLView : public Ref {
public:
    static GLView* createWithFrameSize(const std::string& name, const Size& frameSize);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return viewName; }
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const { return frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize; }
    // Pixels per design unit.
    float getScale() const { return scale; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Vec2 convertPixelToPoint(const Vec2& pixel) const;
    Vec2 convertPointToPixel(const Vec2& point) const;

    // Single-touch entry points from the window system, in screen pixels.
    void handleTouchBegin(const Vec2& pixel);
    void handleTouchMove(const Vec2& pixel);
    void handleTouchEnd(const Vec2& pixel);
    void handleTouchCancel(const Vec2& pixel);
    // A key press, and the mouse wheel at a screen pixel (lines above 0: turned up).
    void handleKeyPressed(const KeyEvent& event);
    void handleWheel(const Vec2& pixel, float lines);
    // The mouse's right button released at a screen pixel.
    void handleSecondaryClick(const Vec2& pixel);

    enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };
    using TouchObserver = std::function<void(TouchPhase phase, const Vec2& point)>;
    // Sees each touch that comes in through the entry points above, in points, just before it is
    // dispatched (the desktop program records them); an empty observer stops it.
    void setTouchObserver(TouchObserver observer) { touchObserver = std::move(observer); }
    // The same for key presses.
    using KeyObserver = std::function<void(const KeyEvent& event)>;
    void setKeyObserver(KeyObserver observer) { keyObserver = std::move(observer); }

private:
    GLView(const std::string& name, const Size& frameSize);
    void updateScale();
    // The point of the pixel, shown to the observer.
    Vec2 observeTouch(TouchPhase phase, const Vec2& pixel) const;

    std::string viewName;
    Size frameSize;
    Size designSize;
    float scale = 1;
    TouchObserver touchObserver;
    KeyObserver keyObserver;
};

} // namespace engine
