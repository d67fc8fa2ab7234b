/*
 * Runs scenes frame by frame on the Director singleton, with time and touches supplied by the
 * test. The constructor sets up a director with the harness's clock, a view and an empty running
 * scene. Stepping moves that clock and runs the main loop, while touches are delivered at once,
 * between frames.
 */
#include "support/Harness.h"

#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace testing_support {

Harness::Harness(Size frameSize, Size designSize) {
    Director::destroyInstance();
    Director* director = Director::getInstance();
    // The director gets a pointer to a member, so the destructor destroys the director in its
    // body, while the clock still exists.
    director->setClock(&clock);
    GLView* view = GLView::createWithFrameSize("Orvanta test", frameSize);
    view->setDesignResolutionSize(designSize.width, designSize.height, ResolutionPolicy::NO_BORDER);
    director->setOpenGLView(view);
    director->runWithScene(Scene::create());
}

Harness::~Harness() {
    Director::destroyInstance();
    // Comes after the director's teardown so that objects autoreleased during it are released too,
    // not left for the next test.
    AutoreleasePool::getInstance().clear();
}

Scene* Harness::getScene() const {
    return Director::getInstance()->getRunningScene();
}

void Harness::step(int frames) {
    Director* director = Director::getInstance();
    for (int frame = 0; frame < frames; ++frame) {
        clock.advance(director->getAnimationInterval());
        director->mainLoop();
    }
}

void Harness::stepSeconds(double seconds) {
    // The small tolerance absorbs rounding in the summed intervals, which could otherwise cost an
    // extra frame. At 1/60 s a frame, 0.5 s takes 30 frames and 0.51 s takes 31; zero runs none.
    double end = clock.getSeconds() + seconds - 1e-9;
    while (clock.getSeconds() < end)
        step();
}

void Harness::touchDown(const Vec2& point) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(0, point);
}

void Harness::touchMove(const Vec2& point) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(0, point);
}

void Harness::touchUp(const Vec2& point) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(0, point);
}

void Harness::tap(const Vec2& point) {
    // No frame runs between the two, so whatever needs one to take effect shows only after a
    // step().
    touchDown(point);
    touchUp(point);
}

void Harness::tapPixel(const Vec2& pixel) {
    GLView* view = Director::getInstance()->getOpenGLView();
    view->handleTouchBegin(pixel);
    view->handleTouchEnd(pixel);
}

std::vector<Node*> Harness::findAll(Node* root, const std::function<bool(Node*)>& matches) {
    std::vector<Node*> found;
    if (!root)
        return found;
    if (matches(root))
        found.push_back(root);
    for (Node* child : root->getChildren()) {
        // Children are searched even when their parent matched.
        std::vector<Node*> below = findAll(child, matches);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

Node* Harness::findByTag(Node* root, int tag) {
    // Walks the whole tree, then takes the first match in findAll's order.
    std::vector<Node*> found = findAll(root, [tag](Node* node) { return node->getTag() == tag; });
    return found.empty() ? nullptr : found.front();
}

Rect Harness::getWorldBoundingBox(const Node* node) {
    return node->getNodeToWorldTransform().applyToBounds(Rect(Vec2(), node->getContentSize()));
}

} // namespace testing_support
