#pragma once

#include "engine/runtime/Application.h"

#include <functional>
#include <utility>

namespace engine {
class Scene;
}

// The game's one application object: the platform creates it when the native library starts and calls
// it for the surface attributes, at launch, and on going to the background and coming back. The launch
// sets up the view and content scale, writes the first-run defaults once and runs the first scene (the
// root scene, which the program hands in with the other hooks). Main thread only.
class GameApplication : public engine::Application {
public:
    // What the launch and the life-cycle calls need of the floors above; an empty hook is skipped.
    struct Hooks {
        // Switches the advertisement module to live advertisements, before the launch makes any scene.
        std::function<void()> startAdvertisements;
        // The scene the launch runs; without it the launch runs an empty scene.
        std::function<engine::Scene*()> createFirstScene;
        // Tell the first scene, after the frame loop has stopped or restarted.
        std::function<void()> onEnterBackground;
        std::function<void()> onEnterForeground;
    };

    explicit GameApplication(Hooks hooks = {}) : hooks(std::move(hooks)) {}
    ~GameApplication() override = default;

    // Red, green, blue and alpha 8 bits, depth 24, stencil 8.
    void initGLContextAttrs() override;
    // Always true.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, then calls the background hook.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, then calls the foreground hook.
    void applicationWillEnterForeground() override;

private:
    void writeFirstRunDefaults();

    Hooks hooks;
};
