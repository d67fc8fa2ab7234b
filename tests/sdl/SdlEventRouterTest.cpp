/*
 * Feeds hand-made SDL events to the router and checks what comes out: touches in world points,
 * keys and wheel turns for the scene, and calls to the callbacks. No SDL window is needed, because
 * each call carries the window and output sizes along with the event. The base fixture records
 * touches as text through a listener on the Director's dispatcher, and the derived fixture adds a
 * scene listener for keys and the wheel. Pointer positions go from window units to output pixels
 * and then through the view to world points.
 */
#include "engine/sdl/SdlEventRouter.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerInput.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testing_support::Harness;

namespace {

// The event is zeroed first, so the fields not set here have known values.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The button state in the event stays zero even during a drag, so the drag tests pass only if the
// router remembers the press itself.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// The event's own size fields stay zero; a size that reaches the view in the resize test must come
// from the sizes passed beside the event.
SDL_Event windowEvent(Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    return event;
}

// Only the key code and the repeat flag are set. The scan code and modifiers stay zero, so these
// tests select keys by key code alone.
SDL_Event keyDown(SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// A 540 × 960 frame (scale 2, visible area 25 points in) behind a router, with a claiming listener
// that writes down every touch event it gets.
class SdlEventRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The harness is a member, so it is already built when SetUp runs and the Director can be
        // asked for its view.
        router.setView(Director::getInstance()->getOpenGLView());
        auto* listener = EventListenerTouchOneByOne::create();
        // Each listener callback below copies this lambda, because it is local to SetUp. The
        // copies still hold the fixture's pointer and write to its list. Coordinates are cut to
        // whole numbers, so the test points are chosen to land on whole world points.
        auto note = [this](const char* what, Touch* touch) {
            Vec2 at = touch->getLocation();
            touches.push_back(std::string(what) + " " + std::to_string(int(at.x)) + "," +
                              std::to_string(int(at.y)));
        };
        listener->onTouchBegan = [note](Touch* touch) {
            note("began", touch);
            // Returning true claims the touch; without the claim the moved, ended and cancelled
            // callbacks would not follow.
            return true;
        };
        listener->onTouchMoved = [note](Touch* touch) { note("moved", touch); };
        listener->onTouchEnded = [note](Touch* touch) { note("ended", touch); };
        listener->onTouchCancelled = [note](Touch* touch) { note("cancelled", touch); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    // Declared before the router, so it is built first and destroyed last.
    Harness harness{{540, 960}};
    SdlEventRouter router;
    std::vector<std::string> touches;
    // A window the same size as its output.
    const SdlEventRouter::SurfaceSizes plain{{540, 960}, {540, 960}};
    // A HiDPI window: half as many window units as pixels.
    const SdlEventRouter::SurfaceSizes hiDpi{{270, 480}, {540, 960}};
};

TEST_F(SdlEventRouterTest, TheLeftButtonDragsOneTouchThroughTheViewsMapping) {
    // The press at pixel (270, 480) gives x = 270 / 2 + 25 = 160 and y = (960 - 480) / 2 = 240.
    // The move to (280, 500) gives 140 + 25 = 165 and 460 / 2 = 230. The HiDPI case starts from
    // (135, 240) and (140, 250), which double to the same pixels.
    struct Case {
        const char* name;
        SdlEventRouter::SurfaceSizes sizes;
        int downX, downY, moveX, moveY;
    };
    // Both press at the frame's centre, world (160, 240), and move 10 frame pixels right and 20 down:
    // 5 points right and 10 down at scale 2.
    const Case cases[] = {
        {"window as large as its output", {{540, 960}, {540, 960}}, 270, 480, 280, 500},
        {"HiDPI window", {{270, 480}, {540, 960}}, 135, 240, 140, 250},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Both cases share one router and one list. The list is emptied here, and the left release
        // at the end of a case leaves no drag for the next.
        touches.clear();
        // The order matters: motion before any press, then a right press, must both stay silent.
        // The left press begins the touch, and a second left press elsewhere must neither begin
        // another nor move the first. The right release must not end the drag, and the motion
        // after the left release must add nothing.
        router.handleEvent(mouseMotion(test.moveX, test.moveY), test.sizes);
        router.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, test.downX, test.downY, SDL_BUTTON_RIGHT),
                           test.sizes);
        router.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, test.downX, test.downY), test.sizes);
        router.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, test.moveX, test.moveY), test.sizes);
        router.handleEvent(mouseMotion(test.moveX, test.moveY), test.sizes);
        router.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, test.moveX, test.moveY, SDL_BUTTON_RIGHT),
                           test.sizes);
        router.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, test.moveX, test.moveY), test.sizes);
        router.handleEvent(mouseMotion(test.downX, test.downY), test.sizes);
        // Motion without the button, the right button and a second press are not touches.
        EXPECT_EQ(touches, (std::vector<std::string>{"began 160,240", "moved 165,230", "ended 165,230"}));
    }
}

TEST_F(SdlEventRouterTest, AResizeGivesTheViewTheRenderersOutputSize) {
    // The window keeps 540 × 960 units while the output grows to 1080 × 1920, so a router that
    // passed on the window size would fail the next check. The click at (270, 480) then becomes
    // pixel (540, 960); at scale 4 that is x = 135 + 25 = 160 and y = 960 / 4 = 240.
    router.handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), {{540, 960}, {1080, 1920}});
    GLView* view = Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view->getFrameSize(), Size(1080, 1920));
    // Clicks now map through the new frame: the window's centre is still world (160, 240).
    router.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480), {{540, 960}, {1080, 1920}});
    EXPECT_EQ(touches, (std::vector<std::string>{"began 160,240"}));
}

// The router has to keep two states here: whether it is in the background, so that paired window
// events count once, and whether a touch is held, so that going to the background can cancel it.
TEST_F(SdlEventRouterTest, LosingTheWindowGoesToBackgroundOnceAndCancelsADrag) {
    int background = 0, foreground = 0;
    router.setBackgroundCallback([&] { ++background; });
    router.setForegroundCallback([&] { ++foreground; });
    router.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480), plain);

    // Minimising sends both events; so does restoring.
    router.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), plain);
    router.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED), plain);
    EXPECT_EQ(background, 1);
    EXPECT_TRUE(router.isInBackground());
    EXPECT_EQ(touches, (std::vector<std::string>{"began 160,240", "cancelled 160,240"}));
    // The real release arrives after the cancel. The touch is already over, so no "ended" may
    // follow and the list stays at two entries.
    router.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 270, 480), plain);
    EXPECT_EQ(touches.size(), 2u);

    router.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED), plain);
    router.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), plain);
    EXPECT_EQ(foreground, 1);
    EXPECT_FALSE(router.isInBackground());
    // A second round trip calls each again.
    router.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), plain);
    router.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), plain);
    EXPECT_EQ(background, 2);
    EXPECT_EQ(foreground, 2);
}

TEST_F(SdlEventRouterTest, F12AsksForOneScreenshotPerPressAndClosingAsksToQuit) {
    int screenshots = 0;
    router.setScreenshotCallback([&] { ++screenshots; });
    router.handleEvent(keyDown(SDLK_F12), plain);
    // A held key sends repeats; this one must not ask for a second picture. F11 follows to show
    // that a neighbouring key does not count.
    router.handleEvent(keyDown(SDLK_F12, true), plain);
    router.handleEvent(keyDown(SDLK_F11), plain);
    EXPECT_EQ(screenshots, 1);
    EXPECT_FALSE(router.isQuitRequested());

    const Uint32 quitEvents[] = {SDL_QUIT, SDL_WINDOWEVENT};
    for (Uint32 type : quitEvents) {
        // Each quit event gets its own router, because a request left over from the first would
        // hide a second event that does nothing. This router has no view, so closing must work
        // without one.
        SdlEventRouter fresh;
        SDL_Event event = type == SDL_WINDOWEVENT ? windowEvent(SDL_WINDOWEVENT_CLOSE) : SDL_Event{};
        // Needed for SDL_QUIT, whose event starts out zeroed; for the window event it writes the
        // same type again.
        event.type = type;
        fresh.handleEvent(event, plain);
        EXPECT_TRUE(fresh.isQuitRequested()) << "event type " << type;
    }
}

// The scene has no input listener in this fixture, so the reload comes from the router's callback
// alone. The key table further down shows that R also reaches the scene.
TEST_F(SdlEventRouterTest, RAsksForOneReloadPerPressAndNoScreenshot) {
    int reloads = 0;
    int screenshots = 0;
    router.setReloadCallback([&] { ++reloads; });
    router.setScreenshotCallback([&] { ++screenshots; });
    router.handleEvent(keyDown(SDLK_r), plain);
    router.handleEvent(keyDown(SDLK_r, true), plain);
    router.handleEvent(keyDown(SDLK_t), plain);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(screenshots, 0);
}

// The keys and the wheel as the scene hears them: "key NAME" and "wheel LINES at X,Y" (world points).
class SdlKeyRouterTest : public SdlEventRouterTest {
protected:
    void SetUp() override {
        // The base set-up must still run: it gives the router the view through which wheel
        // positions are mapped.
        SdlEventRouterTest::SetUp();
        auto* listener = EventListenerInput::create();
        listener->onKeyPressed = [this](const KeyEvent& event) {
            heard.push_back("key " + event.getName());
            return true;
        };
        listener->onWheel = [this](const Vec2& at, float lines) {
            heard.push_back("wheel " + std::to_string(int(lines)) + " at " + std::to_string(int(at.x)) + "," +
                            std::to_string(int(at.y)));
            return true;
        };
        harness.getScene()->setInputListener(listener);
    }

    std::vector<std::string> heard;
};

// A flipped direction is how SDL marks a wheel whose amounts are reversed, so the receiver has to
// negate them to get the usual sense.
SDL_Event wheel(int lines, int x, int y, bool flipped = false) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = lines;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return event;
}

TEST_F(SdlKeyRouterTest, TheGamesKeysReachTheSceneOncePerPress) {
    // Return and the keypad's Enter share one name. F12 stays out of the scene although the router
    // acts on it, while R is heard there too. This fixture sets no reload or screenshot callback,
    // so the router must cope with those keys without one.
    const struct {
        SDL_Keycode key;
        const char* heard; // null: the scene hears nothing
    } cases[] = {
        {SDLK_SPACE, "key space"},   {SDLK_RETURN, "key enter"}, {SDLK_KP_ENTER, "key enter"},
        {SDLK_ESCAPE, "key escape"}, {SDLK_LEFT, "key left"},    {SDLK_RIGHT, "key right"},
        {SDLK_UP, "key up"},         {SDLK_DOWN, "key down"},    {SDLK_a, "key a"},
        {SDLK_r, "key r"},           {SDLK_z, "key z"},          {SDLK_TAB, nullptr},
        {SDLK_1, nullptr},           {SDLK_F1, nullptr},         {SDLK_F12, nullptr},
    };
    for (const auto& c : cases) {
        heard.clear();
        router.handleEvent(keyDown(c.key), plain);
        // The repeat must add nothing, so a mapped key leaves exactly one entry and an unmapped
        // key an empty list.
        router.handleEvent(keyDown(c.key, true), plain);
        std::vector<std::string> expected;
        if (c.heard)
            expected.push_back(c.heard);
        EXPECT_EQ(heard, expected) << SDL_GetKeyName(c.key);
    }
}

TEST_F(SdlKeyRouterTest, F11SwitchesFullScreenAndIsNoKeyOfTheGame) {
    int switches = 0;
    router.setFullScreenCallback([&] { ++switches; });
    router.handleEvent(keyDown(SDLK_F11), plain);
    router.handleEvent(keyDown(SDLK_F11, true), plain);
    EXPECT_EQ(switches, 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SdlKeyRouterTest, TheWheelScrollsAtThePointerThroughTheViewsMapping) {
    // The frame's centre is world (160, 240) in either window; 10 frame pixels are 5 points.
    router.handleEvent(wheel(1, 270, 480), plain);
    // In window units (140, 250) is pixel (280, 500), hence world (165, 230). The flipped turn
    // after it changes 1 to -1, and a turn of zero lines is not passed on at all, so four events
    // leave three entries.
    router.handleEvent(wheel(-2, 140, 250), hiDpi);
    router.handleEvent(wheel(1, 270, 480, true), plain);
    router.handleEvent(wheel(0, 270, 480), plain);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"wheel 1 at 160,240", "wheel -2 at 165,230", "wheel -1 at 160,240"}));
}

} // namespace
