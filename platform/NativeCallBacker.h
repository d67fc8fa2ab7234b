#pragma once

#include <cstdint>

class VelmNativeCallBack;

// Both ends of the native-callback wire: the root scene registers itself here as the receiver of the
// host activity's answers, and every host (the desktop one, the phone's JNI glue) delivers its answers
// through onSingletonCallBack. Main thread only.
//
// The host gets a number for the receiver and passes it back with each answer. That number is only
// compared with the one handed out: an answer is delivered to the registered receiver when the numbers
// match and dropped with one log line otherwise. Nothing is ever called through a number a host sends.
class NativeCallBacker {
public:
    // Registers `receiver` (not owned; null unregisters) and hands its number to the host activity with
    // "setCallBackObj". Logs "setCallBackObj_fail" when there is no host to tell; the receiver is
    // registered anyway, so a host installed later can be told with another call.
    static void setCallBackObj(VelmNativeCallBack* receiver);
    // Forgets `receiver` if it is the registered one; a receiver calls this before it goes away.
    static void removeCallBackObj(VelmNativeCallBack* receiver);
    // The number the host was given for the registered receiver; 0 when none is registered.
    static int64_t getCallBackObjNumber();

    // The incoming answer: `name` is "Category_Result". Hands name, data and value at once, on the
    // calling thread, to the registered receiver's eventFromNative when `callbackObject` is its number.
    // Null texts read as empty. Logs "onSingletonCallBack_step1", "onSingletonCallBack_step2" and, once
    // handled, "onSingletonCallBack".
    static void onSingletonCallBack(int64_t callbackObject, const char* name, const char* data, int value);
};
