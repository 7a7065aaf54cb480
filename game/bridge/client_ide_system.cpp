/*
 * Sends game requests to the native channel layer as a name and one text parameter. The routes log
 * the request, park its callback in the live ClientIdeMessage and finish in ClientCell, which
 * shows the message to the observers and then passes it to the transport. Parking has to come
 * before sending, because a transport may answer while Send is still running. Transport and
 * observers sit in one process-wide state that is built on first use and has no lock, so calls
 * must not overlap across threads.
 */
#include "game/bridge/client_ide_system.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/core.h"
#include "game/bridge/channel_transport.h"
#include "game/bridge/client_ide_message.h"

namespace {

constexpr const char* kBlue = "#005aff";
constexpr const char* kYellow = "#fbff00";
constexpr const char* kPictureYellow = "#fbff11";

struct BridgeState {
    std::shared_ptr<ChannelTransport> transport = std::make_shared<ScriptedTransport>();
    std::vector<std::pair<int, ClientIdeSystem::CellObserver>> observers;
    int nextObserver = 1;
};

BridgeState& St() {
    // Made on first use, so the reset hook exists whenever there is bridge state to reset.
    static BridgeState* s = [] {
        // Never deleted, so code that runs during static destruction can still reach the state.
        auto* st = new BridgeState();
        // The hook calls St() again, which is fine only once this initializer has returned. It
        // keeps the installed transport and the observers; the remembered camera size goes back to
        // 0, which the screen fit reads as "nothing remembered yet".
        lumo::Engine::AddResetHook([] {
            ClientIdeMessage::OldorthographicSize = 0.0f;
            if (auto t = St().transport) t->OnEngineReset();
        });
        return st;
    }();
    return *s;
}

void LogCell(const char* color, const std::string& name, const std::string& parameter) {
    lumo::Log::Info(std::string("<color=") + color + "> ============== Cell: " + name + " , parame: " + parameter +
                    " ============ </color>");
}

// The live receiver, or null with an error line naming the abandoned request.
ClientIdeMessage* ReceiverFor(const std::string& name) {
    ClientIdeMessage* r = ClientIdeMessage::Instance();
    if (!r) lumo::Log::Error("bridge: no ClientIdeMessage receiver; request '" + name + "' abandoned");
    return r;
}

std::string NumberText(float v) {
    // Shortest text that reads back as the same float: "0", "1.5", "0.1".
    // (printf's shortest-precision search: the browser build's C++ library has no
    // floating-point to_chars.)
    char buf[32];
    // Nine significant digits are enough to restore any float, so the loop ends with an exact text
    // at the latest there. For 1.5, one digit gives "2", which reads back differently, and two
    // digits give "1.5".
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

}  // namespace

void ClientIdeSystem::Control(const std::string& name, const std::string& parameter, BoolCallback callback) {
    if (ClientIde::IsShortcutName(name))
        IS_ORBEX_C_CLIENT(name, parameter, std::move(callback));
    else
        IS_ORBEX_CLIENT(name, parameter, std::move(callback));
}

void ClientIdeSystem::IS_ORBEX_CLIENT(const std::string& name, const std::string& parameter, BoolCallback callback) {
    LogCell(kBlue, name, parameter);
    if (ClientIde::IsVideoName(name)) {
        ClientIdeMessage* r = ClientIdeMessage::Instance();
        if (!r) {
            // Without a receiver, a video request that wants an answer stops here, and ReceiverFor
            // is called just for its error line. One without a callback needs no slot and is still
            // sent.
            if (callback) return (void)ReceiverFor(name);
        } else {
            // A new video supersedes the one still pending: its answer belongs to this one.
            r->Action = std::move(callback);
        }
    }
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_ORBEX_C_CLIENT(const std::string& name, const std::string& parameter, BoolCallback callback) {
    LogCell(kYellow, name, parameter);
    ClientIdeMessage* r = ReceiverFor(name);
    if (!r) return;
    // An empty callback is queued too: replies are matched by order alone, so a skipped entry
    // would shift later answers to the wrong request.
    r->ActionBool.push_back(std::move(callback));
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_ORBEX_CLIENT_IMG(const std::string& name, const std::string& parameter,
                                          SpriteCallback callback, lumo::Component* requester) {
    LogCell(kPictureYellow, name, parameter);
    ClientIdeMessage* r = ReceiverFor(name);
    if (!r) return;
    // The flag records that a requester was given, because an empty reference alone could mean
    // either "none given" or "destroyed since".
    r->ActionIMG.push_back({std::move(callback), requester, requester != nullptr});
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_ORBEX_CLIENT_CHANNEL(const std::string& name, const std::string& parameter,
                                              ChannelCallback callback) {
    LogCell(kYellow, name, parameter);
    ClientIdeMessage* r = ReceiverFor(name);
    if (!r) return;
    r->ActionCh.push_back(std::move(callback));
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_ORBEX_AB_PATH(const std::string& name, const std::string& parameter, TextsCallback callback) {
    LogCell(kYellow, name, parameter);
    ClientIdeMessage* r = ReceiverFor(name);
    if (!r) return;
    r->ActionAb = std::move(callback);
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_ORBEX_RPK_AD(const std::string& name, RpkAdCallback callback) {
    lumo::Log::Info("<color=#fbff00> ============== Cell: 请求AD参数 ============ </color>");
    ClientIdeMessage* r = ReceiverFor(name);
    if (!r) return;
    r->ActionRpkAd.push_back(std::move(callback));
    ClientCell(name, "");
}

void ClientIdeSystem::Is_ORBEX_RPK_YSVAL(const std::string& name, TextCallback callback) {
    lumo::Log::Info("<color=#fbff00> ============== Cell: " + name + " , parame: 隐私政策内容 ============ </color>");
    ClientIdeMessage* r = ReceiverFor(name);
    if (!r) return;
    r->ActionString = std::move(callback);
    ClientCell(name, "");
}

// For example, ("bgm", true, 0, 1.5) becomes "bgm_true_0_1.5".
std::string ClientIdeSystem::AudioParameter(const std::string& res, bool open, float openTime, float duration) {
    return res + "_" + (open ? "true" : "false") + "_" + NumberText(openTime) + "_" + NumberText(duration);
}

void ClientIdeSystem::IS_AUDIO_CLIENT(int name, const std::string& str, bool open, float openTime, float duration) {
    static constexpr std::array<const char*, 9> kMethods = {
        "", "PlayMusic", "PlaySound", "OpenMusic", "OpenSound", "StopMusic", "StopSound", "PauseMusic", "PauseSound"};
    // Must precede the array access: a negative code would turn into a huge index in the size_t
    // cast. Code 0 passes and is sent with an empty name.
    if (name < 0 || name >= int(kMethods.size())) {
        lumo::Log::Error("bridge: audio code " + std::to_string(name) + " is not 0..8; command dropped");
        return;
    }
    ClientCell(kMethods[size_t(name)], AudioParameter(str, open, openTime, duration));
}

void ClientIdeSystem::ClientCell(const std::string& name, const std::string& parameter) {
    BridgeState& s = St();
    // Working on the copy means an observer added during this loop first sees the next message,
    // and one removed during it still gets this one.
    auto observers = s.observers;  // an observer may add or remove observers
    for (auto& observer : observers)
        lumo::Engine::Guard("bridge observer", [&] { observer.second(name, parameter); });
    // Read after the observers ran, so a transport installed by one of them already receives this
    // message. The local reference keeps the object alive if Send leads to SetTransport.
    std::shared_ptr<ChannelTransport> transport = s.transport;
    // Stays false when no transport is installed or Send does not return normally, so both cases
    // reach the error line below.
    bool sent = false;
    if (transport) lumo::Engine::Guard("bridge transport", [&] { sent = transport->Send(name, parameter); });
    if (!sent) lumo::Log::Error("bridge: the native call '" + name + "' failed; request abandoned");
}

void ClientIdeSystem::SetTransport(std::shared_ptr<ChannelTransport> transport) {
    St().transport = std::move(transport);
}

std::shared_ptr<ChannelTransport> ClientIdeSystem::Transport() { return St().transport; }

// Ids count up from 1 and are not reused, so a stale id cannot remove a later observer.
int ClientIdeSystem::AddCellObserver(CellObserver observer) {
    BridgeState& s = St();
    s.observers.emplace_back(s.nextObserver, std::move(observer));
    return s.nextObserver++;
}

void ClientIdeSystem::RemoveCellObserver(int id) {
    std::erase_if(St().observers, [id](auto& o) { return o.first == id; });
}

// The id counter runs on, and callbacks already pending in a live receiver are left in place.
void ClientIdeSystem::ResetForTests() {
    BridgeState& s = St();
    s.transport = std::make_shared<ScriptedTransport>();
    s.observers.clear();
    ClientIdeMessage::SetObjectName(ClientIdeMessage::kDefaultObjectName);
    ClientIdeMessage::OldorthographicSize = 0.0f;
}
