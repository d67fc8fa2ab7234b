#pragma once

#include "platform/HostActivity.h"

#include <functional>
#include <initializer_list>
#include <jni.h>
#include <string>
#include <vector>

// The host activity of the phone build: each request looks the running Java activity up through the
// static "getJavaActivity" of the activity class and calls its method of the same name through JNI.
// JNI_OnLoad installs it; a test may install one on another class. Main thread only (the thread must
// be attached to the JVM, as the phone's main thread is).
class JniHostActivity : public HostActivity {
public:
    // The Java class whose static "getJavaActivity" and native "onSingletonCallBack" the glue uses,
    // in JNI's slash form.
    static const char* getActivityClassName();

    // Takes a new global reference to `activityClass`.
    JniHostActivity(JavaVM* vm, JNIEnv* env, jclass activityClass);
    ~JniHostActivity() override;
    JniHostActivity(const JniHostActivity&) = delete;
    JniHostActivity& operator=(const JniHostActivity&) = delete;

    bool setCallBackObj(int64_t callbackObject) override;
    bool getPurchaseItemInfoListAsync(const std::string& productIds) override;
    bool execInAppPurchase(const std::string& productId) override;
    bool execMovie() override;
    bool execOpenSpecialTweet(const std::string& message, const std::string& imagePath,
                              const std::string& url, int value) override;

private:
    // The calling thread's environment, or null (with a log line) when it is not attached.
    JNIEnv* getEnv() const;
    // The running activity (a local reference) and the method to call on it, or false with a log line
    // and no exception pending when either is missing.
    bool findTarget(JNIEnv* env, const char* name, const char* signature, jobject* activity,
                    jmethodID* method) const;
    // Clears an exception the Java method threw; false when there was one.
    bool checkCall(JNIEnv* env, const char* name) const;
    // One request: finds the activity and its method, runs `call` inside a frame of local references
    // and checks what the Java side threw. `call` returns false when it could not make the call.
    using Call = std::function<bool(JNIEnv* env, jobject activity, jmethodID method)>;
    bool callActivity(const char* name, const char* signature, const Call& call) const;
    // The Java strings of `texts`, or false when one could not be made.
    bool createJavaStrings(JNIEnv* env, std::initializer_list<const std::string*> texts,
                           std::vector<jstring>* strings) const;

    JavaVM* vm;
    jclass activityClass;
};
