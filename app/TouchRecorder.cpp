/*
 * Turns the touches and keys a view reports into lines of a touch script. attach() puts two
 * observers on the view; their callbacks stamp each event with currentFrame and pass it to
 * writeLine(), until stop() takes the observers off. Nothing here counts frames, so the caller has
 * to keep setFrame() up to date.
 */
#include "app/TouchRecorder.h"

#include <cerrno>
#include <cstring>

// The recorder returned owns the open file. error must not be null, since a failure writes to it
// directly.
std::unique_ptr<TouchRecorder> TouchRecorder::create(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        *error = "cannot write touches to " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::fputs("# orvanta touches: FRAME down|move|up|tap X Y, in design units from the visible area's "
               "bottom left; FRAME key NAME\n",
               file);
    // Puts the heading on disk at once, even if no touch ever follows.
    std::fflush(file);
    return std::unique_ptr<TouchRecorder>(new TouchRecorder(file));
}

// The observers capture this, so they come off before the file closes. A view still attached must
// therefore outlive the recorder.
TouchRecorder::~TouchRecorder() {
    stop();
    std::fclose(file);
}

void TouchRecorder::attach(engine::GLView* newView) {
    // Frees the earlier view, which would otherwise go on reporting here.
    stop();
    view = newView;
    view->setTouchObserver(
        [this](engine::GLView::TouchPhase phase, const engine::Vec2& point) { record(phase, point); });
    view->setKeyObserver([this](const engine::KeyEvent& key) { recordKey(key); });
}

void TouchRecorder::stop() {
    if (view) {
        view->setTouchObserver({});
        view->setKeyObserver({});
    }
    view = nullptr;
}

void TouchRecorder::record(engine::GLView::TouchPhase phase, const engine::Vec2& point) {
    TouchScript::Touch touch;
    touch.frame = currentFrame;
    touch.position = TouchScript::toDesignPosition(*view, point);
    if (phase == engine::GLView::TouchPhase::BEGAN)
        touch.action = TouchScript::Action::DOWN;
    else if (phase == engine::GLView::TouchPhase::MOVED)
        touch.action = TouchScript::Action::MOVE;
    else
        // A cancelled touch (the window lost focus) ends where it was, as far as a replay can tell.
        touch.action = TouchScript::Action::UP;
    writeLine(touch);
}

void TouchRecorder::recordKey(const engine::KeyEvent& key) {
    TouchScript::Touch touch;
    touch.frame = currentFrame;
    touch.action = TouchScript::Action::KEY;
    touch.key = key;
    writeLine(touch);
}

void TouchRecorder::writeLine(const TouchScript::Touch& touch) {
    std::fprintf(file, "%s\n", TouchScript::formatLine(touch).c_str());
    std::fflush(file);
}
