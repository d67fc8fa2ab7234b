#pragma once

#include "engine/runtime/Application.h"

namespace testing_support {

// The one application object a test needs when the code under test asks it for something (opening a
// web address): no life cycle of its own. At most one application may exist at a time.
class TestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

} // namespace testing_support
