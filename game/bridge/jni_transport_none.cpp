// Builds made without a JDK have no JNI channel layer: asking for one is a log line and the
// game runs without a channel layer.
#include "engine/core/core.h"
#include "game/bridge/client_ide_system.h"
#include "game/bridge/jni_transport.h"

struct JniTransport::State {};

JniTransport::JniTransport(JniSettings settings) : settings_(std::move(settings)) {}
JniTransport::~JniTransport() = default;

std::shared_ptr<JniTransport> JniTransport::Create(const JniSettings&) {
    lumo::Log::Error("bridge: JNI channel layer unavailable, running without one: this build has no JNI support "
                     "(no JDK when it was built)");
    return nullptr;
}

std::shared_ptr<JniTransport> JniTransport::Install(const JniSettings& settings) {
    auto transport = Create(settings);
    ClientIdeSystem::SetTransport(transport);
    return transport;
}

bool JniTransport::Send(const std::string&, const std::string&) { return false; }
