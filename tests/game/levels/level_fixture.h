#pragma once
// The game scene as the game builds it, entered on a chosen level slot.
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/levels/game_panel.h"
#include "game/levels/lumo_gameplay.h"
#include "game/shell/lost_panel.h"
#include "game/shell/msg_panel.h"
#include "game/shell/pause_panel.h"
#include "tests/game/shell/shell_flow_fixture.h"

namespace level_test {

class LevelTest : public shell_flow_test::FlowTest {
protected:
    // Loads "GameScene" on slot and runs the frame in which the controller starts.
    Lumo_Gameplay* Enter(int slot) {
        profile().tempLevelId = slot;
        lumo::SceneManager::LoadScene("GameScene");
        Frames(2);
        lumo::GameObject* obj = lumo::GameObject::Find(Lumo_Gameplay::kObjectName);
        return obj ? obj->GetComponent<Lumo_Gameplay>() : nullptr;
    }
    GamePanel* Hud() { return static_cast<GamePanel*>(ui().Find("GamePanel")); }
    // Runs until the level's first stop is announced (a second in, then time stands still)
    // and accepts it with the message panel's OK, which gives time back and shows the HUD.
    void AcceptObjective() {
        for (int i = 0; i < 180 && !(ui().Find("MsgPanel") && lumo::Time::TimeScale() == 0); ++i) Frames(1);
        auto* msg = static_cast<MsgPanel*>(ui().Find("MsgPanel"));
        ASSERT_NE(msg, nullptr) << "no stop was announced";
        Frames(1);  // the panel finds the level controller as it starts
        msg->OnOk();
        Frames(1);
    }
    lumo::Rigidbody* Body(int slot) {
        return At("CurrentLevelVehicle" + std::to_string(slot))->GetComponent<lumo::Rigidbody>();
    }
    // A finger on the centre of the UI object at path (down, or up with id only).
    void FingerDown(int id, const std::string& path) {
        lumo::Input::TouchDown(id, lumo::GetRect(At(path))->ScreenRect().Center());
        Frames(1);
    }
    void FingerUp(int id) {
        lumo::Input::TouchUp(id);
        Frames(1);
    }
};

}  // namespace level_test
