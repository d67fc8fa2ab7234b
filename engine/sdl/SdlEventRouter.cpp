#include "engine/sdl/SdlEventRouter.h"

#include <SDL.h>

namespace engine {

void SdlEventRouter::setView(GLView* newView) {
    view = newView;
    touching = false;
}

Vec2 SdlEventRouter::toFramePixel(int x, int y, const SurfaceSizes& sizes) const {
    const Size& frame = view->getFrameSize();
    float scaleX = sizes.window.width > 0 ? frame.width / sizes.window.width : 1;
    float scaleY = sizes.window.height > 0 ? frame.height / sizes.window.height : 1;
    return Vec2(float(x) * scaleX, float(y) * scaleY);
}

void SdlEventRouter::enterBackground() {
    if (inBackground)
        return;
    inBackground = true;
    // A drag cut off by losing the window must not stay half-finished in the dispatcher.
    if (touching && view)
        view->handleTouchCancel(lastTouchPixel);
    touching = false;
    if (onBackground)
        onBackground();
}

void SdlEventRouter::enterForeground() {
    if (!inBackground)
        return;
    inBackground = false;
    if (onForeground)
        onForeground();
}

void SdlEventRouter::handleEvent(const SDL_Event& event, const SurfaceSizes& sizes) {
    switch (event.type) {
    case SDL_QUIT:
        quitRequested = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (view && sizes.output.width > 0 && sizes.output.height > 0)
                view->setFrameSize(sizes.output);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            enterForeground();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F12 && !event.key.repeat && onScreenshot)
            onScreenshot();
        else if (event.key.keysym.sym == SDLK_r && !event.key.repeat && onReload)
            onReload();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (view && event.button.button == SDL_BUTTON_LEFT && !touching) {
            touching = true;
            lastTouchPixel = toFramePixel(event.button.x, event.button.y, sizes);
            view->handleTouchBegin(lastTouchPixel);
        }
        break;
    case SDL_MOUSEMOTION:
        if (view && touching) {
            lastTouchPixel = toFramePixel(event.motion.x, event.motion.y, sizes);
            view->handleTouchMove(lastTouchPixel);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (view && event.button.button == SDL_BUTTON_LEFT && touching) {
            touching = false;
            lastTouchPixel = toFramePixel(event.button.x, event.button.y, sizes);
            view->handleTouchEnd(lastTouchPixel);
        }
        break;
    default:
        break;
    }
}

} // namespace engine
