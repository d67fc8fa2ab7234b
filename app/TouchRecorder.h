#pragma once

#include "app/TouchScript.h"
#include "engine/runtime/GLView.h"

#include <cstdio>
#include <memory>
#include <string>

// Writes every touch and key press a view receives to a touch-script file, so that a player can send the file
// that reproduces what they saw. Each line is written out at once: a run that crashes keeps its touches.
class TouchRecorder {
public:
    // A recorder writing to the file (replaced if it exists); null with *error set when it cannot.
    static std::unique_ptr<TouchRecorder> create(const std::string& path, std::string* error);
    ~TouchRecorder();
    TouchRecorder(const TouchRecorder&) = delete;
    TouchRecorder& operator=(const TouchRecorder&) = delete;

    // Records the view's touches from now on as happening in the current frame; stop() or the
    // recorder's end detaches it.
    void attach(engine::GLView* view);
    void stop();
    // The frame (from 1) the touches that come in belong to.
    void setFrame(int frame) { currentFrame = frame; }

private:
    explicit TouchRecorder(std::FILE* file) : file(file) {}
    void record(engine::GLView::TouchPhase phase, const engine::Vec2& point);
    void recordKey(const engine::KeyEvent& key);
    void writeLine(const TouchScript::Touch& touch);

    std::FILE* file;
    engine::GLView* view = nullptr;
    int currentFrame = 1;
};
