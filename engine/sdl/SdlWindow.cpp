#include "engine/sdl/SdlWindow.h"

#include "engine/base/Log.h"
#include "engine/runtime/GLView.h"
#include "engine/sdl/BrowserCanvas.h"
#include "engine/sdl/ScreenshotWriter.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Shrinks the requested size, keeping its shape, so the whole window fits the screen's usable area.
void fitToScreen(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return;
    double shrink = std::min({1.0, double(usable.w) / width, double(usable.h) / height});
    width = std::max(1, int(width * shrink));
    height = std::max(1, int(height * shrink));
}

// SDL falls back to a driver that shows nothing when no display answers; a window there is invisible,
// so it counts as no display unless SDL_VIDEODRIVER asked for that driver by name.
bool isInvisibleDriverNobodyAskedFor(const char* driver) {
    if (!driver || (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0))
        return false;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return !requested || SDL_strcasecmp(requested, driver) != 0;
}

// True when the renderer draws with OpenGL on a rasteriser that runs on the CPU (Mesa's llvmpipe,
// softpipe or swrast on a machine without a GPU): there it costs several times the CPU of SDL's own
// software renderer, spread over a pool of threads.
bool drawsOnSoftwareRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned glRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(glRenderer)) : nullptr;
    if (!name)
        return false;
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (SDL_strstr(name, rasteriser))
            return true;
    return false;
}

#ifdef __EMSCRIPTEN__
// In a browser WebGL is kept whatever rasterises it (Firefox on Mesa's llvmpipe): the canvas then holds
// the WebGL context, and SDL's software renderer would find no 2D one to draw with.
constexpr bool keepsAnyAcceleratedRenderer = true;
#else
constexpr bool keepsAnyAcceleratedRenderer = false;
#endif

// False on a Linux machine without a graphics device (no DRM node, no NVIDIA device): OpenGL there can
// only be a CPU rasteriser, and merely starting one costs tens of megabytes.
bool hasGraphicsDevice() {
#ifdef __linux__
    std::error_code error;
    for (const char* device : {"/dev/dri", "/dev/nvidia0"})
        if (std::filesystem::exists(device, error))
            return true;
    return false;
#else
    return true;
#endif
}

// The accelerated renderer, or null where there is none or it is OpenGL on a CPU rasteriser. A driver
// named in SDL_RENDER_DRIVER is SDL's choice and kept whatever it is.
SDL_Renderer* createAcceleratedRenderer(SDL_Window* window, bool vsync) {
    const char* requested = SDL_getenv("SDL_RENDER_DRIVER");
    const bool chosen = requested && *requested;
    if (!chosen && !hasGraphicsDevice()) {
        Log::write("SdlWindow", "no graphics device: drawing with SDL's software renderer");
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer || chosen || keepsAnyAcceleratedRenderer || !drawsOnSoftwareRasteriser(renderer))
        return renderer;
    Log::write("SdlWindow",
               "OpenGL runs on a software rasteriser here: drawing with SDL's software renderer");
    SDL_DestroyRenderer(renderer);
    return nullptr;
}

SDL_Window* openWindow(const std::string& title, int width, int height) {
    Uint32 flags =
        (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI) & ~BrowserCanvas::getRefusedWindowFlags();
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window)
        Log::format("SdlWindow", "cannot open a window: %s", SDL_GetError());
    BrowserCanvas::fitToDevicePixels(window);
    return window;
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const Settings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::format("SdlWindow", "no display: %s", SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (isInvisibleDriverNobodyAskedFor(driver)) {
        Log::format("SdlWindow", "no display: only SDL's %s video driver answered", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    int width = std::max(1, settings.width);
    int height = std::max(1, settings.height);
    fitToScreen(width, height);
    SDL_Window* window = openWindow(settings.title, width, height);
    SDL_Renderer* sdlRenderer = window ? createAcceleratedRenderer(window, settings.vsync) : nullptr;
    if (window && !sdlRenderer) {
        // A window that had an OpenGL context keeps the GL library and its rasteriser loaded; a new
        // one lets them go.
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) {
            SDL_DestroyWindow(window);
            window = openWindow(settings.title, width, height);
        }
        // No GPU (a plain X server, a virtual machine): SDL's software renderer still draws the game.
        // It presents through the display's own framebuffer (X shared memory), not through an OpenGL
        // texture on that same CPU rasteriser; SDL_FRAMEBUFFER_ACCELERATION in the environment still
        // decides.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    }
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (!sdlRenderer) {
        Log::format("SdlWindow", "cannot draw in the window: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, sdlRenderer));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* sdlRenderer)
    : window(window), sdlRenderer(sdlRenderer), renderer(std::make_unique<SdlRenderer>(sdlRenderer)) {
    router.setFullScreenCallback([this] { switchFullScreen(); });
}

void SdlWindow::switchFullScreen() {
    bool fullScreen = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window, fullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::format("SdlWindow", "cannot switch full screen: %s", SDL_GetError());
}

SdlWindow::~SdlWindow() {
    router.setView(nullptr);
    renderer.reset();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::attachView(GLView* newView) {
    view = newView;
    router.setView(newView);
    Size output = getOutputSize();
    if (view && output.width > 0 && output.height > 0)
        view->setFrameSize(output);
}

SdlEventRouter::SurfaceSizes SdlWindow::getSurfaceSizes() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return SdlEventRouter::SurfaceSizes{Size(float(width), float(height)), getOutputSize()};
}

bool SdlWindow::pumpEvents() {
    BrowserCanvas::fitToDevicePixels(window);
    SDL_Event event;
    while (SDL_PollEvent(&event))
        router.handleEvent(event, getSurfaceSizes());
    return !router.isQuitRequested();
}

void SdlWindow::renderFrame(const DrawList& list, Color4B background) {
    renderer->clear(background);
    if (view)
        renderer->draw(list, *view);
}

void SdlWindow::present() {
    SDL_RenderPresent(sdlRenderer);
}

Size SdlWindow::getOutputSize() const {
    return renderer->getOutputSize();
}

Image SdlWindow::readPixels() const {
    Size output = getOutputSize();
    Image image;
    image.width = int(output.width);
    image.height = int(output.height);
    image.rgba.resize(size_t(image.width) * image.height * 4);
    if (SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             image.width * 4) != 0)
        Log::format("SdlWindow", "cannot read the window's pixels: %s", SDL_GetError());
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

std::string SdlWindow::saveScreenshot(const std::string& folder) const {
    return ScreenshotWriter::writeTimestamped(readPixels(), folder, std::time(nullptr));
}

bool SdlWindow::setClipboardText(const std::string& text) const {
    if (SDL_SetClipboardText(text.c_str()) == 0)
        return true;
    Log::format("SdlWindow", "cannot put text on the clipboard: %s", SDL_GetError());
    return false;
}

} // namespace engine
