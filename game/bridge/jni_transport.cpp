#include "game/bridge/jni_transport.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/core.h"
#include "game/bridge/client_ide_system.h"
#include "game/bridge/java_vm.h"
#include "game/bridge/jni_onload.h"
#include "game/bridge/modified_utf8.h"

using lumo::Log;

namespace {

constexpr const char* kNativeName = "SendMessage";
constexpr const char* kNativeSig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kMessageSig = "(Ljava/lang/String;)V";

// A local reference released when it goes out of scope, so no return path leaks one.
// Declared in the order they are made, they are released in reverse.
template <class T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    T ref_;
};

std::string Slashed(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

// The Java string's text as UTF-8; false when the VM could not give it (out of memory:
// its exception is left pending for the Java caller).
bool ReadJavaString(JNIEnv* env, jstring s, std::string& out) {
    out.clear();
    if (!s) return true;
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return false;
    out = FromModifiedUtf8(std::string_view(chars, std::strlen(chars)));
    env->ReleaseStringUTFChars(s, chars);
    return true;
}

// What the pending exception says ("java.lang.NoSuchMethodError: ADShowNative"); clears it.
std::string TakeException(JNIEnv* env) {
    LocalRef<jthrowable> error(env, env->ExceptionOccurred());
    env->ExceptionClear();
    if (!error) return "a Java exception";
    LocalRef<jclass> type(env, env->GetObjectClass(error.get()));
    jmethodID toString = env->GetMethodID(type.get(), "toString", "()Ljava/lang/String;");
    if (!toString) {
        env->ExceptionClear();
        return "a Java exception";
    }
    LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(error.get(), toString)));
    std::string out;
    if (env->ExceptionCheck() || !ReadJavaString(env, text.get(), out)) {
        env->ExceptionClear();
        return "a Java exception";
    }
    return out;
}

// True (with the error logged and cleared) when the last JNI step left an exception.
bool Failed(JNIEnv* env, const char* step, const std::string& name) {
    if (!env->ExceptionCheck()) return false;
    Log::Error("bridge: JNI " + std::string(step) + " for '" + name + "' failed: " + TakeException(env));
    return true;
}

// The Java side's way in: only queues, so it is safe from any Java thread and never runs
// game code off the main thread.
void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring objectName, jstring methodName, jstring text) {
    std::string object, method, arg;
    if (!ReadJavaString(env, objectName, object) || !ReadJavaString(env, methodName, method) ||
        !ReadJavaString(env, text, arg)) {
        Log::Error("bridge: JNI message from Java could not be read (out of memory); dropped");
        return;
    }
    lumo::Engine::PostMessage(std::move(object), std::move(method), std::move(arg));
}

// A player class resolved once, with the activity's method IDs its sends looked up. Kept for
// the life of the process and shared by every transport of the class on every thread: a
// class found where the app's loader was on the stack stays usable from the game's own
// threads, and making the channel layer again makes no new global reference.
struct PlayerClass {
    std::string name;      // slashed
    jclass cls = nullptr;  // global reference
    std::mutex mutex;      // guards the rest
    jclass activityClass = nullptr;  // global reference to the class the method IDs belong to
    std::unordered_map<std::string, jmethodID> methods;
};

std::mutex g_playersMutex;
std::vector<PlayerClass*> g_players;  // never freed, as the VM is never destroyed

PlayerClass* KnownPlayer(const std::string& slashed) {
    std::lock_guard lock(g_playersMutex);
    for (PlayerClass* p : g_players)
        if (p->name == slashed) return p;
    return nullptr;
}

// Finds the class with the calling thread's class loader, registers the inbound method on
// it and keeps it; null with the reason in `why` (any exception cleared).
PlayerClass* ResolvePlayer(JNIEnv* env, const std::string& playerClass, std::string& why) {
    const std::string slashed = Slashed(playerClass);
    if (PlayerClass* known = KnownPlayer(slashed)) return known;
    LocalRef<jclass> player(env, env->FindClass(slashed.c_str()));
    if (env->ExceptionCheck() || !player) {
        why = "no player class " + playerClass + " (" + TakeException(env) + ")";
        return nullptr;
    }
    JNINativeMethod native{const_cast<char*>(kNativeName), const_cast<char*>(kNativeSig),
                           reinterpret_cast<void*>(&NativeSendMessage)};
    if (env->RegisterNatives(player.get(), &native, 1) != JNI_OK || env->ExceptionCheck()) {
        why = playerClass + " declares no static native void " + kNativeName + "(String, String, String) (" +
              TakeException(env) + ")";
        return nullptr;
    }
    std::lock_guard lock(g_playersMutex);
    for (PlayerClass* p : g_players)
        if (p->name == slashed) return p;  // another thread resolved it meanwhile
    auto global = static_cast<jclass>(env->NewGlobalRef(player.get()));
    if (!global) {
        env->ExceptionClear();
        why = "no global reference for " + playerClass + " (out of memory)";
        return nullptr;
    }
    auto* p = new PlayerClass;
    p->name = slashed;
    p->cls = global;
    g_players.push_back(p);
    return p;
}

// The activity's method for a message, looked up once per activity class.
jmethodID ActivityMethod(JNIEnv* env, PlayerClass& player, jclass activityClass, const std::string& name) {
    std::lock_guard lock(player.mutex);
    if (!player.activityClass || !env->IsSameObject(player.activityClass, activityClass)) {
        // Another activity class: the IDs found so far belong to the old one.
        if (player.activityClass) env->DeleteGlobalRef(player.activityClass);
        player.methods.clear();
        player.activityClass = static_cast<jclass>(env->NewGlobalRef(activityClass));
        if (!player.activityClass) {
            env->ExceptionClear();
            Log::Error("bridge: JNI call '" + name + "' failed: no global reference (out of memory)");
            return nullptr;
        }
    }
    if (auto found = player.methods.find(name); found != player.methods.end()) return found->second;
    jmethodID method = env->GetMethodID(activityClass, ToModifiedUtf8(name).c_str(), kMessageSig);
    if (Failed(env, "finding the method", name)) return nullptr;
    player.methods.emplace(name, method);
    return method;
}

}  // namespace

struct JniTransport::State {
    PlayerClass* player = nullptr;
    std::string fieldSig;     // "La/b/Activity;"
    jfieldID field = nullptr;  // guarded by the player class's mutex
};

jint JniChannelOnLoad(JavaVM* vm, const JniSettings& settings) {
    JavaVmHost::Adopt(vm);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_VERSION_1_6;
    std::string why;
    if (ResolvePlayer(env, settings.playerClass, why))
        Log::Info("bridge: JNI library loaded; player class " + settings.playerClass + " resolved");
    else
        Log::Error("bridge: JNI library loaded without its player class: " + why);
    return JNI_VERSION_1_6;
}

JniTransport::JniTransport(JniSettings settings)
    : settings_(std::move(settings)), state_(std::make_unique<State>()) {
    state_->fieldSig = "L" + Slashed(settings_.activityType) + ";";
}

JniTransport::~JniTransport() = default;

std::shared_ptr<JniTransport> JniTransport::Create(const JniSettings& settings) {
    const std::string prefix = "bridge: JNI channel layer unavailable, running without one: ";
    std::string why;
    JavaVmOptions vmOptions{settings.libjvm, settings.classPath, settings.vmOptions};
    if (!JavaVmHost::Start(vmOptions, why)) {
        Log::Error(prefix + why);
        return nullptr;
    }
    JNIEnv* env = JavaVmHost::Env();
    if (!env) {
        Log::Error(prefix + "this thread cannot attach to the Java VM");
        return nullptr;
    }
    PlayerClass* player = ResolvePlayer(env, settings.playerClass, why);
    if (!player) {
        Log::Error(prefix + why);
        return nullptr;
    }
    auto transport = std::make_shared<JniTransport>(settings);
    transport->state_->player = player;
    Log::Info("bridge: JNI channel layer through " + settings.playerClass + "." + settings.activityField);
    return transport;
}

std::shared_ptr<JniTransport> JniTransport::Install(const JniSettings& settings) {
    auto transport = Create(settings);
    ClientIdeSystem::SetTransport(transport);
    return transport;
}

bool JniTransport::Send(const std::string& name, const std::string& parameter) {
    JNIEnv* env = JavaVmHost::Env();
    if (!env) {
        Log::Error("bridge: JNI call '" + name + "' has no Java VM on this thread");
        return false;
    }
    State& st = *state_;
    PlayerClass& player = *st.player;
    jfieldID field;
    {
        std::lock_guard lock(player.mutex);
        if (!st.field) {
            st.field = env->GetStaticFieldID(player.cls, settings_.activityField.c_str(), st.fieldSig.c_str());
            if (Failed(env, "finding the activity field", name)) return false;
        }
        field = st.field;
    }
    // Released in reverse: the text, the activity's class, the activity.
    LocalRef<jobject> activity(env, env->GetStaticObjectField(player.cls, field));
    if (Failed(env, "reading the activity", name)) return false;
    if (!activity) {
        Log::Error("bridge: JNI call '" + name + "' found no activity: " + settings_.playerClass + "." +
                   settings_.activityField + " is null");
        return false;
    }
    LocalRef<jclass> activityClass(env, env->GetObjectClass(activity.get()));
    if (Failed(env, "reading the activity's class", name)) return false;
    jmethodID method = ActivityMethod(env, player, activityClass.get(), name);
    if (!method) return false;
    LocalRef<jstring> text(env, env->NewStringUTF(ToModifiedUtf8(parameter).c_str()));
    if (Failed(env, "making the parameter text", name) || !text) return false;
    env->CallVoidMethod(activity.get(), method, text.get());
    return !Failed(env, "call", name);
}
