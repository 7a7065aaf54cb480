#pragma once
// The channel layer of Android builds: the distributor's Java code behind the running
// activity, reached through JNI. Also runs on the desktop against an in-process JVM.
//
// Outbound, each message is one synchronous Java call on the calling thread:
//   1 read the player class's static field "currentActivity" (the player class is the
//     engine's Java class that owns the running activity);
//   2 call the activity's method named after the message, void NAME(String parameter).
// The player class is resolved once and held by a global reference: an app's classes come
// from the app's own class loader, which FindClass only uses while Java code of the app is
// on the stack (JNI_OnLoad, a call in from Java), never on the game loop's native thread.
// The library's JNI_OnLoad (jni_onload.cpp) resolves the build's player class there; Create
// falls back to FindClass on its own thread (desktop runs, where the class path holds it).
// The field and the activity's method IDs are looked up once and kept; a new activity of
// another class starts the method cache afresh.
// A pending Java exception after any step is described in the log, cleared, and the
// message counts as failed (the bridge logs it as abandoned; a callback it registered
// stays pending). Every local reference made on the way is released on every path, so a
// long session never fills the thread's local frame.
//
// Inbound, the player class declares
//   static native void SendMessage(String objectName, String methodName, String text);
// which the Java side may call from any thread. It only queues the message into the
// engine's inbox; the receiver gets it on the main thread at the start of the next frame.
//
// Strings cross as modified UTF-8 in both directions (see modified_utf8.h).
//
// Chosen at start with the channel setting "jni" or "jni:CLASS" (dotted or slashed class
// name). A missing JVM, player class or native declaration is one log line and the game
// runs with no channel layer: requests go nowhere and are logged as abandoned.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/bridge/channel_transport.h"

struct JniSettings {
    static constexpr const char* kDefaultPlayerClass = "city.lumo.app.LumoPlayer";
    std::string playerClass = kDefaultPlayerClass;
    std::string activityField = "currentActivity";
    std::string activityType = "android.app.Activity";  // the field's declared class
    // Desktop runs start a VM of their own (java_vm.h); a phone's VM is already running.
    std::string libjvm;                    // empty: found from JAVA_HOME or the default JDK
    std::string classPath;                 // empty: $CLASSPATH
    std::vector<std::string> vmOptions;
};

// "jni" (the default player class) or "jni:CLASS"; nothing for any other channel text.
std::optional<JniSettings> JniSettingsFromChannel(std::string_view channel);

class JniTransport : public ChannelTransport {
public:

    // Starts (or adopts) the VM, finds the player class and registers the inbound native
    // method; null, with one error line, when any of that fails.
    static std::shared_ptr<JniTransport> Create(const JniSettings& settings);
    // Create, then make it the bridge's transport; on failure the bridge gets none.
    static std::shared_ptr<JniTransport> Install(const JniSettings& settings);

    bool Send(const std::string& name, const std::string& parameter) override;
    const JniSettings& Settings() const { return settings_; }

    explicit JniTransport(JniSettings settings);
    ~JniTransport() override;

    struct State;  // the Java handles and the lookup caches (jni_transport.cpp)

private:
    JniSettings settings_;
    std::unique_ptr<State> state_;
};
