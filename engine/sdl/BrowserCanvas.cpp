/*
 * Keeps the SDL window as large, in device pixels, as the canvas the browser lays out; outside
 * Emscripten neither function has any effect.
 */
#include "engine/sdl/BrowserCanvas.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// The canvas's laid-out box in device pixels, rounded, as the browser composites it.
EM_JS(int, getCanvasDevicePixels, (int vertical), {
    var box = Module['canvas'].getBoundingClientRect();
    var size = (vertical ? box.height : box.width) * (window.devicePixelRatio || 1);
    return Math.max(1, Math.round(size));
});

} // namespace
#endif

namespace engine {

unsigned BrowserCanvas::getRefusedWindowFlags() {
#ifdef __EMSCRIPTEN__
    // The window size is already in device pixels; with this flag SDL would apply the pixel ratio
    // again.
    return SDL_WINDOW_ALLOW_HIGHDPI;
#else
    return 0;
#endif
}

void BrowserCanvas::fitToDevicePixels([[maybe_unused]] SDL_Window* window) {
#ifdef __EMSCRIPTEN__
    if (!window)
        return;
    int width = getCanvasDevicePixels(0);
    int height = getCanvasDevicePixels(1);
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    // Resizes only on a difference, so repeated calls with an unchanged canvas leave the window
    // alone.
    if (windowWidth != width || windowHeight != height)
        SDL_SetWindowSize(window, width, height);
#endif
}

} // namespace engine
