#include "platform/NativeCallBacker.h"

#include "engine/base/Log.h"
#include "framework/VelmNativeCallBack.h"
#include "platform/HostActivity.h"

#include <string>

namespace {

constexpr const char* logTag = "NativeCallBacker";

// The one registered receiver and the number the host was given for it. The number is the receiver's
// address as a signed 64-bit integer, the form the host activity has always kept; it is only compared.
struct Registration {
    VelmNativeCallBack* receiver = nullptr;
    int64_t number = 0;
};

Registration& registration() {
    static Registration registered;
    return registered;
}

int64_t createNumber(VelmNativeCallBack* receiver) {
    // Through intptr_t so that a 32-bit address is sign-extended.
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(receiver));
}

} // namespace

void NativeCallBacker::setCallBackObj(VelmNativeCallBack* receiver) {
    registration() = {receiver, createNumber(receiver)};
    HostActivity* activity = HostActivity::getJavaActivity();
    if (!activity || !activity->setCallBackObj(registration().number))
        engine::Log::write(logTag, "setCallBackObj_fail");
}

void NativeCallBacker::removeCallBackObj(VelmNativeCallBack* receiver) {
    if (receiver && registration().receiver == receiver)
        registration() = Registration();
}

int64_t NativeCallBacker::getCallBackObjNumber() {
    return registration().number;
}

void NativeCallBacker::onSingletonCallBack(int64_t callbackObject, const char* name, const char* data,
                                           int value) {
    engine::Log::write(logTag, "onSingletonCallBack_step1");
    // Copies, so that the texts outlive whatever the receiver does with the host's buffers.
    std::string nameText = name ? name : "";
    std::string dataText = data ? data : "";
    engine::Log::write(logTag, "onSingletonCallBack_step2");

    VelmNativeCallBack* receiver = registration().receiver;
    if (!receiver || callbackObject != registration().number) {
        engine::Log::format(logTag,
                            "onSingletonCallBack dropped %s: callback object %lld is not the receiver",
                            nameText.c_str(), static_cast<long long>(callbackObject));
        return;
    }
    receiver->eventFromNative(nameText.c_str(), dataText.c_str(), value);
    engine::Log::write(logTag, "onSingletonCallBack");
}
