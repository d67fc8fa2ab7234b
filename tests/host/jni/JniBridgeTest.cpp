/*
 * Runs the JNI host against a real Java VM: requests go from the C++ bridges through
 * JniHostActivity to a Java test activity, which records them and queues its answers, and the
 * tests run that queue to see what reaches the C++ receiver. One VM is started before the first
 * test and shared by them all; if it cannot start, the tests are skipped. Each test works with a
 * new Java activity object and its own captured log, and teardown puts the JNI host back on the
 * activity class. Answers wait until runAnswers is called, unless a test calls the native callback
 * directly.
 */
#include "core/CoreSandbox.h"
#include "core/VelmGlobalData.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "framework/RootScene.h"
#include "framework/VelmNativeCallBack.h"
#include "host/jni/JniHostActivity.h"
#include "platform/HostActivity.h"
#include "platform/ImobileMaioBridge.h"
#include "platform/InAppPurchase.h"
#include "platform/NativeCallBacker.h"
#include "platform/VelmTweet.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <jni.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANTA_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This check is nested because a preprocessor that does not know __has_feature could not parse the
// call if it stood in the condition above.
#define ORVANTA_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef ORVANTA_UNDER_ADDRESS_SANITIZER
// The JVM runs under the sanitizer on two terms. It owns SIGSEGV: it faults on purpose (implicit null
// checks, safepoint polls) and handles those faults itself, so the sanitizer must leave that signal to
// it; bad accesses in our code are still caught through shadow memory. And the JVM's own allocations,
// and those of the JDK libraries it reads the class path with, never freed before exit, are not
// reported as leaks.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}

// The sanitizer runtime finds this function and the one above by name at start-up. That needs C
// linkage and default visibility, and the used attribute keeps them although nothing here calls
// them.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\nleak:libzip.so\nleak:libz.so\n";
}
#endif

namespace {

constexpr const char* skipReason = "the Java VM could not be started";

// One JVM per process (a JVM cannot be created twice): started before the first test, with the test
// host's classes on the class path and -Xcheck:jni watching every call the glue makes.
class JavaVmEnvironment : public ::testing::Environment {
public:
    // Null before the VM has started, after it has ended and when it could not be created, so
    // callers must check.
    static JavaVM* getVm() { return vm; }

    void SetUp() override {
        // The options below point into the buffers of these two strings, so both must stay alive
        // and unchanged until JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + ORVANTA_JNI_CLASSPATH;
        std::string library = std::string("-Dorvanta.jni.library=") + ORVANTA_JNI_LIBRARY;
        // -Xrs reduces the VM's own use of operating system signals, which leaves signals such as
        // an interrupt to the test process.
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {library.data(), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
        };
        // Zero initialisation leaves ignoreUnrecognized false, so a VM that does not know one of
        // the options refuses to start instead of running without it.
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        JNIEnv* env = nullptr;
        // Creating the VM also attaches this thread, which is why the tests can later fetch their
        // JNIEnv with GetEnv alone. A failure is not reported here; it leaves vm null and each
        // test skips itself.
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            vm = nullptr;
    }

    void TearDown() override {
        // The glue's global reference goes while the JVM still runs.
        HostActivity::setJavaActivity(nullptr);
        if (vm)
            vm->DestroyJavaVM();
        vm = nullptr;
    }

private:
    static inline JavaVM* vm = nullptr;
};

// Registered during static initialisation, before the tests run. gtest takes ownership of the
// object, so it is never deleted here; the variable exists only to make the call happen.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

// Holds the integer as well as both texts, since all three have to survive the way from Java.
struct NativeEvent {
    std::string name;
    std::string data;
    int value;

    bool operator==(const NativeEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const NativeEvent& event) {
    return out << event.name << " [" << event.data << ", " << event.value << "]";
}

// Stands where the root scene stands, to see exactly what arrives.
class RecordingReceiver : public VelmNativeCallBack {
public:
    // The texts are copied during the call, so the record does not rely on the glue's buffers
    // afterwards.
    void eventFromNative(const char* name, const char* data, int value) override {
        events.push_back({name, data, value});
    }

    std::vector<NativeEvent> events;
};

class JniBridgeTest : public ::testing::Test {
protected:
    // A skip or a failed assertion leaves this method early, yet TearDown still runs; each member
    // it looks at therefore starts out as null.
    void SetUp() override {
        JavaVM* vm = JavaVmEnvironment::getVm();
        if (!vm)
            GTEST_SKIP() << skipReason;
        // The VM was created for JNI 1.8; asking for 1.6 also succeeds, because a VM serves the
        // older versions too.
        ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
        // The sink captures the fixture and must be replaced again before the fixture is
        // destroyed.
        previousSink = engine::Log::setSink([this](const std::string& tag, const std::string& message) {
            logLines.push_back(tag + ": " + message);
        });
        sandbox = std::make_unique<CoreSandbox>();

        // Initialising the class loads liborvanta_jni, whose JNI_OnLoad installs the JNI host.
        activityClass = env->FindClass(ORVANTA_JNI_ACTIVITY_CLASS);
        ASSERT_NE(activityClass, nullptr);
        // Checks that loading the library really installed the JNI host; without it the requests
        // below would never reach Java.
        ASSERT_NE(dynamic_cast<JniHostActivity*>(HostActivity::getJavaActivity()), nullptr);
        jobject created = env->NewObject(activityClass, env->GetMethodID(activityClass, "<init>", "()V"));
        ASSERT_NE(created, nullptr);
        // The object is kept by a global reference and the local one is dropped at once. This
        // thread was attached from native code, so no return to Java would ever release its local
        // references.
        activity = env->NewGlobalRef(created);
        env->DeleteLocalRef(created);
    }

    void TearDown() override {
        // A null env means that the test was skipped before anything was set up.
        if (env) {
            // The receiver is a member of this fixture, so it is unregistered while it still
            // exists.
            NativeCallBacker::setCallBackObj(nullptr);
            // Whatever host a test installed, the next one starts on the activity class again.
            HostActivity::setJavaActivity(
                std::make_unique<JniHostActivity>(JavaVmEnvironment::getVm(), env, activityClass));
            // Reported first, then cleared, so that one test's exception cannot disturb the next
            // test on the same thread.
            EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
            env->ExceptionClear();
            // Either reference may be missing when SetUp stopped half-way.
            if (activity)
                env->DeleteGlobalRef(activity);
            if (activityClass)
                env->DeleteLocalRef(activityClass);
        }
        sandbox.reset();
        if (JavaVmEnvironment::getVm())
            engine::Log::setSink(previousSink);
    }

    // Works for object fields only. The result is a local reference that the caller has to delete;
    // for an unknown field it is null and a NoSuchFieldError stays pending.
    jobject getField(const char* name, const char* signature) {
        jfieldID field = env->GetFieldID(activityClass, name, signature);
        return field ? env->GetObjectField(activity, field) : nullptr;
    }

    // What the Java host was asked, one "method arguments" text per request.
    std::vector<std::string> getRequests() {
        // The list is only read, not emptied, so it holds everything asked since the activity was
        // created, including registrations of a receiver.
        jobject list = getField("requests", "Ljava/util/ArrayList;");
        jclass listClass = env->FindClass("java/util/List");
        jmethodID size = env->GetMethodID(listClass, "size", "()I");
        jmethodID get = env->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;");
        std::vector<std::string> requests;
        jint count = env->CallIntMethod(list, size);
        checkJava();
        for (jint index = 0; index < count; ++index) {
            auto text = static_cast<jstring>(env->CallObjectMethod(list, get, index));
            checkJava();
            requests.push_back(getUtf16AsUtf8(text));
            // Deleted in each round, since local references would otherwise pile up on this
            // thread.
            env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(listClass);
        env->DeleteLocalRef(list);
        return requests;
    }

    // The main thread's turn: runs the answers the Java host queued, in order; returns how many.
    int runAnswers() {
        // Nothing else in these tests runs the queue, so a test decides exactly when the answers
        // arrive.
        jobject queue = getField("answers", "Ljava/util/ArrayDeque;");
        jclass queueClass = env->FindClass("java/util/ArrayDeque");
        jclass runnableClass = env->FindClass("java/lang/Runnable");
        jmethodID poll = env->GetMethodID(queueClass, "poll", "()Ljava/lang/Object;");
        jmethodID run = env->GetMethodID(runnableClass, "run", "()V");
        int count = 0;
        // An ArrayDeque cannot hold null, so a null from poll means that it is empty. An answer
        // that queues another one during its run has that one run and counted in the same loop.
        while (jobject answer = env->CallObjectMethod(queue, poll)) {
            checkJava();
            env->CallVoidMethod(answer, run);
            checkJava();
            env->DeleteLocalRef(answer);
            ++count;
        }
        // The last poll ended the loop before the check in its body, so it is checked here.
        checkJava();
        env->DeleteLocalRef(runnableClass);
        env->DeleteLocalRef(queueClass);
        env->DeleteLocalRef(queue);
        return count;
    }

    // Calls the host's native onSingletonCallBack the way the Java side does.
    void callBackFromJava(jlong number, const std::u16string& name, const std::u16string& data, jint value) {
        // The call goes through the Java method, so the VM dispatches it to the native code with
        // real Java strings. The receiver number is passed on as given, which lets a test send a
        // wrong one.
        jmethodID method = env->GetMethodID(activityClass, "onSingletonCallBack",
                                            "(JLjava/lang/String;Ljava/lang/String;I)V");
        ASSERT_NE(method, nullptr);
        jstring nameText = createUtf16String(name);
        jstring dataText = createUtf16String(data);
        env->CallVoidMethod(activity, method, number, nameText, dataText, value);
        checkJava();
        env->DeleteLocalRef(nameText);
        env->DeleteLocalRef(dataText);
    }

    // Every call into Java is checked, as the glue's are, so -Xcheck:jni speaks only of the glue.
    void checkJava() {
        // Clearing matters as much as reporting: most JNI functions must not be called while an
        // exception is pending.
        EXPECT_FALSE(env->ExceptionCheck()) << "Java threw";
        env->ExceptionClear();
    }

    // Built from UTF-16 units directly, so the strings do not depend on the glue's own conversion.
    jstring createUtf16String(const std::u16string& text) {
        // The length is given in 16-bit units and not in characters, so 🎤 goes in as the two units
        // D83C DFA4.
        return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    }

    std::u16string getUtf16(jstring text) {
        // GetStringLength counts UTF-16 units as well, so the buffer fits exactly, and the copying
        // call leaves nothing to release.
        std::u16string units(static_cast<size_t>(env->GetStringLength(text)), u'\0');
        env->GetStringRegion(text, 0, static_cast<jsize>(units.size()),
                             reinterpret_cast<jchar*>(units.data()));
        return units;
    }

    // Requests are ASCII apart from product ids and prices; JNI's own conversion is enough to read them.
    std::string getUtf16AsUtf8(jstring text) {
        // JNI's modified UTF-8 differs from standard UTF-8 outside the basic plane, so a text with
        // 🎤 has to be read with getUtf16 instead.
        const char* chars = env->GetStringUTFChars(text, nullptr);
        std::string copy = chars;
        env->ReleaseStringUTFChars(text, chars);
        return copy;
    }

    // Counts every line that contains the text anywhere, for messages whose full wording does not
    // matter.
    size_t countLines(const std::string& text) const {
        return std::count_if(logLines.begin(), logLines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // Compares the whole line, tag included. A search for part of a line would find
    // onSingletonCallBack in its _step1 and _step2 lines too and count three instead of one.
    size_t countExactLines(const std::string& text) const {
        return std::count(logLines.begin(), logLines.end(), text);
    }

    // Valid only on the thread that created the VM, which also runs the tests.
    JNIEnv* env = nullptr;
    jclass activityClass = nullptr;
    jobject activity = nullptr;
    std::unique_ptr<CoreSandbox> sandbox;
    RecordingReceiver receiver;
    std::vector<std::string> logLines;
    engine::Log::Sink previousSink;
};

TEST_F(JniBridgeTest, TheTestHostOffersExactlyTheActivityMethods) {
    struct Method {
        const char* name;
        const char* signature;
        bool isStatic;
    };
    // The signatures must match to the letter, return type included, since JNI looks methods up by
    // this text.
    const Method methods[] = {
        {"getJavaActivity", "()Ljava/lang/Object;", true},
        {"setCallBackObj", "(J)V", false},
        {"getPurchaseItemInfoListAsync", "(Ljava/lang/String;)V", false},
        {"execInAppPurchase", "(Ljava/lang/String;)V", false},
        {"execMovie", "()V", false},
        {"execOpenSpecialTweet", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", false},
        {"onSingletonCallBack", "(JLjava/lang/String;Ljava/lang/String;I)V", false},
    };
    std::vector<std::string> expected;
    for (const Method& method : methods) {
        // Static and instance methods have separate lookups, so a method of the wrong kind is not
        // found.
        jmethodID id = method.isStatic ? env->GetStaticMethodID(activityClass, method.name, method.signature)
                                       : env->GetMethodID(activityClass, method.name, method.signature);
        EXPECT_NE(id, nullptr) << method.name << method.signature;
        // A failed lookup leaves a NoSuchMethodError pending, which has to go before the next
        // lookup.
        env->ExceptionClear();
        expected.push_back(method.name);
    }

    // And nothing else the glue could come to rely on (the compiler's own lambda bodies aside).
    jclass classClass = env->FindClass("java/lang/Class");
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    // getDeclaredMethods lists private methods too, but neither inherited ones nor constructors.
    auto declared = static_cast<jobjectArray>(env->CallObjectMethod(
        activityClass, env->GetMethodID(classClass, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;")));
    checkJava();
    jmethodID getName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
    jmethodID isSynthetic = env->GetMethodID(methodClass, "isSynthetic", "()Z");
    std::vector<std::string> found;
    for (jsize index = 0; index < env->GetArrayLength(declared); ++index) {
        jobject method = env->GetObjectArrayElement(declared, index);
        bool synthetic = env->CallBooleanMethod(method, isSynthetic);
        checkJava();
        if (!synthetic) {
            auto name = static_cast<jstring>(env->CallObjectMethod(method, getName));
            checkJava();
            found.push_back(getUtf16AsUtf8(name));
            env->DeleteLocalRef(name);
        }
        env->DeleteLocalRef(method);
    }
    // Reflection promises no order, so both lists are sorted. An additional overload would show up
    // as a repeated name and fail the comparison.
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

TEST_F(JniBridgeTest, TheRootScenesItemRequestMakesTheRoundTripAndThePricesReachTheGlobalState) {
    engine::RefPtr<RootScene> root(RootScene::create());
    ASSERT_TRUE(root);
    // Empties the pool so that the RefPtr alone holds the root, which then goes at the end of this
    // test and not at some later clearing.
    engine::AutoreleasePool::getInstance().clear();

    // Set-up registered the root with the host and asked the store once.
    int64_t number = NativeCallBacker::getCallBackObjNumber();
    // The number is the address of the callback base within the root, not of the root itself. With
    // several base classes the two can differ, hence the cast before the conversion.
    EXPECT_EQ(number,
              static_cast<int64_t>(reinterpret_cast<intptr_t>(static_cast<VelmNativeCallBack*>(root.get()))));
    EXPECT_EQ(getRequests(),
              (std::vector<std::string>{"setCallBackObj " + std::to_string(number),
                                        "getPurchaseItemInfoListAsync boost_5@boost_11@boost_18"}));
    EXPECT_EQ(countExactLines("InAppPurchase: getPurchaseItemInfoListAsync"), 1u);
    EXPECT_TRUE(root->isItemInfoRequesting()) << "the host answers later, never inside the request";

    // One request makes one answer, which passes the two numbered steps of the callback before the
    // receiver is told.
    EXPECT_EQ(runAnswers(), 1);
    EXPECT_EQ(countExactLines("NativeCallBacker: onSingletonCallBack_step1"), 1u);
    EXPECT_EQ(countExactLines("NativeCallBacker: onSingletonCallBack_step2"), 1u);
    EXPECT_EQ(countExactLines("NativeCallBacker: onSingletonCallBack"), 1u);
    EXPECT_FALSE(root->isItemInfoRequesting());
    // The number in the product id becomes the key and the third field the price: boost_5#store
    // title#150円 ends up as 5 and 150円, replacing the default.
    EXPECT_EQ(VelmGlobalData::getPurchaseBillingItemInfo(),
              (std::map<int, std::string>{{5, "150円"}, {11, "300円"}, {18, "450円"}}));
}

TEST_F(JniBridgeTest, TheItemListArrivesAsTheJavaHostSentIt) {
    NativeCallBacker::setCallBackObj(&receiver);
    InAppPurchase::getPurchaseItemInfoListAsync("boost_5@boost_18@boost_99");
    EXPECT_EQ(runAnswers(), 1);
    // boost_99 is not in the Java host's store and is missing from its answer; the glue passes the
    // text on as one piece.
    EXPECT_EQ(receiver.events,
              (std::vector<NativeEvent>{{"InAppPurchase_GetInfoSuccess",
                                         "boost_5#store title#150円@boost_18#store title#450円", 0}}));
}

TEST_F(JniBridgeTest, RequestsReachTheJavaHostWithTheirArgumentsAndAnswersComeBackInOrder) {
    NativeCallBacker::setCallBackObj(&receiver);
    InAppPurchase::execInAppPurchase("boost_11");
    ImobileMaioBridge::exec();
    EXPECT_TRUE(receiver.events.empty());

    std::vector<std::string> requests = getRequests();
    // The registration of the receiver is the first entry, so the two requests follow at positions
    // 1 and 2.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1], "execInAppPurchase boost_11");
    EXPECT_EQ(requests[2], "execMovie");
    EXPECT_EQ(countExactLines("InAppPurchase: InAppPurchase"), 1u);
    EXPECT_EQ(countExactLines("ImobileMaioBridge: execMovie"), 1u);

    // Two requests give three answers, because the movie reports watched and closed separately.
    EXPECT_EQ(runAnswers(), 3);
    EXPECT_EQ(receiver.events, (std::vector<NativeEvent>{{"InAppPurchase_PurchaseSuccess", "boost_11", 1},
                                                         {"AdMovie_AdWatched", "", 0},
                                                         {"AdMovie_AdClosed", "", 0}}));
}

TEST_F(JniBridgeTest, TheShareTextReachesJavaUnchangedEvenOutsideTheBasicPlane) {
    // 🎤 takes four bytes in standard UTF-8 but six in the modified form that NewStringUTF expects,
    // so handing these bytes to Java without a proper conversion would damage the text.
    const std::string message = "頼む…アプリをやって俺達の解散を防いでくれ！ #オルヴァンタ 🎤";
    VelmTweet::execSpecialTweet(message.c_str(), "Images/common/game_icon.png",
                                "https://orvanta.example/store", 0);

    std::vector<std::string> requests = getRequests();
    // This test registers no receiver, so the share is the only entry.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0],
              "execOpenSpecialTweet Images/common/game_icon.png https://orvanta.example/store 0");
    auto shared = static_cast<jstring>(getField("lastShareMessage", "Ljava/lang/String;"));
    ASSERT_NE(shared, nullptr);
    // Compared in UTF-16 units, so that JNI's own UTF-8 conversion has no part in the result.
    EXPECT_EQ(getUtf16(shared), u"頼む…アプリをやって俺達の解散を防いでくれ！ #オルヴァンタ 🎤");
    env->DeleteLocalRef(shared);
}

TEST_F(JniBridgeTest, AnswerTextsFromJavaArriveAsUtf8) {
    NativeCallBacker::setCallBackObj(&receiver);
    // The data mixes characters of every UTF-8 length: b takes one byte, ¥ two, 円 three and 🎤
    // four. The number must be the registered one, or the callback would be dropped.
    callBackFromJava(static_cast<jlong>(NativeCallBacker::getCallBackObjNumber()),
                     u"InAppPurchase_RecoverPurchase", u"boost_18 ¥ 円 🎤", 7);

    ASSERT_EQ(receiver.events.size(), 1u);
    EXPECT_EQ(receiver.events[0], (NativeEvent{"InAppPurchase_RecoverPurchase", "boost_18 ¥ 円 🎤", 7}));
}

TEST_F(JniBridgeTest, ACallbackWithAForgedReceiverNumberIsDroppedWithOneLogLine) {
    RecordingReceiver unregistered;
    NativeCallBacker::setCallBackObj(&receiver);
    int64_t number = NativeCallBacker::getCallBackObjNumber();
    // Covers zero, a negative number and one 8 beyond the registered number; being close to it
    // does not help.
    const jlong forgedNumbers[] = {
        0,
        -1,
        static_cast<jlong>(number + 8),
        // A live receiver the root never registered: calling through it would even "work".
        static_cast<jlong>(reinterpret_cast<intptr_t>(static_cast<VelmNativeCallBack*>(&unregistered))),
    };
    for (jlong forged : forgedNumbers) {
        SCOPED_TRACE(forged);
        // Counting before and after shows that each wrong number adds exactly one line, whatever
        // the log already holds.
        size_t before = countLines("dropped");
        callBackFromJava(forged, u"InAppPurchase_GetInfoSuccess", u"boost_5#x#1円", 0);
        EXPECT_EQ(countLines("dropped"), before + 1);
    }
    EXPECT_TRUE(receiver.events.empty());
    EXPECT_TRUE(unregistered.events.empty());
    EXPECT_EQ(VelmGlobalData::getPurchaseBillingItemInfo().at(5), "120円") << "the default price stays";

    // Name and data are the same as in the dropped calls, so it was the number alone that stopped
    // them.
    callBackFromJava(static_cast<jlong>(number), u"InAppPurchase_GetInfoSuccess", u"boost_5#x#1円", 0);
    EXPECT_EQ(receiver.events.size(), 1u) << "the registered number still gets through";
}

TEST_F(JniBridgeTest, AHostWithoutTheMethodsGetsOnlyTheFailureWords) {
    jclass methodless = env->FindClass("org/orvanta/app/MethodlessActivity");
    ASSERT_NE(methodless, nullptr);
    // This replaces the host the library installed; TearDown puts it back on the normal activity
    // class.
    HostActivity::setJavaActivity(
        std::make_unique<JniHostActivity>(JavaVmEnvironment::getVm(), env, methodless));

    struct Case {
        const char* request;
        std::function<void()> call;
        const char* failureWord;
        const char* successWord;
    };
    // The registration has no success word to look for, hence the null in its row.
    const Case cases[] = {
        {"setCallBackObj", [this] { NativeCallBacker::setCallBackObj(&receiver); },
         "NativeCallBacker: setCallBackObj_fail", nullptr},
        {"getPurchaseItemInfoListAsync", [] { InAppPurchase::getPurchaseItemInfoListAsync("boost_5"); },
         "InAppPurchase: getPurchaseItemInfoList_fail", "InAppPurchase: getPurchaseItemInfoListAsync"},
        {"execInAppPurchase", [] { InAppPurchase::execInAppPurchase("boost_5"); },
         "InAppPurchase: execInAppPurchase_fail", "InAppPurchase: InAppPurchase"},
        {"execMovie", [] { ImobileMaioBridge::exec(); }, "ImobileMaioBridge: execMovie_fail",
         "ImobileMaioBridge: execMovie"},
    };
    // First with no running activity, then with one that lacks every request method.
    for (bool running : {false, true}) {
        // The second round depends on the first having run with no activity, so the order of the
        // two values matters.
        if (running) {
            env->CallStaticVoidMethod(methodless, env->GetStaticMethodID(methodless, "start", "()V"));
            checkJava();
        }
        for (const Case& testCase : cases) {
            SCOPED_TRACE(std::string(testCase.request) + (running ? " on a running activity" : " with none"));
            logLines.clear();
            testCase.call();
            EXPECT_FALSE(env->ExceptionCheck()) << "the glue must not leave the lookup failure pending";
            // Both rounds expect the same word, so the log does not tell a missing activity from a
            // missing method.
            EXPECT_EQ(countExactLines(testCase.failureWord), 1u);
            if (testCase.successWord) {
                // The success word must not appear, because it would claim a call that never
                // reached Java.
                EXPECT_EQ(countExactLines(testCase.successWord), 0u);
            }
        }
        logLines.clear();
        VelmTweet::execSpecialTweet("text", "Images/common/game_icon.png", "https://orvanta.example/store",
                                    0);
        // For a share no log word is checked; it only has to come back without a pending
        // exception.
        EXPECT_FALSE(env->ExceptionCheck());
    }
    // Reads the list of the fixture's own activity, which still exists although its class is not
    // the host's at the moment.
    EXPECT_TRUE(getRequests().empty()) << "the real host got nothing";
    env->DeleteLocalRef(methodless);
}

} // namespace
