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
#include "game/input/vehicle_keyboard.h"
#include "game/levels/traffic/traffic_system.h"

namespace content::city {

using lumo::Vec3;

namespace {

class CityCamera : public lumo::Component {
public:
    lumo::Ref<lumo::Transform> car;
    std::vector<Vec3> crossings;  // the crossings with lights
    enum class View { Chase, Driver, Map, Crossing };

    void Awake() override {
        RegisterMessage("View", [this](const std::string& arg) { SetView(arg); });
    }
    void SetView(const std::string& arg) {
        if (arg == "chase") view_ = View::Chase;
        else if (arg == "driver") view_ = View::Driver;
        else if (arg == "map") view_ = View::Map;
        else if (arg == "crossing") {
            // The busiest crossing with lights, for a picture with traffic in it.
            auto* traffic = lumo::FindObjectOfType<traffic::TrafficSystem>();
            int best = -1;
            size_t bestIndex = 0;
            for (size_t i = 0; i < crossings.size() && traffic; ++i) {
                int n = 0;
                for (const traffic::TrafficCar& c : traffic->Sim().Cars())
                    if (c.driving && lumo::Vec2::Distance(c.pos, {crossings[i].x, crossings[i].z}) < 30) ++n;
                if (n > best) best = n, bestIndex = i;
            }
            if (best < 0) return;
            crossing_ = crossings[bestIndex];
            view_ = View::Crossing;
        } else if (arg.rfind("crossing ", 0) == 0) {
            lumo::GameObject* node = lumo::GameObject::Find("Crossing" + arg.substr(9));
            if (!node) {
                lumo::Log::Warning("CityCamera: no crossing " + arg.substr(9));
                return;
            }
            crossing_ = node->transform()->Position();
            view_ = View::Crossing;
        } else {
            lumo::Log::Warning("CityCamera: unknown view " + arg);
            return;
        }
        snap_ = true;
    }
    void Update() override {
        if (lumo::Input::GetKeyDown(lumo::KeyCode::C)) {
            view_ = View((int(view_) + 1) % 3);
            snap_ = true;
        }
    }
    void LateUpdate() override {
        lumo::Transform* t = transform();
        auto* cam = GetComponent<lumo::Camera>();
        lumo::Transform* c = car.Get();
        switch (view_) {
            case View::Map:
                cam->fieldOfView = 50;
                cam->nearClipPlane = 2.0f;
                t->SetPosition({40, 360, -390});
                t->LookAt({10, 0, -50});
                return;
            case View::Crossing:
                cam->fieldOfView = 55;
                cam->nearClipPlane = 0.5f;
                t->SetPosition(crossing_ + Vec3{-1.5f, 11.0f, -32});
                t->LookAt(crossing_ + Vec3{0, 0, 2});
                return;
            case View::Driver:
                if (!c) return;
                cam->fieldOfView = 62;
                cam->nearClipPlane = 0.2f;
                // At the front of the bonnet, looking down the road: the bonnet keeps out of the view.
                t->SetPosition(c->TransformPoint({0, 1.35f, 2.0f}));
                t->SetRotation(c->Rotation() * lumo::Quat::Euler(1.5f, 0, 0));
                return;
            case View::Chase: {
                if (!c) return;
                cam->fieldOfView = 58;
                cam->nearClipPlane = 0.5f;
                // Eases the heading so turns do not jerk the view.
                Vec3 fwd = c->Forward();
                float target = std::atan2(fwd.x, fwd.z) * lumo::kRad2Deg;
                float dt = lumo::Time::DeltaTime();
                if (snap_) yaw_ = target;
                float diff = std::remainder(target - yaw_, 360.0f);
                yaw_ += diff * std::min(1.0f, dt * 4.0f);
                lumo::Quat q = lumo::Quat::AngleAxis(yaw_, {0, 1, 0});
                Vec3 base = c->Position();
                t->SetPosition(base + q * Vec3{0, 3.0f, -7.5f});
                t->LookAt(base + q * Vec3{0, 1.2f, 4.0f});
                snap_ = false;
                return;
            }
        }
    }

private:
    View view_ = View::Chase;
    Vec3 crossing_;
    float yaw_ = 0;
    bool snap_ = true;
};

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
    car->AddComponent<lumo::Vehicle>()->SetInputSource(KeyboardVehicleInput);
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
