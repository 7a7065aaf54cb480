/*
 * Parses the run's setting text and installs one transport from it, JNI or the simulator.
 */
#include "game/bridge/channel_layer.h"

#include "game/bridge/channel_simulator.h"
#include "game/bridge/jni_transport.h"

#ifndef LUMO_CHANNEL
#define LUMO_CHANNEL "test"
#endif

std::optional<JniSettings> JniSettingsFromChannel(std::string_view channel) {
    if (channel == "jni") return JniSettings{};
    if (!channel.starts_with("jni:")) return std::nullopt;
    JniSettings settings;
    channel.remove_prefix(4);
    // An empty class, as in "jni:", keeps the default playerClass, so it acts like plain "jni".
    if (!channel.empty()) settings.playerClass = std::string(channel);
    return settings;
}

const char* DefaultChannelLayer() { return LUMO_CHANNEL; }

void InstallChannelLayer(const std::string& channel, const std::string& video) {
    // The conditional yields a string by value, which the reference keeps alive until the function
    // ends.
    const std::string& setting = channel.empty() ? std::string(DefaultChannelLayer()) : channel;
    if (auto jni = JniSettingsFromChannel(setting)) {
        JniTransport::Install(*jni);
        return;
    }
    ChannelSimulator::Install(setting, video);
}
