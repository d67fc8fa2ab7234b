#pragma once

#include "engine/base/Geometry.h"
#include "engine/runtime/Clock.h"

#include <functional>
#include <vector>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace testing_support {

// A headless director for scene tests: a chosen frame size with the 320 × 480 no-border design,
// a manual clock, frames stepped by hand, touches injected at a point, and queries on the tree.
// One harness at a time; it tears the director down when it goes.
class Harness {
public:
    explicit Harness(engine::Size frameSize = {1080, 1920}, engine::Size designSize = {320, 480});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::ManualClock& getClock() { return clock; }
    // A scene that is already running.
    engine::Scene* getScene() const;

    // Advances the clock by one animation interval and runs one frame, `frames` times.
    void step(int frames = 1);
    // Steps whole frames until at least `seconds` have passed.
    void stepSeconds(double seconds);

    // Touches at a point in design units (world points).
    void touchDown(const engine::Vec2& point);
    void touchMove(const engine::Vec2& point);
    void touchUp(const engine::Vec2& point);
    void tap(const engine::Vec2& point);
    // The same in frame pixels, origin top-left, through the view's mapping.
    void tapPixel(const engine::Vec2& pixel);

    // Every node under root that matches: root first, then each child subtree in drawing order.
    static std::vector<engine::Node*> findAll(engine::Node* root,
                                              const std::function<bool(engine::Node*)>& matches);
    static engine::Node* findByTag(engine::Node* root, int tag);
    // The rectangle a node covers on screen, in world points.
    static engine::Rect getWorldBoundingBox(const engine::Node* node);

private:
    engine::ManualClock clock;
};

} // namespace testing_support
