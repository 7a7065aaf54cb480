// Play-testing scripts as `lumo --script` reads and runs them: every line through the
// harness's own parsing and commands, against a small stand-in for the game (a menu
// panel with a button and a text, a camera, a car body, the channel receiver) booted
// once. Each input is one script with a frame budget of three frames (the
// harness's --seconds), so waits and frame counts of any size end at once.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "apps/lumo/app.h"
#include "apps/lumo/harness_hooks.h"
#include "apps/lumo/playtest/session.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/bridge/client_ide_message.h"
#include "game/bridge/client_ide_system.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path dir = [] {
        fs::path d = fuzz::ScratchPath("script");
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void BuildStandIn() {
    lumo::Engine::Reset();
    lumo::Screen::SetSize(1920, 1080);
    lumo::GameObject* canvas = lumo::CreateCanvas("Canvas");
    lumo::GameObject* panel = lumo::CreateUIObject("MainPanel", canvas->transform());
    lumo::GameObject* play = lumo::CreateUIObject("playBtn", panel->transform());
    static_cast<lumo::RectTransform*>(play->transform())->SetSizeDelta({300, 120});
    play->AddComponent<lumo::Image>();
    play->AddComponent<lumo::Button>()->onClick.AddListener([] { lumo::Log::Info("playBtn pressed"); });
    lumo::GameObject* coins = lumo::CreateUIObject("coins", panel->transform());
    coins->AddComponent<lumo::Text>()->text = "150";
    lumo::GameObject* events = lumo::GameObject::Create("EventSystem");
    events->AddComponent<lumo::EventSystem>();

    lumo::GameObject* cam = lumo::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<lumo::Camera>();
    cam->transform()->SetPosition({0, 5, -10});
    lumo::GameObject* car = lumo::GameObject::Create("Car");
    car->AddComponent<lumo::BoxCollider>();
    car->AddComponent<lumo::Rigidbody>();

    lumo::GameObject* receiver = lumo::GameObject::Create(ClientIdeMessage::ObjectName());
    receiver->AddComponent<ClientIdeMessage>();
    lumo::Engine::Step(1.0 / 60);
}

}  // namespace

// The game's face, as the harness sees it, on the stand-in.
namespace lumo_app {

bool Boot(const Options& opt) {
    static bool built = false;
    lumo::Prefs::Clear();
    lumo::Prefs::Open(opt.dataDir);
    if (!built) BuildStandIn();
    built = true;
    return true;
}
void Frame(double realSeconds) { lumo::Engine::Step(realSeconds); }
void StopTools() {}
void Shutdown() {}
bool BeginPlaytest(const Options&) { return true; }

std::string HarnessHooks::ReceiverName() { return ClientIdeMessage::ObjectName(); }
bool HarnessHooks::SetChannelAuto(bool) { return false; }
void HarnessHooks::ObserveBridge(std::function<void(const std::string&, const std::string&)> fn) {
    static int id = 0;
    if (id) ClientIdeSystem::RemoveCellObserver(id);
    id = fn ? ClientIdeSystem::AddCellObserver(std::move(fn)) : 0;
}
bool HarnessHooks::Screenshot(const std::string&) { return false; }
bool HarnessHooks::OpenRenderer(int, int, std::string& why) {
    why = "no renderer in the fuzz target";
    return false;
}
void HarnessHooks::CloseRenderer() {}

}  // namespace lumo_app

namespace playtest {
void StartAutoplay(int) { lumo::Log::Info("autoplay: on"); }
void StopAutoplay() { lumo::Log::Info("autoplay: off"); }
}  // namespace playtest

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    // The harness prints every log line and message; nobody reads them here.
    if (!std::freopen("/dev/null", "w", stdout)) fuzz::Fail("cannot silence standard output");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path script = Folder() / "input.lumo";
    std::ofstream(script, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    lumo_app::Options opt;
    opt.script = script.string();
    opt.dataDirGiven = true;  // and no folder: the store lives in memory, the same to every command
    opt.seconds = 0.05;
    int rc = lumo_app::RunScript(opt);
    if (rc != 0 && rc != 1) fuzz::Fail("the harness ended neither passed nor failed", std::to_string(rc));
    return 0;
}
