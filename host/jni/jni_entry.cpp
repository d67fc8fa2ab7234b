// The phone build's entry points: the JVM calls JNI_OnLoad when the activity class loads the game's
// library, which then puts the game together for its root scenes, and the activity's native
// onSingletonCallBack delivers every answer of the host.

#include "engine/base/Log.h"
#include "framework/RootScene.h"
#include "host/GameComposition.h"
#include "host/jni/JniHostActivity.h"
#include "host/jni/JniText.h"
#include "platform/NativeCallBacker.h"

#include <jni.h>
#include <memory>

namespace {

constexpr const char* logTag = "JniEntry";

// Java: native void onSingletonCallBack(long callbackObject, String name, String data, int value).
// The host must call it on the engine's main thread; the game handles it at once, on this thread.
void JNICALL onSingletonCallBack(JNIEnv* env, jobject, jlong callbackObject, jstring name, jstring data,
                                 jint value) {
    std::string nameText = JniText::getUtf8(env, name);
    std::string dataText = JniText::getUtf8(env, data);
    NativeCallBacker::onSingletonCallBack(static_cast<int64_t>(callbackObject), nameText.c_str(),
                                          dataText.c_str(), static_cast<int>(value));
}

} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* environment = nullptr;
    if (vm->GetEnv(&environment, JNI_VERSION_1_6) != JNI_OK)
        return JNI_ERR;
    auto* env = static_cast<JNIEnv*>(environment);
    RootScene::setHooks(GameComposition::createRootHooks());

    // Found through the loader of the class that loaded this library, which is the activity's own.
    jclass activityClass = env->FindClass(JniHostActivity::getActivityClassName());
    if (!activityClass) {
        env->ExceptionClear();
        engine::Log::format(logTag, "no host activity class %s: host requests will fail",
                            JniHostActivity::getActivityClassName());
        return JNI_VERSION_1_6;
    }
    const JNINativeMethod natives[] = {
        {const_cast<char*>("onSingletonCallBack"),
         const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;I)V"),
         reinterpret_cast<void*>(&onSingletonCallBack)},
    };
    if (env->RegisterNatives(activityClass, natives, 1) != JNI_OK) {
        env->ExceptionClear();
        engine::Log::format(logTag, "%s has no native onSingletonCallBack: host answers cannot arrive",
                            JniHostActivity::getActivityClassName());
    }
    HostActivity::setJavaActivity(std::make_unique<JniHostActivity>(vm, env, activityClass));
    env->DeleteLocalRef(activityClass);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    HostActivity::setJavaActivity(nullptr);
    RootScene::setHooks({});
}
