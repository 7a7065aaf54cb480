/*
 * Turns the distance moved since the last update into a speed, and plays or stops the dust by it.
 */
#include "game/controllers/dust_while_driving.h"

#include "engine/render/render.h"
#include "engine/time/time.h"

void DustWhileDriving::Update() {
    float dt = lumo::Time::DeltaTime();
    if (!dust || dt <= 0) return;
    lumo::Vec3 p = transform()->Position();
    float speed = lumo::Vec3::Distance(p, last_) / dt;
    last_ = p;
    if (speed > kWalkSpeed) dust->Play();
    else if (dust->IsPlaying()) dust->Stop();
}
