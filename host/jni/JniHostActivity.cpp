#include "host/jni/JniHostActivity.h"

#include "engine/base/Log.h"
#include "host/jni/JniText.h"

#ifndef ORVANTA_JNI_ACTIVITY_CLASS
#define ORVANTA_JNI_ACTIVITY_CLASS "org/orvanta/app/OrvantaActivity"
#endif

namespace {

constexpr const char* logTag = "JniHostActivity";
// Enough local references for the strings of the widest call and the activity.
constexpr jint localFrameSize = 8;

// Frees the local references a request makes, whatever way it leaves.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env) : env(env), pushed(env->PushLocalFrame(localFrameSize) == JNI_OK) {}
    ~LocalFrame() {
        if (pushed)
            env->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool isPushed() const { return pushed; }

private:
    JNIEnv* env;
    bool pushed;
};

} // namespace

const char* JniHostActivity::getActivityClassName() {
    return ORVANTA_JNI_ACTIVITY_CLASS;
}

JniHostActivity::JniHostActivity(JavaVM* vm, JNIEnv* env, jclass activityClass)
    : vm(vm), activityClass(static_cast<jclass>(env->NewGlobalRef(activityClass))) {}

JniHostActivity::~JniHostActivity() {
    if (JNIEnv* env = getEnv())
        env->DeleteGlobalRef(activityClass);
}

JNIEnv* JniHostActivity::getEnv() const {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) {
        engine::Log::write(logTag, "this thread is not attached to the Java VM");
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

bool JniHostActivity::findTarget(JNIEnv* env, const char* name, const char* signature, jobject* activity,
                                 jmethodID* method) const {
    jmethodID getActivity = env->GetStaticMethodID(activityClass, "getJavaActivity", "()Ljava/lang/Object;");
    if (!getActivity) {
        env->ExceptionClear();
        engine::Log::write(logTag, "the activity class has no getJavaActivity");
        return false;
    }
    *activity = env->CallStaticObjectMethod(activityClass, getActivity);
    if (!checkCall(env, "getJavaActivity"))
        return false;
    if (!*activity) {
        engine::Log::write(logTag, "no running activity");
        return false;
    }
    *method = env->GetMethodID(activityClass, name, signature);
    if (!*method) {
        env->ExceptionClear();
        engine::Log::format(logTag, "the activity has no method %s%s", name, signature);
        return false;
    }
    return true;
}

bool JniHostActivity::checkCall(JNIEnv* env, const char* name) const {
    if (!env->ExceptionCheck())
        return true;
    // The game goes on as if the request had not been made; the stack trace helps whoever wrote the host.
    env->ExceptionDescribe();
    env->ExceptionClear();
    engine::Log::format(logTag, "%s threw an exception", name);
    return false;
}

bool JniHostActivity::setCallBackObj(int64_t callbackObject) {
    JNIEnv* env = getEnv();
    if (!env)
        return false;
    LocalFrame frame(env);
    jobject activity = nullptr;
    jmethodID method = nullptr;
    if (!frame.isPushed() || !findTarget(env, "setCallBackObj", "(J)V", &activity, &method))
        return false;
    env->CallVoidMethod(activity, method, static_cast<jlong>(callbackObject));
    return checkCall(env, "setCallBackObj");
}

bool JniHostActivity::getPurchaseItemInfoListAsync(const std::string& productIds) {
    JNIEnv* env = getEnv();
    if (!env)
        return false;
    LocalFrame frame(env);
    jobject activity = nullptr;
    jmethodID method = nullptr;
    if (!frame.isPushed() ||
        !findTarget(env, "getPurchaseItemInfoListAsync", "(Ljava/lang/String;)V", &activity, &method))
        return false;
    jstring ids = JniText::createJavaString(env, productIds);
    if (!checkCall(env, "NewString"))
        return false;
    env->CallVoidMethod(activity, method, ids);
    return checkCall(env, "getPurchaseItemInfoListAsync");
}

bool JniHostActivity::execInAppPurchase(const std::string& productId) {
    JNIEnv* env = getEnv();
    if (!env)
        return false;
    LocalFrame frame(env);
    jobject activity = nullptr;
    jmethodID method = nullptr;
    if (!frame.isPushed() || !findTarget(env, "execInAppPurchase", "(Ljava/lang/String;)V", &activity, &method))
        return false;
    jstring id = JniText::createJavaString(env, productId);
    if (!checkCall(env, "NewString"))
        return false;
    env->CallVoidMethod(activity, method, id);
    return checkCall(env, "execInAppPurchase");
}

bool JniHostActivity::execMovie() {
    JNIEnv* env = getEnv();
    if (!env)
        return false;
    LocalFrame frame(env);
    jobject activity = nullptr;
    jmethodID method = nullptr;
    if (!frame.isPushed() || !findTarget(env, "execMovie", "()V", &activity, &method))
        return false;
    env->CallVoidMethod(activity, method);
    return checkCall(env, "execMovie");
}

bool JniHostActivity::execOpenSpecialTweet(const std::string& message, const std::string& imagePath,
                                           const std::string& url, int value) {
    JNIEnv* env = getEnv();
    if (!env)
        return false;
    LocalFrame frame(env);
    jobject activity = nullptr;
    jmethodID method = nullptr;
    if (!frame.isPushed() ||
        !findTarget(env, "execOpenSpecialTweet", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                    &activity, &method))
        return false;
    jstring messageText = JniText::createJavaString(env, message);
    jstring imageText = messageText ? JniText::createJavaString(env, imagePath) : nullptr;
    jstring urlText = imageText ? JniText::createJavaString(env, url) : nullptr;
    if (!checkCall(env, "NewString"))
        return false;
    env->CallVoidMethod(activity, method, messageText, imageText, urlText, static_cast<jint>(value));
    return checkCall(env, "execOpenSpecialTweet");
}
