/*
 * Drives the program one frame at a time and switches between scenes. mainLoop turns the clock's
 * progress since the last frame into a step for timers and actions, then has the running scene
 * fill the draw list. Starting the loop or changing the clock resets lastFrameSeconds, so neither
 * a pause nor a new time base arrives as one huge step. Without a view, the size queries answer
 * with a fixed headless size.
 */
#include "engine/runtime/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

namespace {

Director* instance = nullptr;
constexpr Size headlessWinSize{320, 480};

} // namespace

Director::Director()
    : scheduler(std::make_unique<Scheduler>()), actionManager(std::make_unique<ActionManager>()),
      eventDispatcher(std::make_unique<EventDispatcher>()), systemClock(std::make_unique<SystemClock>()),
      clock(systemClock.get()) {}

Director::~Director() {
    if (runningScene) {
        runningScene->onExit();
        runningScene->cleanup();
    }
    runningScene.reset();
    // Actions hold their targets; drop them while the scheduler and dispatcher the nodes
    // unregister from still exist, then stop answering peekInstance.
    actionManager.reset();
    AutoreleasePool::getInstance().clear();
    instance = nullptr;
}

Director* Director::getInstance() {
    if (!instance)
        instance = new Director();
    return instance;
}

Director* Director::peekInstance() {
    return instance;
}

void Director::destroyInstance() {
    // The destructor clears instance itself, so a second call deletes null, which does nothing.
    delete instance;
}

float Director::getCurrentContentScale() {
    float factor = instance ? instance->contentScaleFactor : 1;
    return factor > 0 ? factor : 1;
}

void Director::setOpenGLView(GLView* newView) {
    view = newView;
}

Size Director::getWinSize() const {
    return view ? view->getDesignResolutionSize() : headlessWinSize;
}

Size Director::getVisibleSize() const {
    return view ? view->getVisibleSize() : headlessWinSize;
}

Vec2 Director::getVisibleOrigin() const {
    return view ? view->getVisibleOrigin() : Vec2();
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == runningScene.get())
        return;
    // Holds the old scene through onExit and cleanup, since the assignment below gives up the
    // director's own reference.
    RefPtr<Scene> leaving = runningScene;
    runningScene = scene;
    if (leaving) {
        leaving->onExit();
        leaving->cleanup();
        // autorelease gives up one reference later, so one is added for it to take. The old scene
        // thus outlives this call, even when its own callback asked for the switch.
        leaving->retain();
        leaving->autorelease();
    }
    scene->onEnter();
}

void Director::startAnimation() {
    animating = true;
    lastFrameSeconds = clock->getSeconds();
}

void Director::stopAnimation() {
    animating = false;
}

void Director::mainLoop() {
    if (!animating)
        return;
    double now = clock->getSeconds();
    // A clock that went backwards gives a step of 0, not a negative one: last 5.0 and now 4.0
    // yield 0.
    float dt = float(std::max(0.0, now - lastFrameSeconds));
    lastFrameSeconds = now;

    scheduler->update(dt);
    actionManager->update(dt);

    drawList.clear();
    if (runningScene)
        runningScene->visit(drawList, AffineTransform(), 255, Color3B{});
    if (frameRenderer)
        frameRenderer(drawList);
    ++totalFrames;
    AutoreleasePool::getInstance().clear();
}

void Director::setFrameRenderer(std::function<void(const DrawList&)> renderer) {
    frameRenderer = std::move(renderer);
}

void Director::setClock(Clock* newClock) {
    clock = newClock ? newClock : systemClock.get();
    lastFrameSeconds = clock->getSeconds();
}

} // namespace engine
