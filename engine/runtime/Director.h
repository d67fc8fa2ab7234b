#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"

#include <functional>
#include <memory>

namespace engine {

class ActionManager;
class Clock;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;

// Runs the frame loop and owns the engine's services: the view, the scheduler, the action manager,
// the touch dispatcher and the clock. One per process, created on first use.
class Director {
public:
    static Director* getInstance();
    // The director if it exists, without creating one (for destructors running at shutdown).
    static Director* peekInstance();
    // Drops the director and everything it runs; the next getInstance starts afresh.
    static void destroyInstance();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view.get(); }
    // The design resolution once a view is set, else the frame (a headless default of 320 × 480).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float factor) { contentScaleFactor = factor; }
    float getContentScaleFactor() const { return contentScaleFactor; }
    // Pixels per point for pictures and glyphs: the director's factor, or 1 without a director (plain
    // unit tests) or with a factor that is not positive. Never creates a director.
    static float getCurrentContentScale();
    void setAnimationInterval(double seconds) { animationInterval = seconds; }
    double getAnimationInterval() const { return animationInterval; }
    void setDisplayStats(bool display) { displayStats = display; }
    bool isDisplayStats() const { return displayStats; }

    void runWithScene(Scene* scene);
    // The old scene leaves at once and is released at the end of the frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene.get(); }

    // The frame loop: stopping it freezes timers and actions until it starts again.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating; }
    // One frame: timers, actions, then the scene visit into the draw list, then the frame renderer,
    // then the autorelease pool drains. Does nothing while the loop is stopped.
    void mainLoop();
    uint64_t getTotalFrames() const { return totalFrames; }
    const DrawList& getDrawList() const { return drawList; }
    // Called with each frame's draw list before the objects released in that frame go away.
    void setFrameRenderer(std::function<void(const DrawList&)> renderer);

    Scheduler* getScheduler() const { return scheduler.get(); }
    ActionManager* getActionManager() const { return actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher.get(); }
    // The clock is not owned; null restores the system clock.
    void setClock(Clock* clock);
    Clock& getClock() const { return *clock; }

private:
    Director();
    ~Director();

    RefPtr<GLView> view;
    RefPtr<Scene> runningScene;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<ActionManager> actionManager;
    std::unique_ptr<EventDispatcher> eventDispatcher;
    std::unique_ptr<Clock> systemClock;
    Clock* clock;
    std::function<void(const DrawList&)> frameRenderer;
    DrawList drawList;

    float contentScaleFactor = 1;
    double animationInterval = 1.0 / 60;
    bool displayStats = false;
    bool animating = false;
    double lastFrameSeconds = 0;
    uint64_t totalFrames = 0;
};

} // namespace engine
