#pragma once

// The upward channel of the user interface: a view reports what it cannot settle alone to the object
// that created it, which decides and calls its other children directly. Scenes and the views that
// receive reports implement it, as their second base after an engine node.
class VelmCallBack {
public:
    // `param` is valid only during the call and its kind is fixed per event name (often null). Runs on
    // the main thread; the receiver may remove the sender from the scene graph while handling it.
    virtual void eventFromView(const char* eventName, void* param) = 0;

protected:
    // Receivers are owned and destroyed through their engine node, never through this interface.
    ~VelmCallBack() = default;
};
