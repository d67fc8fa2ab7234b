#pragma once

#include "engine/runtime/Application.h"

// The game's one application object: the platform creates it when the native library starts and calls
// it for the surface attributes, at launch, and on going to the background and coming back. The launch
// sets up the view and content scale, writes the first-run defaults once and runs the root scene.
// Main thread only.
class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

    // Red, green, blue and alpha 8 bits, depth 24, stencil 8.
    void initGLContextAttrs() override;
    // Always true.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, then tells the root scene when it is the running scene's top child.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, then tells the root scene under the same test.
    void applicationWillEnterForeground() override;

private:
    void writeFirstRunDefaults();
};
