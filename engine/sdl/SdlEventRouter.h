#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/GLView.h"

#include <functional>

union SDL_Event;

namespace engine {

// Turns SDL's events into the engine's: the left mouse button as the single touch, the wheel and the
// keys the game answers (KeyEvent) as the view's, window size changes as the view's frame size,
// minimise or focus loss as background, restore or focus gain as foreground, F11 as a full-screen
// switch, F12 as a screenshot request and closing as quit. SdlWindow feeds it every event it
// pumps; tests feed it events made by hand, so none of this needs a display.
class SdlEventRouter {
public:
    // Sizes at the time of the event: the window in SDL's window units (what mouse events use) and the
    // renderer's output in pixels (larger on a HiDPI screen).
    struct SurfaceSizes {
        Size window;
        Size output;
    };

    // The view receives touches and frame sizes; it is retained. Null drops input.
    void setView(GLView* view);
    // Callbacks run inside handleEvent and may do anything but destroy this router.
    void setBackgroundCallback(std::function<void()> callback) { onBackground = std::move(callback); }
    void setForegroundCallback(std::function<void()> callback) { onForeground = std::move(callback); }
    void setScreenshotCallback(std::function<void()> callback) { onScreenshot = std::move(callback); }
    // R: the event preview's reload request.
    void setReloadCallback(std::function<void()> callback) { onReload = std::move(callback); }
    void setFullScreenCallback(std::function<void()> callback) { onFullScreen = std::move(callback); }

    void handleEvent(const SDL_Event& event, const SurfaceSizes& sizes);
    bool isQuitRequested() const { return quitRequested; }
    bool isInBackground() const { return inBackground; }
    // Also called by a web page the moment it is hidden or shown again: a hidden tab pumps no events.
    void enterBackground();
    void enterForeground();

private:
    // Window units to the view's frame pixels: the no-border rule fills the whole output, so the rest
    // of the mapping is the view's own.
    Vec2 toFramePixel(int x, int y, const SurfaceSizes& sizes) const;
    void handleKeyDown(const SDL_Event& event);

    RefPtr<GLView> view;
    std::function<void()> onBackground;
    std::function<void()> onForeground;
    std::function<void()> onScreenshot;
    std::function<void()> onReload;
    std::function<void()> onFullScreen;
    bool quitRequested = false;
    bool inBackground = false;
    bool touching = false;
    Vec2 lastTouchPixel;
};

} // namespace engine
