// One frame of the city as a level plays it, headless, and reports the time per frame and
// the allocations a steady frame makes (there should be none):
//   BM_CityFrame       the city alone (its static solids and triggers), its traffic cars
//                      and lights, and a car driving up the avenue and round again;
//   BM_GameSceneFrame  the whole game scene of level 3 after its objective was accepted:
//                      the city and traffic, the level controller, its stops, the HUD and
//                      the mini-map, with the level's car driving the same way.
//
// Beside each frame: its floor, the time the physics world spends on the work any engine
// does for this scene (the solver's step with the wheel rays, the kinematic traffic cars'
// moves in the broadphase), measured in the frames that follow the timed ones, and the
// frame's ratio to it with its goal (at most 2 times the floor).
//
//   cmake --build --preset release --target city_bench && build/release/bench/city_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "bench/alloc_counter.h"
#include "content/city/city_builder.h"
#include "content/content.h"
#include "content/city/city_models.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/physics/vehicle.h"
#include "engine/prefs/prefs.h"
#include "engine/time/game_time.h"
#include "game/shell/brawn_manager.h"
#include "game/levels/traffic/traffic_system.h"

namespace {

using namespace lumo;

constexpr double kFrame = 1.0 / 60.0;

struct Drive {
    Transform* car = nullptr;
    Rigidbody* body = nullptr;
    Vec3 start;
    Quat heading;
};

// Keeps to the avenue's northbound lane; back to the start at the far end.
class AvenueDriver : public Component {
public:
    Drive* drive = nullptr;
    void FixedUpdate() override {
        Transform* t = drive->car;
        if (t->Position().z > 150) {
            t->SetPosition(drive->start);
            t->SetRotation(drive->heading);
            drive->body->SetVelocity({});
            drive->body->SetAngularVelocity({});
        }
    }
};

// Drives a car up the avenue's northbound lane from where it stands.
void DriveUpTheAvenue(Drive& drive, GameObject* car, float laneX) {
    drive.car = car->transform();
    drive.body = car->GetComponent<Rigidbody>();
    drive.start = car->transform()->Position();
    drive.heading = car->transform()->Rotation();
    auto* vehicle = car->GetComponent<Vehicle>();
    vehicle->SetInputSource([&drive, vehicle, laneX] {
        VehicleInput in;
        Transform* t = drive.car;
        float err = laneX - t->Position().x;
        in.steer = std::clamp(0.25f * err - 2.0f * t->Forward().x, -1.0f, 1.0f);
        in.throttle = vehicle->SpeedKmh() < 45 ? 0.7f : 0.0f;
        return in;
    });
    car->AddComponent<AvenueDriver>()->drive = &drive;
}

constexpr double kFloorGoal = 2.0;  // a frame at most this many times its floor
// Frames timed, the same number every run: the city changes as it plays (cars crash and lie
// about as bodies), so runs of different lengths would time different cities.
constexpr benchmark::IterationCount kTimedFrames = 30000;

// The timed frames, then as many again (up to 600) with the physics world's floor clock on
// for the floor, so the clock's own reads stay out of the benchmark's figure; the floor and
// the ratio go beside it.
void TimedFrames(benchmark::State& state) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) Engine::Step(kFrame);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const int floorFrames = int(std::min<double>(n, 600));
    Physics::SetFloorClock(true);
    for (int i = 0; i < floorFrames; ++i) Engine::Step(kFrame);
    double floor = Physics::FloorSeconds() / floorFrames;
    Physics::SetFloorClock(false);
    double ratio = floor > 0 ? seconds / n / floor : 0;
    state.counters["floor_us"] = floor * 1e6;
    state.counters["frame_to_floor"] = ratio;
    state.counters["goal_to_floor"] = kFloorGoal;
    char label[96];
    std::snprintf(label, sizeof label, "ratio to floor %.2fx (goal <= %.0fx)", ratio, kFloorGoal);
    state.SetLabel(label);
}

void BuildScene(Drive& drive) {
    SetResourceRoot(LUMO_SOURCE_DIR);
    BuildScope scope;
    std::string error;
    auto data = content::city::LoadCity(content::city::CityFolder(), &error);
    if (!data) return;
    content::city::BuildCity(nullptr, *data);
    const content::city::Place* start = data->FindPlace("PlayerStart");
    GameObject* car = GameObject::Create("PlayerCar");
    car->SetTag("Player");
    drive.start = {start->x, 0.3f, start->z};
    drive.heading = Quat::AngleAxis(start->yaw, {0, 1, 0});
    car->transform()->SetPosition(drive.start);
    car->transform()->SetRotation(drive.heading);
    content::city::AddCarLook(car, content::city::GetPalette().carPaints[0]);
    drive.body = car->AddComponent<Rigidbody>();
    drive.body->SetMass(1200);
    auto* box = car->AddComponent<BoxCollider>();
    box->SetCenter({0, 0.85f, 0});
    box->SetSize({content::city::kCarWidth, 0.9f, content::city::kCarLength});
    car->AddComponent<Vehicle>();
    DriveUpTheAvenue(drive, car, start->x);
}

void BM_CityFrame(benchmark::State& state) {
    Log::SetDefaultSinkEnabled(false);
    Engine::Reset();
    Random::Seed(1);
    Drive drive;
    BuildScene(drive);
    for (int i = 0; i < 600; ++i) Engine::Step(kFrame);  // settle, get the traffic going
    TimedFrames(state);
    // Steady frames: count what they allocate.
    const int frames = 600;
    bench::ResetAllocations();
    bench::CountAllocations(true);
    for (int i = 0; i < frames; ++i) Engine::Step(kFrame);
    bench::CountAllocations(false);
    auto* traffic = FindObjectOfType<traffic::TrafficSystem>();
    state.counters["allocs_per_frame"] = double(bench::Allocations()) / frames;
    state.counters["traffic_cars"] = traffic ? double(traffic->Sim().Cars().size()) : 0;
    state.counters["player_z"] = drive.car ? drive.car->Position().z : 0;
    Engine::Reset();
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames);

void BM_GameSceneFrame(benchmark::State& state) {
    Log::SetDefaultSinkEnabled(false);
    Engine::Reset();
    Prefs::Clear();
    Random::Seed(1);
    SetResourceRoot(LUMO_SOURCE_DIR);
    static bool registered = false;
    if (!registered) {
        content::RegisterAll({});
        registered = true;
    }
    Prefs::SetInt(BrawnManager::firstValueName, 1);
    SceneManager::LoadScene(content::kBootSceneIndex);
    Engine::Step(kFrame);
    BrawnManager::Instance().tempLevelId = 3;
    SceneManager::LoadScene("GameScene");
    // The first stop is announced a moment in, with the clock stopped; OK gives it back.
    for (int i = 0; i < 600 && Time::TimeScale() > 0; ++i) Engine::Step(kFrame);
    Engine::SendMessage("GamePlay", "okButtonClicked", "");
    Engine::Step(kFrame);
    if (Time::TimeScale() <= 0) {
        state.SkipWithError("the level's first objective was not accepted");
        return;
    }
    Drive drive;
    GameObject* car = nullptr;  // the active one of the ten level cars
    for (int slot = 0; slot < 10 && !car; ++slot) {
        GameObject* c = GameObject::Find("CurrentLevelVehicle" + std::to_string(slot));
        if (c && c->ActiveInHierarchy()) car = c;
    }
    if (!car) {
        state.SkipWithError("no level car");
        return;
    }
    // The level's car starts on the avenue's northbound lane.
    DriveUpTheAvenue(drive, car, car->transform()->Position().x);
    for (int i = 0; i < 600; ++i) Engine::Step(kFrame);
    TimedFrames(state);
    const int frames = 600;
    bench::ResetAllocations();
    bench::CountAllocations(true);
    for (int i = 0; i < frames; ++i) Engine::Step(kFrame);
    bench::CountAllocations(false);
    auto* traffic = FindObjectOfType<traffic::TrafficSystem>();
    state.counters["allocs_per_frame"] = double(bench::Allocations()) / frames;
    state.counters["traffic_cars"] = traffic ? double(traffic->Sim().Cars().size()) : 0;
    state.counters["player_z"] = drive.car->Position().z;
    Engine::Reset();
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames);

}  // namespace

BENCHMARK_MAIN();
