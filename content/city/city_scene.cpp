// The "City" scene: the city alone, a car to drive through it (W/A/S/D, J the handbrake)
// and a camera with four views: behind the car, the driver's seat, the map from above, and
// a corner of a crossing. C cycles the views; the message "View" picks one by name
// ("chase", "driver", "map", "crossing NODE", e.g. "crossing D4", or "crossing" for the
// busiest crossing with lights) for scripts and
// screenshots. "CityMap" is the same scene starting with the map.
#include <cmath>
#include <string>
#include <vector>

#include "content/city/city_builder.h"
#include "content/city/city_models.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "game/controllers/city_camera.h"
#include "game/input/vehicle_keyboard.h"
#include "game/levels/car_impacts.h"
#include "game/levels/car_recovery.h"
#include "game/levels/traffic/traffic_system.h"

namespace content::city {

using lumo::Vec3;

namespace {

lumo::GameObject* BuildDriveCar(const CityData& data) {
    const Place* start = data.FindPlace("PlayerStart");
    lumo::GameObject* car = lumo::GameObject::Create("PlayerCar");
    car->SetTag("Player");
    car->transform()->SetPosition({start->x, 0.3f, start->z});
    car->transform()->SetRotation(lumo::Quat::AngleAxis(start->yaw, {0, 1, 0}));
    AddCarLook(car, GetPalette().carPaints[7]);
    auto* body = car->AddComponent<lumo::Rigidbody>();
    body->SetMass(1200);
    auto* box = car->AddComponent<lumo::BoxCollider>();
    box->SetCenter({0, 0.85f, 0});
    box->SetSize({kCarWidth, 0.9f, kCarLength});
    auto* vehicle = car->AddComponent<lumo::Vehicle>();
    vehicle->SetInputSource(KeyboardVehicleInput);
    for (int i = 0; i < 4; ++i) vehicle->SetWheelVisual(i, car->transform()->Find("Wheel" + std::to_string(i)));
    car->AddComponent<CarRecovery>();
    car->AddComponent<CarImpacts>();
    return car;
}

}  // namespace

namespace {
void BuildCityScene(const char* view) {
    lumo::BuildScope scope;
    std::string error;
    std::optional<CityData> data = LoadCity(CityFolder(), &error);
    if (!data) {
        lumo::Log::Error("city refused: " + error);
        return;
    }
    BuildCity(nullptr, *data);
    // Named markers at the crossings, for the crossing view.
    for (const Node& n : data->nodes) lumo::GameObject::Create("Crossing" + n.name)->transform()->SetPosition({n.x, 0, n.z});
    lumo::GameObject* car = BuildDriveCar(*data);
    lumo::GameObject* cam = lumo::GameObject::Create("CityCamera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<lumo::Camera>();
    c->farClipPlane = 700;
    c->backgroundColor = lumo::Color::Hex(0x9fd3f2);
    auto* camera = cam->AddComponent<CityCamera>();
    camera->car = car->transform();
    for (const Node& n : data->nodes)
        if (n.signal) camera->crossings.push_back({n.x, 0, n.z});
    camera->SetView(view);
}
}  // namespace

void RegisterCityScene() {
    lumo::SceneManager::Register("City", -1, [] { BuildCityScene("chase"); });
    // The same, seen from above: the whole city and its traffic in one view.
    lumo::SceneManager::Register("CityMap", -1, [] { BuildCityScene("map"); });
}

}  // namespace content::city
