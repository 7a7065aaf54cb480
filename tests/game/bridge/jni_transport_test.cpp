// The JNI channel layer against a real Java VM started in this process, with the small
// Java channel layer under java/ (built by CMake with javac).
#include "game/bridge/jni_transport.h"

#include <gtest/gtest.h>
#include <jvmti.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "game/bridge/java_vm.h"
#include "tests/game/bridge/bridge_fixture.h"

namespace bridge_test {
namespace {

using lumo::LogCapture;

constexpr const char* kChannelClass = "city/lumo/test/ChannelActivity";

JniSettings TestSettings(std::string playerClass = JniSettings::kDefaultPlayerClass) {
    JniSettings s;
    s.playerClass = std::move(playerClass);
    s.classPath = LUMO_TEST_CHANNEL_JAR;
    // A small quick VM; -Xcheck:jni makes the VM itself complain about JNI misuse.
    s.vmOptions = {"-Xmx64m", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1", "-Xcheck:jni",
                   "-Djava.library.path=" LUMO_TEST_APP_LIBRARY_DIR};
    return s;
}

JNIEnv* Env() { return JavaVmHost::Env(); }

// ---- reading the Java side, with plain JNI calls of the test's own ----

jclass ChannelClass() {
    jclass c = Env()->FindClass(kChannelClass);
    EXPECT_NE(c, nullptr);
    return c;
}

// A static String field as UTF-16 units, independent of the transport's conversions.
std::optional<std::u16string> StaticText(const char* field, jclass of = nullptr) {
    JNIEnv* env = Env();
    jclass c = of ? static_cast<jclass>(env->NewLocalRef(of)) : ChannelClass();
    auto s = static_cast<jstring>(env->GetStaticObjectField(c, env->GetStaticFieldID(c, field, "Ljava/lang/String;")));
    std::optional<std::u16string> out;
    if (s) {
        const jchar* chars = env->GetStringChars(s, nullptr);
        out.emplace(reinterpret_cast<const char16_t*>(chars), size_t(env->GetStringLength(s)));
        env->ReleaseStringChars(s, chars);
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(c);
    return out;
}

int StaticInt(const char* field, jclass of = nullptr) {
    JNIEnv* env = Env();
    jclass c = of ? static_cast<jclass>(env->NewLocalRef(of)) : ChannelClass();
    int v = env->GetStaticIntField(c, env->GetStaticFieldID(c, field, "I"));
    env->DeleteLocalRef(c);
    return v;
}

bool StaticBool(const char* field) {
    JNIEnv* env = Env();
    jclass c = ChannelClass();
    bool v = env->GetStaticBooleanField(c, env->GetStaticFieldID(c, field, "Z"));
    env->DeleteLocalRef(c);
    return v;
}

// ---- local reference count of this thread, as the VM's own root scan sees it ----

constexpr jlong kThisThreadTag = 0x4C554D4F;

jint JNICALL CountLocalRoot(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo* info, jlong, jlong, jlong,
                            jlong*, jlong*, jint, void* user) {
    if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL && info && info->jni_local.thread_tag == kThisThreadTag)
        ++*static_cast<int*>(user);
    return 0;  // roots only: nothing behind them is visited
}

jint JNICALL CountGlobalRoot(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong, jlong, jlong, jlong*,
                             jlong*, jint, void* user) {
    if (kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL) ++*static_cast<int*>(user);
    return 0;
}

// The roots the callback counts as the VM's own root scan walks them; the calling thread
// is tagged first so a callback can tell its references.
int CountRoots(jvmtiHeapReferenceCallback count) {
    jvmtiEnv* jvmti = nullptr;
    EXPECT_EQ(JavaVmHost::Current()->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2), JNI_OK);
    jvmtiCapabilities caps{};
    caps.can_tag_objects = 1;
    EXPECT_EQ(jvmti->AddCapabilities(&caps), JVMTI_ERROR_NONE);
    jthread self = nullptr;
    EXPECT_EQ(jvmti->GetCurrentThread(&self), JVMTI_ERROR_NONE);
    jvmti->SetTag(self, kThisThreadTag);
    Env()->DeleteLocalRef(self);
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = count;
    int n = 0;
    EXPECT_EQ(jvmti->FollowReferences(0, nullptr, nullptr, &callbacks, &n), JVMTI_ERROR_NONE);
    jvmti->DisposeEnvironment();
    return n;
}

// Every JNI local reference the calling thread holds.
int LocalReferenceCount() { return CountRoots(CountLocalRoot); }
// Every JNI global reference in the VM, the VM's own included.
int GlobalReferenceCount() { return CountRoots(CountGlobalRoot); }

// Every thread the VM knows, attached native threads included.
int JvmThreadCount() {
    jvmtiEnv* jvmti = nullptr;
    EXPECT_EQ(JavaVmHost::Current()->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2), JNI_OK);
    jint count = 0;
    jthread* threads = nullptr;
    EXPECT_EQ(jvmti->GetAllThreads(&count, &threads), JVMTI_ERROR_NONE);
    for (jint i = 0; i < count; ++i) Env()->DeleteLocalRef(threads[i]);
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(threads));
    jvmti->DisposeEnvironment();
    return count;
}

// ---- an app, as a phone starts one ----

constexpr const char* kAppPlayer = "city.lumo.app.AppPlayer";

struct App {
    jclass player = nullptr;    // global reference; the app's own loader made it
    jclass activity = nullptr;  // global reference to city.lumo.app.AppActivity
    std::vector<std::string> loadLog;
};

// Loads the app's classes from their own jar through a class loader of their own; the
// player class then loads the game's library with System.loadLibrary. Once per process, as
// a library loads once.
const App& StartApp() {
    static const App app = [] {
        App a;
        JNIEnv* env = Env();
        LogCapture log;
        jclass loader = env->FindClass("city/lumo/test/AppLoader");
        jmethodID start =
            env->GetStaticMethodID(loader, "start", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/Class;");
        jstring jar = env->NewStringUTF(LUMO_TEST_APP_JAR);
        jstring library = env->NewStringUTF("lumo_test_app");
        auto player = static_cast<jclass>(env->CallStaticObjectMethod(loader, start, jar, library));
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
        }
        if (player) {
            a.player = static_cast<jclass>(env->NewGlobalRef(player));
            jobject activity = env->GetStaticObjectField(
                player, env->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;"));
            jclass activityClass = env->GetObjectClass(activity);
            a.activity = static_cast<jclass>(env->NewGlobalRef(activityClass));
            env->DeleteLocalRef(activityClass);
            env->DeleteLocalRef(activity);
            env->DeleteLocalRef(player);
        }
        env->DeleteLocalRef(library);
        env->DeleteLocalRef(jar);
        env->DeleteLocalRef(loader);
        a.loadLog = log.Lines();
        return a;
    }();
    return app;
}

// Keeps what the Java side echoes back to the object "Echo".
struct EchoProbe : lumo::Component {
    std::vector<std::string> texts;
    void Awake() override {
        RegisterMessage("Echo", [this](const std::string& t) { texts.push_back(t); });
    }
};

class JniTransportTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        jni = JniTransport::Install(TestSettings());
        ASSERT_NE(jni, nullptr) << "the test channel layer did not start";
        jclass c = ChannelClass();
        Env()->CallStaticVoidMethod(c, Env()->GetStaticMethodID(c, "reset", "()V"));
        ASSERT_FALSE(Env()->ExceptionCheck());
        Env()->DeleteLocalRef(c);
    }

    // Waits, without running a frame, until the Java side sets its flag.
    void WaitForJava(const char* flag) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!StaticBool(flag) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(StaticBool(flag)) << flag << " never set by the Java side";
    }

    std::shared_ptr<JniTransport> jni;
};

TEST_F(JniTransportTest, RewardedVideoAnsweredFromAJavaThreadReachesTheCallbackOnTheMainThreadNextFrame) {
    MakeReceiver();  // its "onReady" goes to Java as well
    std::vector<bool> results;
    std::thread::id callbackThread;
    ClientIdeSystem::Control("ADShowVideo", "Coins", true, [&](bool ok) {
        results.push_back(ok);
        callbackThread = std::this_thread::get_id();
    });
    EXPECT_TRUE(results.empty());
    WaitForJava("videoAnswered");
    EXPECT_EQ(StaticText("videoThread"), u"channel-video");
    EXPECT_TRUE(results.empty()) << "a reply from a Java thread must wait for the next frame";

    LogCapture log;
    Frames(1);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains("接收成功"));
    Frames(2);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(JniTransportTest, ChannelConfigurationFromJavaIsParsedWithItsChineseTexts) {
    MakeReceiver();
    std::vector<ChannelObj> got;
    ClientIdeSystem::Control("onChannelInfo", [&](ChannelObj c) { got.push_back(c); });
    EXPECT_TRUE(got.empty()) << "Java answered inside the call; the answer still waits for the inbox";
    Frames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].initChannel, Channel::oppo);
    EXPECT_EQ(got[0].platform, Platform::Android);
    EXPECT_EQ(got[0].mail, "客服@lumo.city 🚗");
    EXPECT_EQ(got[0].SCIauthor, "路摩城工作室");
    EXPECT_TRUE(got[0].moreGames);
    EXPECT_TRUE(got[0].showExit);
    EXPECT_FALSE(got[0].showLogout);
    EXPECT_EQ(got[0].safeSize, 40);
    EXPECT_EQ(got[0].AGE, 2);
}

TEST_F(JniTransportTest, JavaFailuresAreLoggedAndClearedAndLeaveTheCallbackPending) {
    ClientIdeMessage* r = MakeReceiver();
    LogCapture log;
    // The Java layer has no onHasShortcutInstalled.
    std::vector<bool> answers;
    ClientIdeSystem::Control("onHasShortcutInstalled", [&](bool yes) { answers.push_back(yes); });
    EXPECT_TRUE(log.Contains("bridge: JNI finding the method for 'onHasShortcutInstalled' failed: "
                             "java.lang.NoSuchMethodError: onHasShortcutInstalled"));
    EXPECT_TRUE(log.Contains("bridge: the native call 'onHasShortcutInstalled' failed; request abandoned"));
    EXPECT_FALSE(Env()->ExceptionCheck());
    EXPECT_EQ(r->ActionBool.size(), 1u);

    // A Java method that throws.
    ClientIdeSystem::Control("onLogout");
    EXPECT_TRUE(log.Contains("bridge: JNI call for 'onLogout' failed: java.lang.IllegalStateException: nobody is signed in"));
    EXPECT_FALSE(Env()->ExceptionCheck());

    // The bridge works on; a later answer of the kind still finds the callback.
    ClientIdeSystem::Control("onVibrateShort");
    EXPECT_EQ(StaticInt("vibrations"), 1);
    ScriptedTransport::Reply("callBool", "true");
    Frames(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(JniTransportTest, TextsCrossBothWaysUnchanged) {
    auto* echo = lumo::GameObject::Create("Echo")->AddComponent<EchoProbe>();
    struct Case {
        std::string utf8;
        std::u16string java;
    };
    const Case cases[] = {
        {"Coins", u"Coins"},
        {"恭喜获得金币 ×500", u"恭喜获得金币 ×500"},
        {"车 🚗 and 🎁", u"车 🚗 and 🎁"},  // beyond U+FFFF: surrogate pairs on the Java side
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"", u""},
    };
    for (const Case& c : cases) {
        echo->texts.clear();
        ClientIdeSystem::ClientCell("ADShowTost", c.utf8);
        EXPECT_EQ(StaticText("lastToast"), c.java) << c.utf8;
        Frames(1);
        EXPECT_EQ(echo->texts, std::vector<std::string>{c.utf8});
    }
}

TEST_F(JniTransportTest, LocalReferenceCountStaysFlatOverAHundredThousandCalls) {
    // The probe sees references this thread makes and drops.
    int base = LocalReferenceCount();
    jstring held[3];
    for (auto& s : held) s = Env()->NewStringUTF("held");
    EXPECT_EQ(LocalReferenceCount(), base + 3);
    for (auto& s : held) Env()->DeleteLocalRef(s);
    EXPECT_EQ(LocalReferenceCount(), base);

    for (int i = 0; i < 100000; ++i) ClientIdeSystem::ClientCell("onVibrateShort", "短");
    EXPECT_EQ(StaticInt("vibrations"), 100000);
    EXPECT_EQ(LocalReferenceCount(), base);

    // The failure paths release theirs too: no method, a throwing method, and starting
    // the layer with a good or a missing player class.
    for (int i = 0; i < 1000; ++i) {
        ClientIdeSystem::ClientCell("onHasShortcutInstalled", "");
        ClientIdeSystem::ClientCell("onLogout", "");
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_NE(JniTransport::Create(TestSettings()), nullptr);
        EXPECT_EQ(JniTransport::Create(TestSettings("no.such.Player")), nullptr);
    }
    EXPECT_EQ(LocalReferenceCount(), base);
}

TEST_F(JniTransportTest, MissingPlayerClassActivityOrNativeMeansNoChannelLayer) {
    struct Case {
        const char* playerClass;
        const char* logged;
    };
    for (const Case& c : {Case{"no.such.Player", "no player class no.such.Player (java.lang.NoClassDefFoundError"},
                          Case{"city.lumo.test.DeafPlayer", "city.lumo.test.DeafPlayer declares no static native void"}}) {
        LogCapture log;
        EXPECT_EQ(JniTransport::Install(TestSettings(c.playerClass)), nullptr);
        EXPECT_TRUE(log.Contains(std::string("bridge: JNI channel layer unavailable, running without one: ") + c.logged))
            << c.playerClass;
        EXPECT_EQ(ClientIdeSystem::Transport(), nullptr);
        EXPECT_FALSE(Env()->ExceptionCheck());
        ClientIdeSystem::Control("onVibrateShort");
        EXPECT_TRUE(log.Contains("bridge: the native call 'onVibrateShort' failed; request abandoned"));
    }

    // A player class without an activity yet: each call says so and fails.
    LogCapture log;
    ASSERT_NE(JniTransport::Install(TestSettings("city.lumo.test.IdlePlayer")), nullptr);
    ClientIdeSystem::Control("onVibrateShort");
    EXPECT_TRUE(log.Contains("found no activity: city.lumo.test.IdlePlayer.currentActivity is null"));
    EXPECT_EQ(StaticInt("vibrations"), 0);
}

TEST_F(JniTransportTest, AppPlayerClassFromTheAppsOwnLoaderServesTheGameLoopAndNativeThreads) {
    const App& app = StartApp();
    ASSERT_NE(app.player, nullptr) << "the app did not start";
    auto loaded = [&](const std::string& line) {
        for (const std::string& l : app.loadLog)
            if (l.find(line) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(loaded("bridge: JNI library loaded; player class city.lumo.app.AppPlayer resolved"))
        << "JNI_OnLoad did not run as Java loaded the library";
    EXPECT_EQ(JavaVmHost::Current(), [] {
        JavaVM* vm = nullptr;
        Env()->GetJavaVM(&vm);
        return vm;
    }());

    // The game's thread has no Java caller: its FindClass sees the class path only.
    jclass byName = Env()->FindClass("city/lumo/app/AppPlayer");
    EXPECT_EQ(byName, nullptr);
    EXPECT_TRUE(Env()->ExceptionCheck()) << "the app's class must not be on the class path";
    Env()->ExceptionClear();

    auto* echo = lumo::GameObject::Create("Echo")->AddComponent<EchoProbe>();
    jni = JniTransport::Install(TestSettings(kAppPlayer));
    ASSERT_NE(jni, nullptr);

    // From the game loop, and Java's answer through the app's player class.
    ClientIdeSystem::ClientCell("ADShowTost", "从游戏循环 🚗");
    EXPECT_EQ(StaticText("lastToast", app.activity), u"从游戏循环 🚗");
    // From a native thread of the game's own, which attaches for the call.
    bool sent = false;
    std::thread([&] { sent = jni->Send("ADShowTost", "from a native thread"); }).join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(StaticText("lastToast", app.activity), u"from a native thread");
    Frames(1);
    EXPECT_EQ(echo->texts, (std::vector<std::string>{"从游戏循环 🚗", "from a native thread"}));

    // A new activity of another class: the methods are looked up on it, not reused.
    JNIEnv* env = Env();
    jclass channel = ChannelClass();
    jobject other = env->NewObject(channel, env->GetMethodID(channel, "<init>", "()V"));
    env->SetStaticObjectField(app.player,
                              env->GetStaticFieldID(app.player, "currentActivity", "Landroid/app/Activity;"), other);
    int appVibrations = StaticInt("vibrations", app.activity);
    EXPECT_TRUE(jni->Send("onVibrateShort", ""));
    EXPECT_EQ(StaticInt("vibrations"), 1);
    EXPECT_EQ(StaticInt("vibrations", app.activity), appVibrations);
    jclass appActivity = app.activity;
    jobject back = env->NewObject(appActivity, env->GetMethodID(appActivity, "<init>", "()V"));
    env->SetStaticObjectField(app.player,
                              env->GetStaticFieldID(app.player, "currentActivity", "Landroid/app/Activity;"), back);
    EXPECT_TRUE(jni->Send("onVibrateShort", ""));
    EXPECT_EQ(StaticInt("vibrations", app.activity), appVibrations + 1);
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(back);
    env->DeleteLocalRef(other);
    env->DeleteLocalRef(channel);
}

TEST_F(JniTransportTest, NativeThreadsThatSendAndEndLeaveNoThreadsOrGlobalReferencesBehind) {
    const App& app = StartApp();
    ASSERT_NE(app.player, nullptr) << "the app did not start";
    jni = JniTransport::Install(TestSettings(kAppPlayer));
    ASSERT_NE(jni, nullptr);
    ASSERT_TRUE(jni->Send("onVibrateShort", ""));  // the caches fill here
    const int vibrations = StaticInt("vibrations", app.activity);
    const int threads = JvmThreadCount();
    const int globals = GlobalReferenceCount();

    std::atomic<int> sent{0};
    std::vector<std::thread> natives;
    for (int i = 0; i < 100; ++i)
        natives.emplace_back([&] {
            if (jni->Send("onVibrateShort", "")) ++sent;
        });
    for (std::thread& t : natives) t.join();
    EXPECT_EQ(sent, 100);
    EXPECT_EQ(StaticInt("vibrations", app.activity), vibrations + 100);
    // A thread leaves the VM as it ends; nothing is left to wait for after the joins, but a
    // Java thread of an earlier case may still be on its way out.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (JvmThreadCount() > threads && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_LE(JvmThreadCount(), threads);

    // Channel layers made, used from another thread and dropped again hold nothing on.
    for (int i = 0; i < 100; ++i) {
        auto again = JniTransport::Create(TestSettings(kAppPlayer));
        ASSERT_NE(again, nullptr);
        std::thread([&] { EXPECT_TRUE(again->Send("onVibrateShort", "")); }).join();
    }
    EXPECT_EQ(GlobalReferenceCount(), globals);
    EXPECT_LE(JvmThreadCount(), threads);
}

// Runs in a process of its own (ctest starts one per test), before any VM exists.
TEST(JniTransportNoJvm, MissingJvmIsOneLineAndNoChannelLayer) {
    if (JavaVmHost::Current()) GTEST_SKIP() << "a Java VM already runs in this process; run this test alone";
    ClientIdeSystem::ResetForTests();
    LogCapture log;
    JniSettings s = TestSettings();
    s.libjvm = "/nonexistent/libjvm.so";
    EXPECT_EQ(JniTransport::Install(s), nullptr);
    EXPECT_TRUE(log.Contains("bridge: JNI channel layer unavailable, running without one: no Java VM (/nonexistent/libjvm.so"));
    EXPECT_EQ(ClientIdeSystem::Transport(), nullptr);
    ClientIdeSystem::ResetForTests();
}

}  // namespace
}  // namespace bridge_test
