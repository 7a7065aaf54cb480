/*
 * Finds the aiming stick once at the start, then feeds its axes to the shared Look rule each
 * frame.
 */
#include "game/controllers/fist_player_controller.h"

#include "game/input/variable_joystick.h"

void FistPlayerController::Start() {
    player = transform();
    lookBar = lumo::FindObjectOfType<VariableJoystickShoot>();
    if (!lookBar) lumo::Log::Error("FistPlayerController: no aiming joystick in the scene");
}

void FistPlayerController::Update() {
    VariableJoystickShoot* stick = lookBar.Get();
    if (!stick || !player) return;
    Look(player.Get(), stick->Horizontal(), stick->Vertical(), float(rotateSpeed));
}

void FistPlayerController::Look(lumo::Transform* player, float h, float v, float rotateSpeed) {
    // Limits one frame's step, not the total pitch: v 1 at rotateSpeed 50 gives 35, while yaw
    // stays at 50.
    float pitch = std::clamp(v * rotateSpeed, -kPitchLimit, kPitchLimit);
    player->Rotate({-pitch, h * rotateSpeed, 0});
    lumo::Vec3 e = player->LocalEulerAngles();
    player->SetLocalEulerAngles({e.x, e.y, 0});
}
