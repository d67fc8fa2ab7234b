#pragma once

#include "core/GameApplication.h"
#include "framework/RootScene.h"

// The game put together from its floors, for whatever starts it: the desktop program, the phone's JNI
// library and the tests that build a root scene or launch the application. The root scene gets the main
// and event scenes, the tutorial flow, the installed advertisement module and the host activity's
// bridge; the application gets live advertisements, the root scene as its first scene and the root's
// background and foreground calls. Main thread only.
class GameComposition {
public:
    static RootScene::Hooks createRootHooks();
    static GameApplication::Hooks createApplicationHooks();
};
