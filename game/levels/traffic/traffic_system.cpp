#include "game/levels/traffic/traffic_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/time/game_time.h"
#include "game/levels/traffic/pedestrians.h"

namespace traffic {

using lumo::Vec2;
using lumo::Vec3;

namespace {

lumo::Quat YawOf(Vec2 dir) { return lumo::Quat::AngleAxis(std::atan2(dir.x, dir.y) * lumo::kRad2Deg, {0, 1, 0}); }

Vec2 Flat(Vec3 v) { return {v.x, v.z}; }

}  // namespace

void TrafficSystem::Setup(const RoadNetwork& net, const TrafficSettings& settings, uint64_t seed, const CarBuilder& builder) {
    sim_.Setup(net, settings, seed);
    sim_.SpawnAll();
    cars_.clear();
    for (size_t i = 0; i < sim_.Cars().size(); ++i) {
        const TrafficCar& c = sim_.Cars()[i];
        lumo::GameObject* car = lumo::GameObject::Create("TrafficCar" + std::to_string(i), transform());
        car->SetLayer(settings.carLayer);
        car->SetTag("Traffic");
        car->transform()->SetPosition({c.pos.x, 0, c.pos.y});
        car->transform()->SetRotation(YawOf(c.dir));
        auto* body = car->AddComponent<lumo::Rigidbody>();
        body->SetMass(1100);
        body->SetIsKinematic(true);
        body->SetAngularDrag(0.5f);
        // From the road up: a crashed car rests on its wheels, not sunk into the road.
        auto* box = car->AddComponent<lumo::BoxCollider>();
        box->SetSize({settings.carWidth, kBodyHeight, settings.carLength});
        box->SetCenter({0, kBodyHeight * 0.5f, 0});
        // Tyres scrubbing sideways: a car knocked aside slides a few metres, not a block.
        box->SetFriction(1.2f);
        auto* contact = car->AddComponent<TrafficCarContact>();
        contact->system = this;
        contact->index = int(i);
        if (builder) builder(car, int(i));
        CarBody cb{car, body, 0, 0};
        for (int w = 0; w < 4; ++w) cb.wheels[w] = car->transform()->Find("Wheel" + std::to_string(w));
        if (cb.wheels[0] && cb.wheels[2]) {
            cb.wheelRadius = std::max(0.1f, cb.wheels[0]->LocalPosition().y);
            cb.wheelBase = std::max(0.5f, cb.wheels[0]->LocalPosition().z - cb.wheels[2]->LocalPosition().z);
        }
        cb.lastDir = c.dir;
        cars_.push_back(cb);
    }
    obstacles_.reserve(cars_.size() + 2);
}

void TrafficSystem::AddSignalLamp(int node, int group, lumo::MeshRenderer* lamp, Vec3 red, Vec3 amber, Vec3 green) {
    const TrafficLight* light = sim_.LightAt(node);
    if (!light || !lamp) return;
    lamps_.push_back({int(light - sim_.Lights().data()), group, lamp, {red, amber, green}});
    ShowLamps(true);
}

void TrafficSystem::SetSignalMaterials(std::shared_ptr<lumo::Material> red, std::shared_ptr<lumo::Material> amber,
                                       std::shared_ptr<lumo::Material> green) {
    signalMaterials_[0] = std::move(red);
    signalMaterials_[1] = std::move(amber);
    signalMaterials_[2] = std::move(green);
    ShowLamps(true);
}

lumo::GameObject* TrafficSystem::CarObject(int index) const {
    if (index < 0 || index >= int(cars_.size())) return nullptr;
    return cars_[size_t(index)].object.Get();
}

void TrafficSystem::ShowLamps(bool all) {
    const std::vector<int>& changed = sim_.ChangedLights();
    if (!all && changed.empty()) return;
    for (Lamp& l : lamps_) {
        if (!all && std::find(changed.begin(), changed.end(), l.light) == changed.end()) continue;
        Signal s = sim_.Lights()[size_t(l.light)].StateOf(l.group);
        int k = s == Signal::Red ? 0 : s == Signal::Amber ? 1 : 2;
        l.renderer->transform()->SetLocalPosition(l.spots[k]);
        if (signalMaterials_[k]) l.renderer->SetSharedMaterial(signalMaterials_[k]);
    }
}

void TrafficSystem::FindPlayer() {
    if (player_ && player_->ActiveInHierarchy()) return;
    playerBody_ = nullptr;
    player_.Reset();
    // A level switches its cars on and off; look again now and then, not every step.
    if (--playerSearchIn_ > 0) return;
    playerSearchIn_ = 25;
    if (lumo::GameObject* p = lumo::GameObject::FindWithTag("Player")) {
        player_ = p;
        playerBody_ = p->GetComponent<lumo::Rigidbody>();
    }
}

void TrafficSystem::SetPedestrians(Pedestrians* people) { people_ = people; }

void TrafficSystem::GatherObstacles() {
    obstacles_.clear();
    if (const Pedestrians* people = people_.Get()) {
        obstacles_.reserve(cars_.size() + 2 + size_t(people->Count()));  // once: no allocations while driving
        people->AddObstacles(obstacles_);
    }
    if (lumo::GameObject* p = player_.Get()) {
        Obstacle o;
        o.pos = Flat(p->transform()->Position());
        o.dir = Flat(p->transform()->Forward()).Normalized();
        if (o.dir.x == 0 && o.dir.y == 0) o.dir = {0, 1};
        o.vel = playerBody_ ? Flat(playerBody_->Velocity()) : Vec2{};
        obstacles_.push_back(o);
    }
    for (size_t i = 0; i < cars_.size(); ++i) {
        if (sim_.Cars()[i].driving || !cars_[i].object) continue;
        Obstacle o;
        lumo::Transform* t = cars_[i].object->transform();
        o.pos = Flat(t->Position());
        o.dir = Flat(t->Forward()).Normalized();
        if (o.dir.x == 0 && o.dir.y == 0) o.dir = {0, 1};
        o.vel = Flat(cars_[i].body->Velocity());
        o.halfLength = sim_.Settings().carLength * 0.5f;
        o.halfWidth = sim_.Settings().carWidth * 0.5f;
        obstacles_.push_back(o);
    }
}

bool TrafficSystem::IsSeen(Vec2 pos) const {
    lumo::Camera* cam = lumo::Camera::Main();
    if (!cam) return false;
    Vec3 eye = cam->transform()->Position();
    Vec3 to = Vec3{pos.x, 1.0f, pos.y} - eye;
    float dist = to.Length();
    if (dist < 20) return true;
    if (dist > 200) return false;
    return Vec3::Dot(to / dist, cam->transform()->Forward()) > 0.45f;
}

void TrafficCarContact::OnCollisionEnter(const lumo::Collision& contact) {
    if (TrafficSystem* s = system.Get()) s->OnCarContact(index, contact);
}

void TrafficSystem::OnCarContact(int index, const lumo::Collision& contact) {
    if (index < 0 || index >= int(cars_.size()) || !sim_.Cars()[size_t(index)].driving) return;
    // Only a dynamic body crashes it; a kinematic one (another driving car) never touches it.
    lumo::Rigidbody* by = contact.rigidbody;
    if (!by || by->IsKinematic()) return;
    // A nudge is no crash: the car keeps its lane (and waits, as it does for the player's car).
    if (contact.impactSpeed < kCrashSpeed) return;
    // A share of the blow: the other body's velocity as it came (the contact's relative
    // velocity is this car's minus the other's, just before the step that made it).
    // The blow of a collision between the two masses, along the contact's normal (towards
    // this car), with a little bounce: a car hit off its middle is turned by it.
    const float other = std::max(100.0f, by->Mass()), own = cars_[size_t(index)].body->Mass();
    const float kBounce = 0.3f;
    float dv = (1 + kBounce) * other / (other + own) * contact.impactSpeed;
    Vec2 n = Flat(contact.normal);
    n = n.Length() > 1e-3f ? n.Normalized() : Vec2{};
    Crash(index, n * dv, contact.point);
}

void TrafficSystem::Crash(int index, Vec2 push, Vec3 at) {
    TrafficCar& c = sim_.Cars()[size_t(index)];
    Vec2 v = c.dir * c.speed;
    sim_.Release(index);
    CarBody& cb = cars_[size_t(index)];
    cb.body->SetIsKinematic(false);
    // Its own way, then the blow where it struck, at the height of its centre of mass so it
    // spins about its upright and stays on its wheels.
    cb.body->SetVelocity({v.x, 0, v.y});
    Vec3 centre = cb.object->transform()->Position() + Vec3{0, kBodyHeight * 0.5f, 0};
    cb.body->AddForceAtPosition(Vec3{push.x, 0, push.y} * cb.body->Mass(), {at.x, centre.y, at.z}, lumo::ForceMode::Impulse);
    cb.restFor = cb.crashedFor = 0;
}

bool TrafficSystem::Respawn(int index, bool mustBeUnseen) {
    CarBody& cb = cars_[size_t(index)];
    if (!cb.object) return false;
    lumo::Transform* t = cb.object->transform();
    if (mustBeUnseen && IsSeen(Flat(t->Position()))) return false;
    int seg = 0;
    float s = 0;
    if (!sim_.FindFreeSpot([this](Vec2 p) { return !IsSeen(p); }, 15.0f, &seg, &s)) return false;
    cb.body->SetIsKinematic(true);
    sim_.Place(index, seg, s);
    const TrafficCar& c = sim_.Cars()[size_t(index)];
    t->SetPosition({c.pos.x, 0, c.pos.y});
    t->SetRotation(YawOf(c.dir));
    cb.restFor = cb.crashedFor = 0;
    ++respawns_;
    return true;
}

void TrafficSystem::TurnWheels(CarBody& cb, const TrafficCar& c, float dt) {
    if (!cb.wheels[0]) return;
    float ds = c.speed * dt;
    cb.spin = std::fmod(cb.spin + ds / cb.wheelRadius * lumo::kRad2Deg, 360.0f);
    // Steering from how fast the car turns: a wheelbase over the turn's radius.
    float turn = std::atan2(cb.lastDir.x * c.dir.y - cb.lastDir.y * c.dir.x, Vec2::Dot(cb.lastDir, c.dir));
    cb.lastDir = c.dir;
    float steer = ds > 1e-3f ? std::clamp(-std::atan(cb.wheelBase * turn / ds) * lumo::kRad2Deg, -35.0f, 35.0f) : 0.0f;
    lumo::Quat roll = lumo::Quat::AngleAxis(cb.spin, {1, 0, 0});
    lumo::Quat steered = lumo::Quat::AngleAxis(steer, {0, 1, 0}) * roll;
    for (int w = 0; w < 4; ++w)
        if (cb.wheels[w]) cb.wheels[w]->SetLocalRotation(w < 2 ? steered : roll);
}

void TrafficSystem::FixedUpdate() {
    const float dt = lumo::Time::FixedDeltaTime();
    FindPlayer();
    GatherObstacles();
    sim_.Step(dt, obstacles_);
    ShowLamps(false);
    const TrafficSettings& k = sim_.Settings();
    for (size_t i = 0; i < cars_.size(); ++i) {
        CarBody& cb = cars_[i];
        if (!cb.object) continue;
        TrafficCar& c = sim_.Cars()[i];
        if (c.driving) {
            if (c.stoppedFor > k.stuckSeconds && Respawn(int(i), c.stoppedFor < k.stuckSeconds * 2.5f)) continue;
            cb.body->MovePosition({c.pos.x, 0, c.pos.y});
            cb.body->MoveRotation(YawOf(c.dir));
            TurnWheels(cb, c, dt);
            continue;
        }
        cb.crashedFor += dt;
        lumo::Transform* t = cb.object->transform();
        if (t->Position().y < -2.0f) {  // in the water
            Respawn(int(i), false);
            continue;
        }
        bool still = cb.body->Velocity().Length() < 0.4f && cb.body->AngularVelocity().Length() < 0.5f;
        bool onItsSide = t->Up().y < 0.5f;
        cb.restFor = still || onItsSide ? cb.restFor + dt : 0.0f;
        if (cb.restFor > 2.5f) Respawn(int(i), cb.crashedFor < 12.0f);
    }
}

}  // namespace traffic
