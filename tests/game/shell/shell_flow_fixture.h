#pragma once
// The menu shell as the game builds it: the persistent canvas, the real layouts and scenes
// of the flow screens and the level, the sounds, the receiver, and a scripted channel layer that answers
// only when a test tells it to.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/game_scene.h"
#include "content/scenes/shell_scenes.h"
#include "content/ui/canvas.h"
#include "content/ui/game_layouts.h"
#include "content/ui/shell_layouts.h"
#include "content/ui/sounds.h"
#include "engine/assets/assets.h"
#include "engine/prefs/prefs.h"
#include "engine/render/texture.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/base64.h"
#include "game/bridge/channel_transport.h"
#include "game/bridge/client_ide_message.h"
#include "game/bridge/client_ide_system.h"
#include "game/shell/base_panel.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/language_manager.h"
#include "game/shell/ui_manager.h"
#include "tests/game/channel_fixture.h"

namespace shell_flow_test {

// Stands in for the brawn reward panel, whose screen comes with the rewards.
class BrawnPanel : public BasePanel {
public:
    void Init() override {}
};

class FlowTest : public game_test::ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        lumo::SetResourceRoot(LUMO_TEST_SOURCE_DIR);
        content::RegisterCanvas();
        content::RegisterSounds();
        content::shell::RegisterFlowLayouts();
        content::shell::RegisterFlowScenes();
        content::level::RegisterGameLayouts();
        content::level::RegisterGameScene();
        AdShow::SetLanguageSource(&LanguageManager::IsChinese);  // as the game wires it
        receiver = MakeReceiver()->gameObject();
        lumo::SceneManager::DontDestroyOnLoad(receiver);
    }

    UIManager& ui() { return UIManager::Instance(); }
    BrawnManager& profile() { return BrawnManager::Instance(); }

    // A profile that has been through its first launch.
    void Profile(int brawns, int levels, const std::string& clock = "") {
        lumo::Prefs::SetInt(BrawnManager::firstValueName, 1);
        lumo::Prefs::SetInt("TestBrawns", brawns);
        lumo::Prefs::SetInt("TestLevels", levels);
        lumo::Prefs::SetString("TestBrawnsTime", clock.empty() ? lumo::WallClock::Now().ToString() : clock);
    }
    void RegisterBrawnPanel() { RegisterPanelLayout<BrawnPanel>([](BrawnPanel&) {}); }

    // The object at a path (as the play-testing harness finds it).
    lumo::GameObject* At(const std::string& path) { return lumo::GameObject::FindPath(path, true); }
    lumo::Text* TextAt(const std::string& path) {
        lumo::GameObject* obj = At(path);
        return obj ? obj->GetComponent<lumo::Text>() : nullptr;
    }
    bool Active(const std::string& path) {
        lumo::GameObject* obj = At(path);
        return obj && obj->ActiveInHierarchy();
    }
    // A click where a finger would land: the centre of the object's rect, through the
    // event system (so whatever lies on top there takes it).
    void Click(const std::string& path) {
        lumo::GameObject* obj = At(path);
        ASSERT_NE(obj, nullptr) << path;
        lumo::Vec2 p = lumo::GetRect(obj)->ScreenRect().Center();
        lumo::EventSystem* events = lumo::EventSystem::Current();
        ASSERT_NE(events, nullptr);
        events->SimulateClick(p);
    }
    int Sent(const std::string& name, const std::string& param) const {
        int n = 0;
        for (const SentMessage& m : transport->Sent()) n += m.name == name && m.parameter == param;
        return n;
    }

    lumo::GameObject* receiver = nullptr;
};

// A 4 x 2 picture as the channel sends it: PNG bytes in Base64.
inline std::string PngBase64() { return EncodeBase64(game_test::PngBytes(4, 2, lumo::Color{0.2f, 0.6f, 1, 1})); }

}  // namespace shell_flow_test
