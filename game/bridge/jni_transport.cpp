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

// Player classes resolved so far, by slashed name, each held by a global reference for
// the life of the process: a class found where the app's loader was on the stack stays
// usable from the game's own threads, and creating the channel layer again makes no new
// global reference.
std::mutex g_playersMutex;
std::vector<std::pair<std::string, jclass>> g_players;

jclass KnownPlayer(const std::string& slashed) {
    std::lock_guard lock(g_playersMutex);
    for (const auto& [name, cls] : g_players)
        if (name == slashed) return cls;
    return nullptr;
}

// Finds the class with the calling thread's class loader, registers the inbound method on
// it and keeps it; null with the reason in `why` (any exception cleared).
jclass ResolvePlayer(JNIEnv* env, const std::string& playerClass, std::string& why) {
    const std::string slashed = Slashed(playerClass);
    if (jclass known = KnownPlayer(slashed)) return known;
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
    for (const auto& [name, cls] : g_players)
        if (name == slashed) return cls;  // another thread resolved it meanwhile
    auto global = static_cast<jclass>(env->NewGlobalRef(player.get()));
    if (!global) {
        why = "no global reference for " + playerClass + " (out of memory)";
        env->ExceptionClear();
        return nullptr;
    }
    g_players.emplace_back(slashed, global);
    return global;
}

}  // namespace

struct JniTransport::State {
    jclass player = nullptr;  // one of g_players: never released
    std::string fieldSig;     // "La/b/Activity;"
    // The game may send from more than one thread; the caches are shared.
    std::mutex mutex;
    jfieldID field = nullptr;
    jclass activityClass = nullptr;  // global reference to the class the method IDs belong to
    std::unordered_map<std::string, jmethodID> methods;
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

JniTransport::~JniTransport() {
    if (!state_->activityClass) return;
    if (JNIEnv* env = JavaVmHost::Env()) env->DeleteGlobalRef(state_->activityClass);
}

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
    jclass player = ResolvePlayer(env, settings.playerClass, why);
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
    jfieldID field;
    {
        std::lock_guard lock(st.mutex);
        if (!st.field) {
            st.field = env->GetStaticFieldID(st.player, settings_.activityField.c_str(), st.fieldSig.c_str());
            if (Failed(env, "finding the activity field", name)) return false;
        }
        field = st.field;
    }
    // Released in reverse: the text, the activity's class, the activity.
    LocalRef<jobject> activity(env, env->GetStaticObjectField(st.player, field));
    if (Failed(env, "reading the activity", name)) return false;
    if (!activity) {
        Log::Error("bridge: JNI call '" + name + "' found no activity: " + settings_.playerClass + "." +
                   settings_.activityField + " is null");
        return false;
    }
    LocalRef<jclass> activityClass(env, env->GetObjectClass(activity.get()));
    if (Failed(env, "reading the activity's class", name)) return false;
    jmethodID method;
    {
        std::lock_guard lock(st.mutex);
        if (!st.activityClass || !env->IsSameObject(st.activityClass, activityClass.get())) {
            // Another activity class: the IDs found so far belong to the old one.
            if (st.activityClass) env->DeleteGlobalRef(st.activityClass);
            st.activityClass = static_cast<jclass>(env->NewGlobalRef(activityClass.get()));
            st.methods.clear();
            if (!st.activityClass || !env->IsSameObject(st.activityClass, activityClass.get())) {
                env->ExceptionClear();
                Log::Error("bridge: JNI call '" + name + "' failed: no global reference (out of memory)");
                return false;
            }
        }
        auto found = st.methods.find(name);
        if (found != st.methods.end()) {
            method = found->second;
        } else {
            method = env->GetMethodID(activityClass.get(), ToModifiedUtf8(name).c_str(), kMessageSig);
            if (Failed(env, "finding the method", name)) return false;
            st.methods.emplace(name, method);
        }
    }
    LocalRef<jstring> text(env, env->NewStringUTF(ToModifiedUtf8(parameter).c_str()));
    if (Failed(env, "making the parameter text", name) || !text) return false;
    env->CallVoidMethod(activity.get(), method, text.get());
    return !Failed(env, "call", name);
}
