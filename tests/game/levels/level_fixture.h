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
