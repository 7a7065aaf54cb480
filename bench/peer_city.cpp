// The city workload of the peer benchmark, built in our engine from the same formulas, so
// the two engines' figures can be put side by side (scripts/bench-vs-peer runs both).
//
//   peer_city [--variant full|updaters|physics|tweens|empty] [--frames N]
//
// The variant and frame count may also come from BENCH_VARIANT and BENCH_FRAMES. Prints
// one line of name=value fields with the peer's names. Per frame (30 warm-up frames, then
// 3,000 measured ones of exactly 1/60 s, one physics tick each):
//   physics_ms  frame start to the end of the tick: car drivers (FixedUpdate), vehicles,
//               the Bullet step, trigger calls
//   process_ms  end of the tick to the end of the tweens: Update of 10,000 updaters,
//               routines, LateUpdate, 1,000 tweens
//   frame_ms    the whole Engine::Step (headless: nothing is drawn)
//   floor_ms    the part of the frame any engine spends on this scene: the solver's step
//               with the wheel rays (the physics world's floor clock); the frame's goal
//               is at most 1.2 times its floor, printed on standard error beside it
// The outcome fields (trig_enter, trig_exit, car_wp_total, car_wp_min, car_flipped,
// car_speed_mean) show the world behaves as the peer's does.
//
// Units: metres, seconds, kilograms; y is up. Our axes are left-handed (x right, z
// forward) where the peer's are right-handed; the same numbers make the mirror image of
// the same city, which drives the same.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/physics/vehicle.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace {

using namespace lumo;
using Clock = std::chrono::steady_clock;

constexpr int kWarmupFrames = 30;
constexpr int kStaticBoxes = 2000;
constexpr int kVehicles = 40;
constexpr int kTriggers = 50;
constexpr int kTweens = 1000;
constexpr int kUpdaters = 10000;

constexpr int kGridX = 50;
constexpr int kRows = (kStaticBoxes + kGridX - 1) / kGridX;  // 40
constexpr float kPitch = 20;  // a 12 m lot and an 8 m road
constexpr int kLoopLots = 2;

constexpr float kCarMass = 1000;
constexpr Vec3 kCarHalf{0.9f, 0.35f, 2.0f};
constexpr Vec3 kWheelPos{0.85f, -0.2f, 1.4f};
constexpr float kWheelRadius = 0.4f;
constexpr float kEngineForce = 1500;  // newtons per driven (rear) wheel
constexpr float kBrakeImpulse = 20;   // newton-seconds per wheel per 1/60 s tick
constexpr float kCruiseSpeed = 8, kTurnSpeed = 4, kTurnAngle = 0.35f;
constexpr float kSlowRadius = 10, kWaypointRadius = 5;
constexpr float kSteerGain = 1.5f, kMaxSteer = 0.5f;  // radians

constexpr Vec3 kTriggerHalf{3, 2, 3};
constexpr float kTriggerY = 2.5f;
constexpr float kTweenTo = 1.5f;

float RoadX(int i) { return (float(i) - kGridX / 2.0f) * kPitch; }
float RoadZ(int j) { return (float(j) - kRows / 2.0f) * kPitch; }

// The corners (road crossings) that car c drives round, in driving order.
std::vector<Vec3> Loop(int c) {
    int ix = 1 + (c % 8) * 6;
    int iz = 1 + ((c / 8) * 8) % std::max(1, kRows - kLoopLots - 1);
    return {{RoadX(ix), 0, RoadZ(iz)}, {RoadX(ix + kLoopLots), 0, RoadZ(iz)},
            {RoadX(ix + kLoopLots), 0, RoadZ(iz + kLoopLots)}, {RoadX(ix), 0, RoadZ(iz + kLoopLots)}};
}

struct Updater : Component {
    float v = 0;
    void Update() override { v += Time::DeltaTime(); }
};

struct CountingTrigger : Component {
    int entered = 0, exited = 0;
    void OnTriggerEnter(Collider*) override { ++entered; }
    void OnTriggerExit(Collider*) override { ++exited; }
};

// The waypoint driver, deciding every physics tick before the step.
struct Driver : Component {
    std::vector<Vec3> waypoints;
    int next = 1;
    int reached = 0;
    Vehicle* car = nullptr;
    Rigidbody* body = nullptr;
    VehicleInput input;

    void FixedUpdate() override {
        Transform* t = transform();
        Vec3 pos = t->Position();
        Vec3 target = waypoints[size_t(next)];
        Vec3 to{target.x - pos.x, 0, target.z - pos.z};
        float dist = to.Length();
        if (dist < kWaypointRadius) {
            next = (next + 1) % int(waypoints.size());
            ++reached;
            target = waypoints[size_t(next)];
            to = {target.x - pos.x, 0, target.z - pos.z};
            dist = to.Length();
        }
        Vec3 local = t->InverseTransformDirection(to);
        float ang = std::atan2(local.x, local.z);
        // Full steer input is the lock of kMaxSteer (see MakeSettings).
        input.steer = std::clamp(ang * kSteerGain, -kMaxSteer, kMaxSteer) / kMaxSteer;
        float speed = Vec3::Dot(body->Velocity(), t->Forward());
        float wanted = dist < kSlowRadius || std::fabs(ang) > kTurnAngle ? kTurnSpeed : kCruiseSpeed;
        if (speed < wanted) {
            input.throttle = 1;
            input.brake = 0;
        } else {
            input.throttle = 0;
            input.brake = speed > wanted + 1 ? 1.0f : 0.0f;
        }
        // The car copies its input in the frame update; the driver decides in the tick, so
        // it hands the values over at once and they act in this tick's step.
        car->Update();
    }
};

// The peer's car is driven by raw wheel forces: a flat 1500 N on each rear wheel below the
// wanted speed, a 20 N s brake impulse above it, nothing in between. One gear of ratio 1
// and a flat torque curve give exactly that force; the steering lock is the driver's
// 0.5 rad, reached at once.
VehicleSettings MakeSettings() {
    VehicleSettings s;
    s.idleRpm = 0;
    s.maxRpm = 1e9f;
    s.torqueCurve = {{0, 2 * kEngineForce * kWheelRadius}};
    s.gearRatios = {1};
    s.finalDrive = 1;
    s.drivetrainEfficiency = 1;
    s.upshiftRpm = 1e9f;
    s.downshiftRpm = 0;
    s.maxSpeedKmh = 1e9f;
    s.brakeForce = kBrakeImpulse * 60;
    s.handbrakeForce = 0;
    s.rollingResistance = 0;
    s.engineBraking = 0;
    s.maxSteerAngle = s.highSpeedSteerAngle = kMaxSteer * kRad2Deg;
    s.steerSpeed = 1e9f;
    s.suspensionRestLength = 0.3f;
    s.suspensionStiffness = 40;
    s.dampingCompression = 2.0f;
    s.dampingRelaxation = 3.0f;
    s.maxSuspensionTravel = 0.3f;
    s.maxSuspensionForce = 20000;
    s.tyreGrip = 1.5f;
    s.rollInfluence = 0.1f;
    s.defaultMass = kCarMass;
    return s;
}

struct World {
    std::vector<Driver*> cars;
    std::vector<CountingTrigger*> triggers;
};

void BuildGroundAndBoxes() {
    auto* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({0, -1, 0});
    ground->AddComponent<BoxCollider>()->SetSize({2 * (kGridX * kPitch / 2 + 50), 2, 2 * (kRows * kPitch / 2 + 50)});
    Transform* city = GameObject::Create("City")->transform();
    for (int k = 0; k < kStaticBoxes; ++k) {
        int i = k % kGridX, j = k / kGridX;
        Vec3 size{float(4 + (k * 7 + 3) % 9), float(4 + (k * 13 + 1) % 9), float(4 + (k * 11 + 5) % 9)};
        auto* b = GameObject::Create("building", city);
        b->transform()->SetPosition({RoadX(i) + kPitch / 2, size.y / 2, RoadZ(j) + kPitch / 2});
        b->AddComponent<BoxCollider>()->SetSize(size);
    }
}

void BuildCars(World& w) {
    // Damping: the peer's default of 0.1 takes 10 % of the speed per second; our drag of
    // -ln 0.9 does the same.
    const float drag = -std::log(0.9f);
    VehicleSettings settings = MakeSettings();
    for (int c = 0; c < kVehicles; ++c) {
        std::vector<Vec3> wps = Loop(c);
        Vec3 d = (wps[1] - wps[0]).Normalized();
        Vec3 start = (wps[0] + wps[1]) * 0.5f;
        auto* go = GameObject::Create("car");
        go->transform()->SetPosition({start.x, 1, start.z});
        go->transform()->SetRotation(Quat::Euler(0, std::atan2(d.x, d.z) * kRad2Deg, 0));
        go->AddComponent<BoxCollider>()->SetSize(kCarHalf * 2);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(kCarMass);
        rb->SetDrag(drag);
        rb->SetAngularDrag(drag);
        rb->SetCenterOfMass({});  // the middle of the box, as the peer's body has it
        auto* driver = go->AddComponent<Driver>();
        auto* car = go->AddComponent<Vehicle>();
        car->SetSettings(settings);
        std::vector<WheelSetup> wheels;
        for (int k = 0; k < 4; ++k) {
            bool front = k < 2;
            WheelSetup wheel;
            wheel.position = {kWheelPos.x * (k % 2 == 0 ? 1.0f : -1.0f), kWheelPos.y, kWheelPos.z * (front ? 1.0f : -1.0f)};
            wheel.radius = kWheelRadius;
            wheel.steered = front;
            wheel.driven = !front;
            wheel.handbrake = false;
            wheels.push_back(wheel);
        }
        car->SetWheels(std::move(wheels));
        driver->waypoints = std::move(wps);
        driver->car = car;
        driver->body = rb;
        car->SetInputSource([driver] { return driver->input; });
        w.cars.push_back(driver);
    }
}

void BuildTriggers(World& w) {
    for (int t = 0; t < kTriggers; ++t) {
        std::vector<Vec3> wp = Loop(t % kVehicles);
        int e = (t / kVehicles) % 4;
        Vec3 p = Vec3::Lerp(wp[size_t(e)], wp[size_t((e + 1) % 4)], 0.75f);
        auto* go = GameObject::Create("trigger");
        go->transform()->SetPosition({p.x, kTriggerY, p.z});
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(kTriggerHalf * 2);
        box->SetIsTrigger(true);
        w.triggers.push_back(go->AddComponent<CountingTrigger>());
    }
}

void BuildTweens() {
    Transform* root = GameObject::Create("TweenTargets")->transform();
    for (int i = 0; i < kTweens; ++i) {
        auto* target = GameObject::Create("target", root);
        target->transform()->SetPosition(
            {RoadX(i % kGridX) + kPitch / 2, 30, RoadZ((i / kGridX) % kRows) + kPitch / 2});
        Tweens::Scale(target->transform(), kTweenTo, 1.0f + 0.1f * float(i % 10))
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Restart);
    }
}

void BuildUpdaters() {
    Transform* root = GameObject::Create("Updaters")->transform();
    for (int i = 0; i < kUpdaters; ++i) GameObject::Create("updater", root)->AddComponent<Updater>();
}

struct Stats {
    double mean = 0, median = 0;
};
Stats Summarise(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    for (double x : v) s.mean += x;
    s.mean /= double(v.size());
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
    return s;
}

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

int Run(const std::string& variant, int frames) {
    Log::SetDefaultSinkEnabled(false);
    Engine::Reset();
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    Physics::SetGravity({0, -9.8f, 0});

    auto t0 = Clock::now();
    World w;
    bool physics = variant == "full" || variant == "physics";
    if (physics) {
        BuildGroundAndBoxes();
        BuildCars(w);
        BuildTriggers(w);
    }
    if (variant == "full" || variant == "tweens") BuildTweens();
    if (variant == "full" || variant == "updaters") BuildUpdaters();
    double buildS = Ms(t0, Clock::now()) / 1000;

    // The world's step, timed where it ends; the animation phase (nothing is drawn here)
    // runs right after the tweens.
    Clock::time_point tickEnd{}, tweensEnd{};
    long ticks = 0;
    std::function<void()> step = Engine::GetPhase(Phase::Physics);
    Engine::SetPhase(Phase::Physics, [&, step] {
        if (step) step();
        tickEnd = Clock::now();
        ++ticks;
    });
    Engine::SetPhase(Phase::Animation, [&] { tweensEnd = Clock::now(); });

    std::vector<double> phys, proc, frame, floor;
    phys.reserve(size_t(frames));
    proc.reserve(size_t(frames));
    frame.reserve(size_t(frames));
    floor.reserve(size_t(frames));
    constexpr double kFrame = 1.0 / 60.0;
    for (int i = 0; i < kWarmupFrames; ++i) Engine::Step(kFrame);
    long ticksAtStart = ticks;
    Physics::SetFloorClock(true);
    auto wallStart = Clock::now();
    for (int i = 0; i < frames; ++i) {
        double floorBefore = Physics::FloorSeconds();
        auto start = Clock::now();
        Engine::Step(kFrame);
        auto end = Clock::now();
        phys.push_back(Ms(start, tickEnd));
        proc.push_back(Ms(tickEnd, tweensEnd));
        frame.push_back(Ms(start, end));
        floor.push_back((Physics::FloorSeconds() - floorBefore) * 1000);
    }
    double wall = Ms(wallStart, Clock::now()) / 1000;
    Physics::SetFloorClock(false);

    int enters = 0, exits = 0;
    for (CountingTrigger* t : w.triggers) {
        enters += t->entered;
        exits += t->exited;
    }
    int wpTotal = 0, wpMin = -1, flipped = 0;
    double speedSum = 0;
    for (Driver* d : w.cars) {
        wpTotal += d->reached;
        wpMin = wpMin < 0 ? d->reached : std::min(wpMin, d->reached);
        speedSum += d->body->Velocity().Length();
        if (d->transform()->Up().y < 0.5f) ++flipped;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    Stats ph = Summarise(phys), pr = Summarise(proc), fr = Summarise(frame), fl = Summarise(floor);
    long measuredTicks = ticks - ticksAtStart;
    std::printf(
        "lumo variant=%s frames=%d wall_s=%.4f frame_ms_mean=%.4f frame_ms_median=%.4f physics_ms_mean=%.4f "
        "physics_ms_median=%.4f process_ms_mean=%.4f process_ms_median=%.4f physics_ticks=%ld sim_s=%.4f "
        "build_s=%.4f trig_enter=%d trig_exit=%d car_wp_total=%d car_wp_min=%d car_speed_mean=%.4f "
        "car_flipped=%d maxrss_kb=%ld floor_ms_mean=%.4f floor_ms_median=%.4f\n",
        variant.c_str(), frames, wall, fr.mean, fr.median, ph.mean, ph.median, pr.mean, pr.median, measuredTicks,
        double(measuredTicks) / 60.0, buildS, enters, exits, wpTotal, wpMin,
        w.cars.empty() ? 0.0 : speedSum / double(w.cars.size()), flipped, usage.ru_maxrss, fl.mean, fl.median);
    if (fl.median > 0)
        std::fprintf(stderr, "peer_city %s: frame %.4f ms, floor %.4f ms: %.2fx its floor (goal <= 1.2x)\n",
                     variant.c_str(), fr.median, fl.median, fr.median / fl.median);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* envVariant = std::getenv("BENCH_VARIANT");
    const char* envFrames = std::getenv("BENCH_FRAMES");
    std::string variant = envVariant && *envVariant ? envVariant : "full";
    int frames = envFrames && *envFrames ? std::atoi(envFrames) : 3000;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--variant" && i + 1 < argc) variant = argv[++i];
        else if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: peer_city [--variant full|updaters|physics|tweens|empty] [--frames N]\n");
            return 2;
        }
    }
    if (variant != "full" && variant != "updaters" && variant != "physics" && variant != "tweens" && variant != "empty") {
        std::fprintf(stderr, "peer_city: unknown variant '%s'\n", variant.c_str());
        return 2;
    }
    if (frames <= 0) {
        std::fprintf(stderr, "peer_city: --frames must be a positive number\n");
        return 2;
    }
    return Run(variant, frames);
}
