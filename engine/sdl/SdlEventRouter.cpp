/*
 * Dispatches each SDL event to a view call, a callback or the quit flag. Mouse positions pass
 * through toFramePixel before the view sees them. The touching flag carries a drag from press to
 * release, and lastTouchPixel keeps its latest position for the cancel in enterBackground, which
 * has no mouse event to read one from. The inBackground flag is a latch, so repeated reports of
 * one change run the callback once.
 */
#include "engine/sdl/SdlEventRouter.h"

#include <SDL.h>
#include <optional>

namespace engine {

namespace {

// The game's keys; a held key's repeats are not presses.
std::optional<KeyEvent> toKeyEvent(SDL_Keycode code) {
    using Key = KeyEvent::Key;
    switch (code) {
    case SDLK_SPACE:
        return KeyEvent{Key::SPACE};
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyEvent{Key::ENTER};
    case SDLK_ESCAPE:
        return KeyEvent{Key::ESCAPE};
    case SDLK_LEFT:
        return KeyEvent{Key::LEFT};
    case SDLK_RIGHT:
        return KeyEvent{Key::RIGHT};
    case SDLK_UP:
        return KeyEvent{Key::UP};
    case SDLK_DOWN:
        return KeyEvent{Key::DOWN};
    default:
        // SDL's letter codes are the lowercase ASCII values 97 to 122, so the cast yields the
        // letter itself: SDLK_r becomes 'r'.
        if (code >= SDLK_a && code <= SDLK_z)
            return KeyEvent::makeLetter(char(code));
        return std::nullopt;
    }
}

} // namespace

void SdlEventRouter::setView(GLView* newView) {
    view = newView;
    // The new view saw no press, so moves and the release of a drag in progress are dropped until
    // the next press.
    touching = false;
}

// Reads view unchecked, so callers test it first. With a window 800 wide and a frame 1600 wide, x
// = 100 lands on 200; a window side of 0 leaves that axis unscaled instead of dividing by zero.
Vec2 SdlEventRouter::toFramePixel(int x, int y, const SurfaceSizes& sizes) const {
    const Size& frame = view->getFrameSize();
    float scaleX = sizes.window.width > 0 ? frame.width / sizes.window.width : 1;
    float scaleY = sizes.window.height > 0 ? frame.height / sizes.window.height : 1;
    return Vec2(float(x) * scaleX, float(y) * scaleY);
}

void SdlEventRouter::enterBackground() {
    if (inBackground)
        return;
    // Set before the callback runs, so a focus loss that follows a minimise, or a nested call,
    // returns early.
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

void SdlEventRouter::handleKeyDown(const SDL_Event& event) {
    SDL_Keycode code = event.key.keysym.sym;
    if (code == SDLK_F12 && onScreenshot) {
        onScreenshot();
        return;
    }
    if (code == SDLK_F11 && onFullScreen) {
        onFullScreen();
        return;
    }
    // No return here, unlike F11 and F12: the view still receives the letter.
    if (code == SDLK_r && onReload)
        onReload();
    if (std::optional<KeyEvent> key = toKeyEvent(code); key && view)
        view->handleKeyPressed(*key);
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
            // An output with an empty side is ignored, and the view keeps its last frame size.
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
        if (!event.key.repeat)
            handleKeyDown(event);
        break;
    case SDL_MOUSEWHEEL:
        if (view && event.wheel.y != 0) {
            // A flipped wheel reports the opposite sign, so a y of -1 reaches the view as 1.
            int lines = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            view->handleWheel(toFramePixel(event.wheel.mouseX, event.wheel.mouseY, sizes), float(lines));
        }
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
        if (view && event.button.button == SDL_BUTTON_RIGHT && !touching)
            view->handleSecondaryClick(toFramePixel(event.button.x, event.button.y, sizes));
        if (view && event.button.button == SDL_BUTTON_LEFT && touching) {
            // Cleared before the call, so going to the background from inside handleTouchEnd does
            // not also cancel the finished touch.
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
