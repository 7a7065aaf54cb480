/*
 * Keeps outbound messages in a list that can be searched, and posts scripted replies into the
 * engine inbox.
 */
#include "game/bridge/channel_transport.h"

#include "engine/core/core.h"
#include "game/bridge/client_ide_message.h"

bool ScriptedTransport::Send(const std::string& name, const std::string& parameter) {
    sent_.push_back({name, parameter});
    return true;
}

int ScriptedTransport::CountSent(std::string_view name) const {
    int n = 0;
    for (const auto& m : sent_) n += m.name == name;
    return n;
}

const SentMessage* ScriptedTransport::LastSent(std::string_view name) const {
    // Walks backwards so the first match is the newest. The pointer refers into sent_, so a later
    // Send or ClearSent can invalidate it.
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it)
        if (name.empty() || it->name == name) return &*it;
    return nullptr;
}

void ScriptedTransport::Reply(const std::string& method, const std::string& arg) {
    lumo::Engine::PostMessage(ClientIdeMessage::ObjectName(), method, arg);
}
