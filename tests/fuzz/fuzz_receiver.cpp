// The native channel layer's replies, as they enter the game: a text posted to the
// receiver's inbox, delivered by the next frame to the receiver method it names. Built
// once per group of methods (FUZZ_METHODS, comma-separated, set by the build); when a group
// has several, the first byte of the input picks one (by value modulo their count) and the
// rest is the text. Before each input the requests those methods answer are pending, so
// the callbacks run too; the views the receiver forwards to are the game's own components
// (the operation events, the advertising mask, the polling video button).
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/render/texture.h"
#include "engine/ui/ui.h"
#include "game/bridge/channel_obj.h"
#include "game/bridge/channel_transport.h"
#include "game/bridge/client_ide_message.h"
#include "game/bridge/client_ide_system.h"
#include "game/bridge/k_ad_mask.h"
#include "game/bridge/k_automatic_polling_ad.h"
#include "game/bridge/privacy_policy.h"
#include "tests/fuzz/fuzz_support.h"

#ifndef FUZZ_METHODS
#error "FUZZ_METHODS names the receiver methods this target feeds"
#endif

namespace {

using lumo::GameObject;

std::vector<std::string> Methods() {
    std::vector<std::string> out;
    std::string all = FUZZ_METHODS;
    size_t start = 0;
    for (;;) {
        size_t comma = all.find(',', start);
        out.push_back(all.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// The prefabs the receiver builds under itself, as the game's content wires them, with
// plain objects for the event scenes (their panels are not what is fed here).
void RegisterPrefabs() {
    lumo::Assets::RegisterPrefab("Prefabs/DPrivacyPolicy",
                                 [](lumo::Transform* parent) { return GameObject::Create("DPrivacyPolicy", parent); });
    lumo::Assets::RegisterPrefab("Prefabs/FDYEvent", [](lumo::Transform* parent) { return GameObject::Create("FDYEvent", parent); });
    lumo::Assets::RegisterPrefab("Prefabs/FDEvent", [](lumo::Transform* parent) { return GameObject::Create("FDEvent", parent); });
    lumo::Assets::RegisterPrefab("Prefabs/KOperate", [](lumo::Transform* parent) {
        GameObject* root = GameObject::Create("KOperate", parent);
        auto* op = root->AddComponent<KOperateFunction>();
        op->LBR = "Prefabs/FDYEvent";
        op->RP = "Prefabs/FDEvent";
        op->entranceArr = {true, false, true};
        for (int i = 0; i < 3; ++i)
            op->customizeImgArr.push_back(lumo::Sprite::Create(lumo::Texture::Solid(4, 4, lumo::Color::White())));
        return root;
    });
}

struct Game {
    ClientIdeMessage* receiver = nullptr;
    GameObject* operate = nullptr;
    std::shared_ptr<ScriptedTransport> transport;
    std::vector<std::string> methods = Methods();
};

Game& TheGame() {
    static Game game = [] {
        Game g;
        fuzz::QuietLog();
        lumo::Engine::Reset();
        lumo::Prefs::Clear();
        lumo::Screen::SetSize(1920, 1080);
        ClientIdeSystem::ResetForTests();
        g.transport = std::static_pointer_cast<ScriptedTransport>(ClientIdeSystem::Transport());
        RegisterPrefabs();
        lumo::CreateCanvas("Canvas");
        GameObject* obj = GameObject::Create(ClientIdeMessage::ObjectName());
        g.receiver = obj->AddComponent<ClientIdeMessage>();
        g.operate = obj->transform()->Find("KOperate")->gameObject();

        GameObject* maskHolder = GameObject::Create("KADMask");
        auto* mask = maskHolder->AddComponent<KADMask>();
        mask->View = GameObject::Create("View", maskHolder->transform());
        GameObject* pollHolder = GameObject::Create("KAutomaticPollingAd");
        auto* poll = pollHolder->AddComponent<KAutomaticPollingAd>();
        poll->button = GameObject::Create("button", pollHolder->transform());
        lumo::Engine::Step(1.0 / 60);
        return g;
    }();
    return game;
}

// What the game has asked for and not yet been answered, kept short.
void Ask(Game& g) {
    ClientIdeMessage& r = *g.receiver;
    if (r.ActionCh.size() < 2) ClientIdeSystem::Control(ClientIde::ChannelInfo, [](const ChannelObj&) {});
    if (!r.Action) ClientIdeSystem::Control(ClientIde::Video, "coins", [](bool) {});
    if (r.ActionIMG.size() < 2) ClientIdeSystem::Control(ClientIde::Img, 1, [](std::shared_ptr<lumo::Sprite>) {});
    if (r.ActionRpkAd.size() < 2) ClientIdeSystem::Control(ClientIde::GetADInfo, [](const RpkADInfo&) {});
    if (r.ActionBool.size() < 2) ClientIdeSystem::Control(ClientIde::hasShortcut, [](bool) {});
    if (!r.ActionString) ClientIdeSystem::Control(ClientIde::YsclVal, [](const std::string&) {});
    if (!r.ActionAb) ClientIdeSystem::Control(ClientIde::ABPath, [](const std::vector<std::string>&) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Game& g = TheGame();
    size_t skip = 0;
    const std::string* method = &g.methods[0];
    if (g.methods.size() > 1) {
        if (size == 0) return 0;
        method = &g.methods[data[0] % g.methods.size()];
        skip = 1;
    }
    Ask(g);
    lumo::Engine::PostMessage(ClientIdeMessage::ObjectName(), *method, fuzz::Text(data + skip, size - skip));
    lumo::Engine::Step(1.0 / 60);
    if (*method == "callImgArr") lumo::Engine::Step(1.0 / 60);  // a picture decoded on the way lands here

    if (ClientIdeMessage::Instance() != g.receiver) fuzz::Fail("the receiver did not survive a reply");
    // The events a reply started go, so the next input meets the same game.
    if (g.operate->transform()->ChildCount() > 0) {
        for (lumo::Transform* child : g.operate->transform()->Children()) GameObject::Destroy(child->gameObject());
        lumo::Engine::Step(1.0 / 60);
    }
    g.transport->ClearSent();
    return 0;
}
