#include "game/levels/traffic/pedestrians.h"

#include <cmath>

#include "engine/time/game_time.h"

namespace traffic {

using lumo::Vec2;

Vec2 WalkLoop::At(float s, float* yaw) const {
    float w = x1 - x0, d = z1 - z0, len = Length();
    if (len <= 0) {
        if (yaw) *yaw = 0;
        return {x0, z0};
    }
    s = std::fmod(s, len);
    if (s < 0) s += len;
    // South side eastwards, east side northwards, north side westwards, west side southwards.
    if (s < w) {
        if (yaw) *yaw = 90;
        return {x0 + s, z0};
    }
    s -= w;
    if (s < d) {
        if (yaw) *yaw = 0;
        return {x1, z0 + s};
    }
    s -= d;
    if (s < w) {
        if (yaw) *yaw = -90;
        return {x1 - s, z1};
    }
    s -= w;
    if (yaw) *yaw = 180;
    return {x0, z1 - s};
}

void Pedestrians::Add(lumo::Transform* walker, lumo::Transform* legLeft, lumo::Transform* legRight,
                      lumo::Transform* armLeft, lumo::Transform* armRight, const WalkLoop& loop, float start,
                      float speed, int dir, float height) {
    if (!walker) return;
    Walker w;
    w.body = walker;
    w.limbs[0] = legLeft;
    w.limbs[1] = legRight;
    w.limbs[2] = armLeft;
    w.limbs[3] = armRight;
    w.loop = loop;
    w.s = start;
    w.speed = speed;
    w.dir = dir < 0 ? -1 : 1;
    w.height = height;
    w.phase = start;
    walkers_.push_back(w);
    Place(walkers_.back());
}

void Pedestrians::Place(Walker& w) const {
    lumo::Transform* body = w.body.Get();
    if (!body) return;
    float yaw = 0;
    Vec2 p = w.loop.At(w.s, &yaw);
    if (w.dir < 0) yaw += 180;
    body->SetLocalPosition({p.x, w.height, p.y});
    body->SetLocalEulerAngles({0, yaw, 0});
    // A stride of about 1.4 m: legs and arms swing opposite, 25 degrees either way.
    float swing = 25 * std::sin(w.phase * 4.5f);
    const float sides[4] = {swing, -swing, -swing, swing};
    for (int i = 0; i < 4; ++i)
        if (lumo::Transform* limb = w.limbs[i].Get()) limb->SetLocalEulerAngles({sides[i], 0, 0});
}

void Pedestrians::Update() {
    float dt = lumo::Time::DeltaTime();
    if (dt <= 0) return;  // the clock stands still (a dialog, the pause)
    for (Walker& w : walkers_) {
        float len = w.loop.Length();
        w.s += float(w.dir) * w.speed * dt;
        if (len > 0) w.s = std::fmod(w.s + len, len);
        w.phase += w.speed * dt;
        Place(w);
    }
}

}  // namespace traffic
