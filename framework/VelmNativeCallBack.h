#pragma once

// The channel through which the host activity's answers (store purchases, rewarded movies) reach the
// game: the bridge hands each native callback to the one registered receiver, the root scene.
class VelmNativeCallBack {
public:
    // `name` is the category and the result joined by "_" ("InAppPurchase_GetInfoSuccess"); `data`
    // and `value` are passed along as the host sent them. Both texts are valid only during the call.
    // Runs on the main thread.
    virtual void eventFromNative(const char* name, const char* data, int value) = 0;

protected:
    // Receivers are owned and destroyed through their engine node, never through this interface.
    ~VelmNativeCallBack() = default;
};
