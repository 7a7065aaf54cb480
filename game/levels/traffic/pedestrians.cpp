#include "game/levels/traffic/pedestrians.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/physics.h"
#include "engine/time/game_time.h"
#include "game/levels/traffic/traffic_system.h"

namespace traffic {

using lumo::Vec2;

namespace {
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// The corners of a loop, as distances along it.
void Corners(const WalkLoop& l, float out[4]) {
    float w = l.x1 - l.x0, d = l.z1 - l.z0;
    out[0] = 0;
    out[1] = w;
    out[2] = w + d;
    out[3] = 2 * w + d;
}
bool SameLoop(const WalkLoop& a, const WalkLoop& b) {
    return a.x0 == b.x0 && a.z0 == b.z0 && a.x1 == b.x1 && a.z1 == b.z1;
}
}  // namespace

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

void Pedestrians::SetTraffic(TrafficSystem* traffic, int bodyLayer) {
    traffic_ = traffic;
    bodyLayer_ = bodyLayer;
    if (traffic) traffic->SetPedestrians(this);
}

float Pedestrians::Unit() {
    uint64_t z = (dice_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return float(uint32_t((z ^ (z >> 31)) >> 40)) / float(1u << 24);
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
    float len = loop.Length();
    w.s = len > 0 ? std::fmod(std::fmod(start, len) + len, len) : 0;
    w.speed = speed;
    w.dir = dir < 0 ? -1 : 1;
    w.height = height;
    w.phase = start;
    bool known = false;
    for (const WalkLoop& l : loops_) known = known || SameLoop(l, loop);
    if (!known) loops_.push_back(loop);
    if (traffic_) {
        // A solid the size of a person, there only while the walker is on the road.
        lumo::GameObject* b = lumo::GameObject::Create("WalkerBody" + std::to_string(walkers_.size()), transform());
        b->SetLayer(bodyLayer_);
        auto* rb = b->AddComponent<lumo::Rigidbody>();
        rb->SetMass(70);
        rb->SetIsKinematic(true);
        auto* box = b->AddComponent<lumo::BoxCollider>();
        box->SetSize({2 * kBodyRadius, 1.8f, 2 * kBodyRadius});
        box->SetCenter({0, 0.9f, 0});
        b->SetActive(false);
        w.blocker = b;
        w.blockerBody = rb;
    }
    walkers_.push_back(w);
    Place(walkers_.back());
}

void Pedestrians::Place(Walker& w) const {
    lumo::Transform* body = w.body.Get();
    float yaw = 0, y = w.height;
    if (w.state == State::Walking) {
        w.pos = w.loop.At(w.s, &yaw);
        if (w.dir < 0) yaw += 180;
    } else {
        Vec2 h = w.state == State::Waiting ? (w.path[3] - w.path[0]).Normalized() : w.heading;
        yaw = std::atan2(h.x, h.y) * lumo::kRad2Deg;
        if (w.state == State::Crossing && w.crossed > w.roadFrom && w.crossed < w.roadTo) y = 0;
    }
    if (!body) return;
    body->SetLocalPosition({w.pos.x, y, w.pos.y});
    body->SetLocalEulerAngles({0, yaw, 0});
    // A stride of about 1.4 m: legs and arms swing opposite, 25 degrees either way; a
    // walker waiting at the kerb stands straight.
    float swing = w.state == State::Waiting ? 0.0f : 25 * std::sin(w.phase * 4.5f);
    const float sides[4] = {swing, -swing, -swing, swing};
    for (int i = 0; i < 4; ++i)
        if (lumo::Transform* limb = w.limbs[i].Get()) limb->SetLocalEulerAngles({sides[i], 0, 0});
}

bool Pedestrians::FindCrosswalk(Walker& w, float cornerS) {
    TrafficSystem* traffic = traffic_.Get();
    if (!traffic) return false;
    Vec2 c = w.loop.At(cornerS);
    Vec2 h = (c - w.loop.At(cornerS - float(w.dir) * 0.5f)).Normalized();
    float best = 30.0f;
    bool found = false;
    for (const WalkLoop& l : loops_) {
        if (SameLoop(l, w.loop)) continue;
        float corners[4];
        Corners(l, corners);
        for (float cs : corners) {
            Vec2 p = l.At(cs);
            Vec2 rel = p - c;
            float along = Vec2::Dot(rel, h);
            if (along < 3.0f || along >= best || std::fabs(Cross(h, rel)) > 0.5f) continue;
            // Going on the same way round the other loop leads straight on.
            if (Vec2::Dot((l.At(cs + float(w.dir) * 0.5f) - p).Normalized(), h) < 0.9f) continue;
            best = along;
            found = true;
            w.nextLoop = l;
            w.nextS = cs;
            w.to = p;
        }
    }
    if (!found) return false;
    // The lit crossing the crosswalk belongs to: the nearest one to its middle.
    const TrafficSim& sim = traffic->Sim();
    Vec2 mid = (c + w.to) * 0.5f;
    float nearest = 25.0f;
    w.node = -1;
    for (int n = 0; n < sim.Graph().NodeCount(); ++n) {
        float d = Vec2::Distance(sim.Graph().NodePos(n), mid);
        if (d < nearest && sim.LightAt(n)) {
            nearest = d;
            w.node = n;
        }
    }
    if (w.node < 0) return false;
    w.group = std::fabs(h.y) > std::fabs(h.x) ? 0 : 1;
    // Over the road on its painted crosswalk, which runs across it from the crossing's box
    // out to the stop lines: along the kerb to its middle line, over, and back along the far
    // kerb to the next block's corner.
    const RoadGraph& g = sim.Graph();
    Vec2 n = g.NodePos(w.node), side{-h.y, h.x};
    float line = g.CrossingHalfWidth(w.node) + 0.5f * g.CrossingMargin() - 0.1f;
    if (Vec2::Dot(c - n, side) < 0) line = -line;
    w.path[0] = c;
    w.path[1] = c + side * (line - Vec2::Dot(c - n, side));
    w.path[2] = w.to + side * (line - Vec2::Dot(w.to - n, side));
    w.path[3] = w.to;
    w.pathLength = 0;
    for (int i = 0; i < 3; ++i) w.pathLength += Vec2::Distance(w.path[i], w.path[i + 1]);
    // The road's own stretch, between its kerbs.
    float half = g.Nearest((w.path[1] + w.path[2]) * 0.5f).halfWidth;
    float first = Vec2::Distance(w.path[0], w.path[1]);
    w.roadFrom = first + std::fabs(Vec2::Dot(w.path[1] - n, h)) - half;
    w.roadTo = first + Vec2::Distance(w.path[1], w.path[2]) - (std::fabs(Vec2::Dot(w.path[2] - n, h)) - half);
    w.heading = h;
    return true;
}

Vec2 Pedestrians::PathAt(const Walker& w, float d, Vec2* dir) {
    for (int i = 0; i < 3; ++i) {
        float leg = Vec2::Distance(w.path[i], w.path[i + 1]);
        if (d <= leg || i == 2) {
            Vec2 h = leg > 1e-4f ? (w.path[i + 1] - w.path[i]) / leg : (w.path[3] - w.path[0]).Normalized();
            if (dir) *dir = h;
            return w.path[i] + h * std::clamp(d, 0.0f, leg);
        }
        d -= leg;
    }
    return w.path[3];
}

bool Pedestrians::MayStart(const Walker& w) const {
    const TrafficSystem* traffic = traffic_.Get();
    if (!traffic) return true;
    const TrafficLight* light = traffic->Sim().LightAt(w.node);
    if (!light) return true;
    // Green our way, and time to get over before the cars across get theirs.
    float crossTime = w.pathLength / std::max(w.speed, 0.1f);
    return light->StateOf(w.group) == Signal::Green && light->TimeToGreen(1 - w.group, traffic->Sim().Clock()) >= crossTime;
}

// Whether a car stands (or drives) where the point p is: a traffic car on its lane (its
// index in *trafficCar), or anything the traffic watches out for (the player's car, a
// crashed car).
bool Pedestrians::CarAt(Vec2 p, float room, int* trafficCar) const {
    if (trafficCar) *trafficCar = -1;
    const TrafficSystem* system = traffic_.Get();
    if (!system) return false;
    auto inside = [&](Vec2 pos, Vec2 dir, float halfLength, float halfWidth) {
        Vec2 rel = p - pos;
        return std::fabs(Vec2::Dot(rel, dir)) < halfLength + room && std::fabs(Cross(dir, rel)) < halfWidth + room;
    };
    const TrafficSettings& k = system->Sim().Settings();
    const std::vector<TrafficCar>& cars = system->Sim().Cars();
    for (size_t i = 0; i < cars.size(); ++i)
        if (cars[i].driving && inside(cars[i].pos, cars[i].dir, k.carLength * 0.5f, k.carWidth * 0.5f)) {
            if (trafficCar) *trafficCar = int(i);
            return true;
        }
    for (const Obstacle& o : system->Obstacles())
        if (!o.person && inside(o.pos, o.dir, o.halfLength, o.halfWidth)) return true;
    return false;
}

// A car on the crosswalk or about to drive onto it: the walker waits at the kerb until it
// has gone (one waiting at its line stands clear).
bool Pedestrians::CrosswalkTaken(const Walker& w) const {
    for (float at = w.roadFrom - 0.5f; at < w.roadTo + 1.0f; at += 1.0f)
        if (CarAt(PathAt(w, std::min(at, w.roadTo + 0.5f)), 1.5f, nullptr)) return true;
    return false;
}

void Pedestrians::Walk(Walker& w, float dt) {
    float step = w.speed * dt;
    if (w.state == State::Waiting) {
        if (!MayStart(w) || CrosswalkTaken(w)) return;
        w.state = State::Crossing;
        w.crossed = 0;
        w.yieldsTo = -1;
        if (lumo::GameObject* b = w.blocker.Get()) {
            b->transform()->SetPosition({w.path[0].x, 0, w.path[0].y});
            b->SetActive(true);
        }
    }
    if (w.state == State::Crossing) {
        // Never into a car: one right in front is waited for. A traffic car there drives on
        // past (it no longer waits for this walker), the player's car is waited for.
        if (CarAt(w.pos + w.heading * (kBodyRadius + 0.3f), 0.1f, &w.yieldsTo)) return;
        w.crossed += step;
        w.phase += step;
        if (w.crossed < w.pathLength) {
            w.pos = PathAt(w, w.crossed, &w.heading);
            if (w.blockerBody) w.blockerBody->MovePosition({w.pos.x, 0, w.pos.y});
            return;
        }
        // Over: on round the next block from its corner.
        step = w.crossed - w.pathLength;
        w.loop = w.nextLoop;
        w.s = w.nextS;
        w.state = State::Walking;
        if (lumo::GameObject* b = w.blocker.Get()) b->SetActive(false);
    }
    float len = w.loop.Length();
    if (len <= 0) return;
    w.phase += step;
    // The next corner on the way: a lit crossing there may take the walker over the road.
    float corners[4], ahead = len, cornerS = 0;
    Corners(w.loop, corners);
    for (float c : corners) {
        float d = std::fmod((c - w.s) * float(w.dir) + 2 * len, len);
        if (d < 1e-4f) d = len;
        if (d < ahead) {
            ahead = d;
            cornerS = c;
        }
    }
    if (traffic_ && step >= ahead) {
        w.s = cornerS;
        step -= ahead;
        if (Unit() < crossShare_ && FindCrosswalk(w, cornerS)) {
            w.state = State::Waiting;
            w.pos = w.path[0];
            Walk(w, 0);  // green already: straight on
            return;
        }
    }
    w.s = std::fmod(w.s + float(w.dir) * step + len, len);
}

void Pedestrians::AddObstacles(std::vector<Obstacle>& out) const {
    for (const Walker& w : walkers_) {
        if (w.state != State::Crossing) continue;
        Obstacle o;
        o.pos = w.pos;
        o.dir = w.heading;
        o.vel = o.dir * w.speed;
        // Drivers leave a person room on either side.
        o.halfLength = o.halfWidth = 0.6f;
        o.person = true;
        o.yieldsTo = w.yieldsTo;
        out.push_back(o);
    }
}

void Pedestrians::FixedUpdate() {
    float dt = lumo::Time::FixedDeltaTime();
    if (dt <= 0) return;
    for (Walker& w : walkers_) {
        Walk(w, dt);
        Place(w);
    }
}

}  // namespace traffic
