#include "game/bridge/jni_transport.h"

#include <algorithm>
#include <cstring>

#include "engine/core/core.h"
#include "game/bridge/client_ide_system.h"
#include "game/bridge/java_vm.h"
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

}  // namespace

JniTransport::JniTransport(JniSettings settings)
    : settings_(std::move(settings)),
      classPath_(Slashed(settings_.playerClass)),
      fieldSig_("L" + Slashed(settings_.activityType) + ";") {}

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
    auto transport = std::make_shared<JniTransport>(settings);
    std::string cls = transport->classPath_;
    LocalRef<jclass> player(env, env->FindClass(cls.c_str()));
    if (env->ExceptionCheck() || !player) {
        Log::Error(prefix + "no player class " + settings.playerClass + " (" + TakeException(env) + ")");
        return nullptr;
    }
    JNINativeMethod native{const_cast<char*>(kNativeName), const_cast<char*>(kNativeSig),
                           reinterpret_cast<void*>(&NativeSendMessage)};
    if (env->RegisterNatives(player.get(), &native, 1) != JNI_OK || env->ExceptionCheck()) {
        Log::Error(prefix + settings.playerClass + " declares no static native void " + kNativeName +
                   "(String, String, String) (" + TakeException(env) + ")");
        return nullptr;
    }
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
    // Released in reverse: the text, the activity's class, the activity, the player class.
    LocalRef<jclass> player(env, env->FindClass(classPath_.c_str()));
    if (Failed(env, "finding the player class", name) || !player) return false;
    jfieldID field = env->GetStaticFieldID(player.get(), settings_.activityField.c_str(), fieldSig_.c_str());
    if (Failed(env, "finding the activity field", name)) return false;
    LocalRef<jobject> activity(env, env->GetStaticObjectField(player.get(), field));
    if (Failed(env, "reading the activity", name)) return false;
    if (!activity) {
        Log::Error("bridge: JNI call '" + name + "' found no activity: " + settings_.playerClass + "." +
                   settings_.activityField + " is null");
        return false;
    }
    LocalRef<jclass> activityClass(env, env->GetObjectClass(activity.get()));
    if (Failed(env, "reading the activity's class", name)) return false;
    jmethodID method = env->GetMethodID(activityClass.get(), ToModifiedUtf8(name).c_str(), kMessageSig);
    if (Failed(env, "finding the method", name)) return false;
    LocalRef<jstring> text(env, env->NewStringUTF(ToModifiedUtf8(parameter).c_str()));
    if (Failed(env, "making the parameter text", name) || !text) return false;
    env->CallVoidMethod(activity.get(), method, text.get());
    return !Failed(env, "call", name);
}
