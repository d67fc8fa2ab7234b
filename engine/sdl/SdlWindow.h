#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Texture2D.h"
#include "engine/sdl/SdlEventRouter.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class DrawList;
class GLView;
class SdlRenderer;

// The desktop program's window: a resizable, HiDPI-aware SDL window with its renderer, the event pump
// that feeds the SdlEventRouter, and screenshots of what it shows. Owns SDL's video subsystem for as
// long as it lives. Main thread only.
class SdlWindow {
public:
    struct Settings {
        std::string title = "Orvanta";
        // Window units; shrunk (keeping the shape) to fit the screen's usable area.
        int width = 540;
        int height = 960;
        bool vsync = true;
    };

    // Null with one log line when there is no display or the window cannot be made.
    static std::unique_ptr<SdlWindow> create(const Settings& settings);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The view's frame becomes the renderer's output size now and on every resize; it is retained.
    void attachView(GLView* view);
    SdlEventRouter& getEventRouter() { return router; }
    SdlRenderer& getRenderer() { return *renderer; }

    // Handles every pending event; false once closing was asked for.
    bool pumpEvents();
    bool isQuitRequested() const { return router.isQuitRequested(); }
    // Clears and draws the list through the attached view; present() shows it.
    void renderFrame(const DrawList& list, Color4B background = Color4B{0, 0, 0, 255});
    void present();
    // The renderer's output in pixels.
    Size getOutputSize() const;
    // What renderFrame drew, RGBA rows from the top. Read it before present(): after that the drawing
    // buffer's contents are undefined.
    Image readPixels() const;
    // Writes a timestamped PNG into the folder (see ScreenshotWriter); the path, or "" on failure.
    std::string saveScreenshot(const std::string& folder) const;
    // Puts the text on the system clipboard (the desktop host's share); false with one log line when
    // the display refuses it.
    bool setClipboardText(const std::string& text) const;
    // Between a window and the desktop's full screen (F11 asks for it).
    void switchFullScreen();

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* sdlRenderer);
    SdlEventRouter::SurfaceSizes getSurfaceSizes() const;

    SDL_Window* window;
    SDL_Renderer* sdlRenderer;
    std::unique_ptr<SdlRenderer> renderer;
    RefPtr<GLView> view;
    SdlEventRouter router;
};

} // namespace engine
