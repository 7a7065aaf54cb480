/*
 * Moves the capsule twice a frame: first along the input, then vertically to the ground found
 * ahead. The second move reads the position left by the first, so their order matters.
 */
#include "game/controllers/player_control.h"

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "game/controllers/debug_rays.h"

void PlayerControl::Start() {
    // Update puts speed back to walk, so a lasting change of pace after this must go into walk.
    // From 10, the Shift frame moves at 15 and the next at 10.
    walk = speed;
    characterController = GetComponent<lumo::CharacterController>();
    if (!characterController) lumo::Log::Error("PlayerControl: " + gameObject()->name() + " has no CharacterController");
}

void PlayerControl::Update() {
    lumo::CharacterController* mover = characterController.Get();
    if (!mover) return;
    // The pad's left stick walks as the keys do.
    float v = std::clamp(lumo::Input::GetAxis("Vertical") + lumo::Input::GetGamepadAxis(lumo::GamepadAxis::LeftY), -1.0f, 1.0f);
    float h = std::clamp(lumo::Input::GetAxis("Horizontal") + lumo::Input::GetGamepadAxis(lumo::GamepadAxis::LeftX), -1.0f, 1.0f);
    if (lumo::Input::GetKeyDown(lumo::KeyCode::LeftShift)) speed = speed * run;
    else speed = walk;

    lumo::Transform* t = transform();
    dir = t->Forward() * v + t->Right() * h;
    mover->Move(dir * speed * lumo::Time::DeltaTime());

    rayOrigin = t->Position() + t->Forward() * kProbeAhead;
    ray = {rayOrigin, {0, -1, 0}};
    lumo::RaycastHit hit;
    lumo::Vec3 ground{};  // the world's origin when nothing is below
    if (lumo::Physics::Raycast(ray, &hit)) {
        ground = hit.point;
        DebugRays::DrawLine(rayOrigin, hit.point, lumo::Color{1, 0, 0, 1});
    }
    // Standing at height 1 with ground at 3 gives +2; ground at 0 gives -1.
    dirY = {0, ground.y - t->Position().y, 0};
    mover->Move(dirY);
}
