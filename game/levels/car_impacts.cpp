/*
 * Turns collision callbacks into a sound, hit counts and camera shake, with a quiet timer run down
 * by the physics step.
 */
#include "game/levels/car_impacts.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "game/controllers/car_follow_camera.h"
#include "game/shell/bk_music.h"

void CarImpacts::FixedUpdate() { quietFor_ = std::max(0.0f, quietFor_ - lumo::Time::FixedDeltaTime()); }

void CarImpacts::OnCollisionEnter(const lumo::Collision& contact) {
    // A hit inside the quiet time is dropped whole, however hard, and does not prolong it.
    if (contact.impactSpeed < kHeardSpeed || quietFor_ > 0) return;
    quietFor_ = kQuietSeconds;
    ++hits_;
    lumo::Log::Info("car impact: " + gameObject()->name() + " hit " +
                    (contact.gameObject() ? contact.gameObject()->name() : std::string("?")) + " at " +
                    std::to_string(int(contact.impactSpeed * 3.6f + 0.5f)) + " km/h");
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound("Sounds/Crash");
    if (contact.impactSpeed < kHardSpeed) return;
    ++hardHits_;
    // Only cameras following this car shake: 6 m/s gives strength 0.3, and 20 m/s or more gives 1.
    for (CarFollowCamera* camera : lumo::FindObjectsOfType<CarFollowCamera>())
        if (camera->Car() == transform()) camera->Shake(std::min(1.0f, contact.impactSpeed / 20.0f));
}
