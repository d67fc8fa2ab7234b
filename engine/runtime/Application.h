#pragma once

#include <functional>
#include <string>

namespace engine {

// The life cycle the platform drives: surface attributes, launch, background, foreground.
// The game derives its one application object from it; the runtime calls the hooks.
class Application {
public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    static Application* getInstance();

    virtual ~Application();
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Opens a web address in the browser; only http and https addresses are opened. Static, since it
    // needs no application object: views call it from tests and tools that run without one.
    static bool openURL(const std::string& url);
    // Replaces how addresses are opened (the desktop runtime's browser launcher, or a test's recorder).
    static void setUrlOpener(UrlOpener opener);

protected:
    Application();
};

} // namespace engine
