/*
 * Keeps one aim result for others to read between frames. While enabled, Update runs
 * UpdateFirePoint, which writes the point and the object together on a hit and on a miss, so the
 * two match after each probe. While disabled, the last result stands until something sets it or
 * calls the probe directly.
 */
#include "game/controllers/player_autoshoot.h"

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/controllers/debug_rays.h"

void PlayerAutoshoot::Awake() {
    // This overrides the field's initial true, so switching it on must come after Awake.
    isEnabled = false;
    player = gameObject();
    lumo::Log::Info(std::string("自动射击:") + (isEnabled ? "True" : "False"));
}

void PlayerAutoshoot::Update() {
    if (isEnabled) UpdateFirePoint();
}

void PlayerAutoshoot::UpdateFirePoint() {
    lumo::Camera* camera = lumo::Camera::Main();
    lumo::RaycastHit hit;
    bool found = false;
    // Without a camera there is nothing under the sights: the probe reports a miss.
    if (camera) {
        lumo::Ray ray = camera->ScreenPointToRay({lumo::Screen::Width() * 0.5f, lumo::Screen::Height() * 0.5f});
        DebugRays::DrawRay(ray.origin, ray.direction.Normalized() * kDebugRayLength, lumo::Color{1, 0, 0, 1});
        found = lumo::Physics::Raycast(ray, &hit, lumo::Physics::kInfinity, lumo::LayerMask::GetMask({kEnemyLayer}));
    }
    if (found) {
        if (lumo::Log::Listening()) lumo::Log::Info("命中敌人" + hit.collider->gameObject()->name());
        firePoint_ = hit.point;
        fireHitObject_ = hit.collider->transform();
    } else {
        firePoint_ = kMissPoint;
        fireHitObject_.Reset();
    }
}
