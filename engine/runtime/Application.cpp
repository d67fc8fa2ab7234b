/*
 * Keeps a process-wide pointer to the live application object and opens web addresses through a
 * replaceable function. openURL tests the scheme first, then calls the current opener, and logs
 * either failure before returning false. The default opener is chosen at compile time: a new
 * browser tab under Emscripten, the xdg-open command elsewhere.
 */
#include "engine/runtime/Application.h"

#include "engine/base/Log.h"

#include <cassert>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace engine {

namespace {

Application* instance = nullptr;

#ifdef __EMSCRIPTEN__
// A page opens the address in a new tab; false when the browser blocked it.
EM_JS(int, openInNewTab, (const char* url), { return window.open(UTF8ToString(url), "_blank") ? 1 : 0; });

bool openWithPlatformOpener(const std::string& url) {
    return openInNewTab(url.c_str()) != 0;
}
#else
// Hands the address to the desktop's opener as one argument: no shell ever sees it.
bool openWithPlatformOpener(const std::string& url) {
    const char* arguments[] = {"xdg-open", url.c_str(), nullptr};
    pid_t child = 0;
    int failed = posix_spawnp(&child, "xdg-open", nullptr, nullptr, const_cast<char**>(arguments), environ);
    if (failed)
        return false;
    int status = 0;
    // Blocks the caller until the opener exits, and reaps it so that no zombie process stays
    // behind.
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

Application::UrlOpener urlOpener = openWithPlatformOpener;

bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

} // namespace

Application::Application() {
    assert(!instance);
    instance = this;
}

Application::~Application() {
    instance = nullptr;
}

Application* Application::getInstance() {
    return instance;
}

bool Application::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        Log::write("Application", "refused to open a non-web address");
        return false;
    }
    if (!urlOpener(url)) {
        Log::write("Application", "could not open " + url);
        return false;
    }
    return true;
}

void Application::setUrlOpener(UrlOpener opener) {
    // An empty function brings back the platform opener, so openURL can call urlOpener without
    // checking it.
    urlOpener = opener ? std::move(opener) : UrlOpener(openWithPlatformOpener);
}

} // namespace engine
