/*
 * Turns each host request into a JNI call on the running Java activity. A request hands its method
 * name, signature and a small lambda to callActivity, which gets the thread's environment, opens a
 * frame of local references, finds the activity and the method, runs the lambda and then checks
 * for a Java exception. Requests with text make their Java strings inside that same frame. The
 * class reference taken by the constructor serves the lookups until the destructor frees it.
 */
#include "host/jni/JniHostActivity.h"

#include "engine/base/Log.h"
#include "host/jni/JniText.h"

#ifndef ORVANTA_JNI_ACTIVITY_CLASS
// Used only when the build has not defined the macro, so another host can name its own activity
// class.
#define ORVANTA_JNI_ACTIVITY_CLASS "org/orvanta/app/OrvantaActivity"
#endif

namespace {

constexpr const char* logTag = "JniHostActivity";
// Enough local references for the strings of the widest call and the activity.
constexpr jint localFrameSize = 8;

// Frees the local references a request makes, whatever way it leaves.
class LocalFrame {
public:
    // The result is kept because popping a frame that was never pushed would free references that
    // belong to the caller.
    explicit LocalFrame(JNIEnv* env) : env(env), pushed(env->PushLocalFrame(localFrameSize) == JNI_OK) {}
    ~LocalFrame() {
        // Null carries no reference out to the outer frame: the activity and the strings are
        // unusable after this.
        if (pushed)
            env->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame a second time.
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

// Inside the initializers activityClass is the parameter. The member holds its own global
// reference, so the caller may delete its local one afterwards, as JNI_OnLoad does.
JniHostActivity::JniHostActivity(JavaVM* vm, JNIEnv* env, jclass activityClass)
    : vm(vm), activityClass(static_cast<jclass>(env->NewGlobalRef(activityClass))) {}

JniHostActivity::~JniHostActivity() {
    if (JNIEnv* env = getEnv())
        env->DeleteGlobalRef(activityClass);
}

// Asked from the VM at each use, not stored, because a JNIEnv is valid only on its own thread.
// GetEnv does not attach a thread; it only reports that it is not attached.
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
        // A failed lookup leaves an exception pending, and few JNI calls are allowed until it is
        // cleared.
        env->ExceptionClear();
        engine::Log::write(logTag, "the activity class has no getJavaActivity");
        return false;
    }
    *activity = env->CallStaticObjectMethod(activityClass, getActivity);
    // Comes before the null test, since the result means nothing after a throw.
    if (!checkCall(env, "getJavaActivity"))
        return false;
    if (!*activity) {
        engine::Log::write(logTag, "no running activity");
        return false;
    }
    *method = env->GetMethodID(activityClass, name, signature);
    // The id is looked up in activityClass, not in the object's own class, so the object from
    // getJavaActivity must be an instance of activityClass.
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
    // Comes after the description, which needs the exception still pending.
    env->ExceptionClear();
    engine::Log::format(logTag, "%s threw an exception", name);
    return false;
}

bool JniHostActivity::callActivity(const char* name, const char* signature, const Call& call) const {
    JNIEnv* env = getEnv();
    if (!env)
        return false;
    // Opened before the lookups so that it covers the activity and the strings made by the lambda;
    // its destructor runs at each return below.
    LocalFrame frame(env);
    jobject activity = nullptr;
    jmethodID method = nullptr;
    if (!frame.isPushed() || !findTarget(env, name, signature, &activity, &method))
        return false;
    // When the lambda returns false no Java method was called, and createJavaStrings has already
    // cleared any exception of its own, so the second check is skipped.
    return call(env, activity, method) && checkCall(env, name);
}

bool JniHostActivity::createJavaStrings(JNIEnv* env, std::initializer_list<const std::string*> texts,
                                        std::vector<jstring>* strings) const {
    for (const std::string* text : texts) {
        strings->push_back(JniText::createJavaString(env, *text));
        // checkCall goes first so that an exception from NewString is cleared even though the
        // string is null. Strings made before the failure are freed with the caller's frame.
        if (!checkCall(env, "NewString") || !strings->back())
            return false;
    }
    return true;
}

bool JniHostActivity::setCallBackObj(int64_t callbackObject) {
    return callActivity("setCallBackObj", "(J)V",
                        [callbackObject](JNIEnv* env, jobject activity, jmethodID method) {
                            // CallVoidMethod reads its variable arguments by the signature, so the
                            // value must have exactly the 64-bit type that J announces.
                            env->CallVoidMethod(activity, method, static_cast<jlong>(callbackObject));
                            return true;
                        });
}

bool JniHostActivity::getPurchaseItemInfoListAsync(const std::string& productIds) {
    // The lambda may hold productIds by reference because callActivity runs it before returning.
    return callActivity("getPurchaseItemInfoListAsync", "(Ljava/lang/String;)V",
                        [this, &productIds](JNIEnv* env, jobject activity, jmethodID method) {
                            std::vector<jstring> strings;
                            if (!createJavaStrings(env, {&productIds}, &strings))
                                return false;
                            env->CallVoidMethod(activity, method, strings[0]);
                            return true;
                        });
}

bool JniHostActivity::execInAppPurchase(const std::string& productId) {
    return callActivity("execInAppPurchase", "(Ljava/lang/String;)V",
                        [this, &productId](JNIEnv* env, jobject activity, jmethodID method) {
                            std::vector<jstring> strings;
                            if (!createJavaStrings(env, {&productId}, &strings))
                                return false;
                            env->CallVoidMethod(activity, method, strings[0]);
                            return true;
                        });
}

bool JniHostActivity::execMovie() {
    // No text to convert, so the activity is the only local reference this request needs.
    return callActivity("execMovie", "()V", [](JNIEnv* env, jobject activity, jmethodID method) {
        env->CallVoidMethod(activity, method);
        return true;
    });
}

bool JniHostActivity::execOpenSpecialTweet(const std::string& message, const std::string& imagePath,
                                           const std::string& url, int value) {
    return callActivity("execOpenSpecialTweet", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                        [&, this](JNIEnv* env, jobject activity, jmethodID method) {
                            std::vector<jstring> strings;
                            // The strings come out in the order of this list, which must match the
                            // order of the Java parameters.
                            if (!createJavaStrings(env, {&message, &imagePath, &url}, &strings))
                                return false;
                            env->CallVoidMethod(activity, method, strings[0], strings[1], strings[2],
                                                static_cast<jint>(value));
                            return true;
                        });
}
