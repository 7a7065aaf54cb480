#include "content/content.h"

#include "content/city/city_builder.h"
#include "content/sandbox/sandbox.h"
#include "content/scenes/range_scene.h"
#include "content/scenes/game_scene.h"
#include "content/scenes/garage_scene.h"
#include "content/scenes/on_foot_scene.h"
#include "content/scenes/shell_scenes.h"
#include "content/scenes/standalone_scenes.h"
#include "content/ui/canvas.h"
#include "content/ui/reward_layouts.h"
#include "content/ui/game_layouts.h"
#include "content/ui/lucky_bag_layouts.h"
#include "content/ui/privacy_layouts.h"
#include "content/ui/range_layouts.h"
#include "content/ui/shell_layouts.h"
#include "content/ui/character_shop_layouts.h"
#include "content/ui/shop_layouts.h"
#include "content/ui/sounds.h"
#include "engine/core/core.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/channel_layer.h"
#include "game/bridge/client_ide_message.h"
#include "game/shell/focus_pause.h"
#include "game/shell/language_manager.h"
#include "game/shell/scene_scripts.h"

namespace content {

namespace {

// The game's one receiver of native replies; it moves to the persistent scene by itself.
void CreateChannelReceiver() {
    lumo::GameObject* obj = lumo::GameObject::Create(ClientIdeMessage::ObjectName());
    auto* receiver = obj->AddComponent<ClientIdeMessage>();
    receiver->width = 1920;  // design resolution of every layout
    receiver->height = 1080;
}

// What the boot scene leaves behind for every later scene; made on the way into a scene
// that a play-test starts in directly.
void EnsureGameServices() {
    if (!ClientIdeMessage::Instance()) CreateChannelReceiver();
    if (!LanguageManager::isLoad) lumo::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
}

}  // namespace

void RegisterAll(const GameOptions& options) {
    // Desktop and headless runs have no distributor layer: the simulator answers instead,
    // unless the channel setting asks for the Java one.
    InstallChannelLayer(options.channel, options.video);
    LanguageManager::SetLanguageOverride(options.lang);  // --lang en|zh beats the system language
    AdShow::SetLanguageSource(&LanguageManager::IsChinese);  // the bridge's texts follow it
    FocusPause::Install();  // switching away pauses the level and the sound
    RegisterSandbox();
    city::RegisterCityScene();
    RegisterCanvas();
    RegisterSounds();
    shell::RegisterFlowLayouts();
    shell::RegisterRewardLayouts();
    shell::RegisterLuckyBagLayouts();
    shell::RegisterShopLayouts();
    shell::RegisterFlowScenes(&shops::DressMenuScene);  // the garage's cars stand in the menu scene
    level::RegisterGameLayouts();
    level::RegisterGameScene(EnsureGameServices);
    shell::RegisterPrivacyScreens();
    level::RegisterStandaloneScenes(EnsureGameServices);
    onfoot::RegisterOnFootScene(EnsureGameServices);
    shell::RegisterRangeLayouts();
    shell::RegisterCharacterShopLayouts();
    range::RegisterRangeScene(EnsureGameServices);
    shops::RegisterFreeDriveScene(EnsureGameServices);

    lumo::SceneManager::Register("Boot", kBootSceneIndex, [] {
        CreateChannelReceiver();
        // Consent once per installation, then the health advice, then the start screen.
        shell::BuildBootPrivacyScreen();
        // Re-applies the language's pictures and captions after every scene load.
        lumo::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
        lumo::Log::Info("boot scene loaded");
    });
}

}  // namespace content
