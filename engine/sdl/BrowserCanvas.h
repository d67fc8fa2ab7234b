#pragma once

struct SDL_Window;

namespace engine {

// The web page's canvas as the game's window. SDL 2 keeps a window's size in whole CSS pixels (446 for a
// box WebKit lays out 446.98 wide, so the browser stretches the picture back) and sizes its software
// renderer's framebuffer in them (a quarter of the canvas at device pixel ratio 2). So in a browser the
// window is opened at one pixel per window unit and kept at the canvas's device-pixel box, rounded: both
// renderers then draw every device pixel. Elsewhere these do nothing.
class BrowserCanvas {
public:
    // The flags a window in a browser must not have.
    static unsigned getRefusedWindowFlags();
    // Sets the window to the canvas's rounded device-pixel box when it is not that already; SDL reports
    // the change as a window event.
    static void fitToDevicePixels(SDL_Window* window);
};

} // namespace engine
