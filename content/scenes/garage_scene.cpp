/*
 * Builds the garage's stage round the menu scene's script, and registers and builds the free
 * drive. Both take their cars from LoadGarage: the menu gets a model for each entry, the free
 * drive only the one picked by the stored id. The free drive reads its city and garage files
 * before it makes any object, so a refused file ends in LeaveFreeDrive and the menu scene. Then
 * come the car, a holder object for the HUD, the follow camera, and last the FreeDrive script,
 * whose button and dialog fields BuildFreeDriveCanvas fills.
 */
#include "content/scenes/garage_scene.h"

#include <string>

#include "content/city/city_builder.h"
#include "content/models/models.h"
#include "content/scenes/game_scene.h"
#include "content/shops/garage_data.h"
#include "content/ui/shell_style.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/controllers/car_follow_camera.h"
#include "game/levels/free_drive.h"
#include "game/levels/game_panel.h"
#include "game/levels/lumo_auto_move_and_rotate.h"
#include "game/levels/lumo_pick_civilian_point.h"
#include "game/rewards/garage_panel.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/scene_scripts.h"

namespace content::shops {

using lumo::Color;
using lumo::GameObject;
using lumo::Vec3;
using namespace content::shell;

namespace {

GameObject* Slab(const std::string& name, lumo::Transform* parent, Vec3 pos, Vec3 scale, Color color) {
    GameObject* go = lumo::CreatePrimitive(lumo::PrimitiveType::Cube, name, parent, lumo::Material::Create(color));
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    return go;
}

}  // namespace

void DressMenuScene(MenuScene& script) {
    std::string error;
    auto cars = LoadGarage(error);
    if (!cars) {
        lumo::Log::Error("garage refused: " + error);
        return;
    }
    GameObject* garage = GameObject::Create("Garage");
    lumo::Transform* g = garage->transform();
    Slab("Floor", g, {0, -0.05f, 0}, {30, 0.1f, 30}, Color::Hex(0x455a64));
    Slab("BackWall", g, {0, 4, 9}, {30, 8, 0.2f}, Color::Hex(0x78909c));
    // A roller door behind the platform, its slats catching the light, and a lamp strip over it.
    Slab("Door", g, {0, 1.4f, 8.85f}, {8, 2.8f, 0.1f}, Color::Hex(0x90a4ae));
    // Slats at heights 0.4, 0.9, 1.4, 1.9 and 2.4. At z 8.78 they stand out 0.05 from the door's
    // face at 8.80, on the camera's side.
    for (int k = 0; k < 5; ++k)
        Slab("DoorSlat" + std::to_string(k), g, {0, 0.4f + 0.5f * float(k), 8.78f}, {8, 0.06f, 0.06f},
             Color::Hex(0x607d8b));
    Slab("LampStrip", g, {0, 3.2f, 8.8f}, {9, 0.2f, 0.1f}, Color::Hex(0xfff8e1));
    GameObject* platform = lumo::CreatePrimitive(lumo::PrimitiveType::Cylinder, "Platform", g,
                                                 lumo::Material::Create(Color::Hex(0xcfd8dc)));
    platform->transform()->SetLocalScale({7, 0.06f, 7});
    GameObject* turntable = GameObject::Create("Turntable", g);
    // The same 0.06 as the platform's y scale; change the two together, or the cars float or sink.
    turntable->transform()->SetLocalPosition({0, 0.06f, 0});
    turntable->transform()->SetLocalEulerAngles({0, 150, 0});
    auto* turn = turntable->AddComponent<Lumo_AutoMoveAndRotate>();
    turn->rotateDegreesPerSecond = {{0, 12, 0}, Lumo_AutoMoveAndRotate::Space::World};
    // The number in the name and the place in bikeItems are the index in the file, while
    // BikeItem::id is the car's own id, and the two need not agree. The free drive looks its car
    // up by id.
    for (size_t i = 0; i < cars->size(); ++i) {
        const GarageCar& car = (*cars)[i];
        GameObject* model = BuildCar("bikeItems" + std::to_string(i), car.model.style, turntable->transform());
        // Centred on the platform.
        model->transform()->SetLocalPosition({0, 0, 0});
        auto* item = model->AddComponent<BikeItem>();
        item->id = car.id;
        item->price = car.price;
        script.bikeItems.emplace_back(item);
        model->SetActive(i == 0);
    }

    GameObject* sun = GameObject::Create("Sun", g);
    sun->transform()->SetEulerAngles({45, -30, 0});
    auto* light = sun->AddComponent<lumo::Light>();
    light->color = Color::Hex(0xfff4e0);
    light->intensity = 0.9f;
    lumo::RenderSettings::SetAmbientLight(Color(0.50f, 0.52f, 0.58f));

    // From the front and a little above, the car a little over the screen's middle, clear
    // of the garage panel's buttons along the bottom.
    GameObject* cam = GameObject::Create("GarageCamera", g);
    cam->SetTag("MainCamera");
    auto* lens = cam->AddComponent<lumo::Camera>();
    lens->fieldOfView = 40;
    lens->farClipPlane = 100;
    lens->backgroundColor = Color::Hex(0x37474f);
    // Set before LookAt, which aims from where the camera stands: from 2.3 high down to 0.4 over
    // 8.4 m, about 13 degrees below level.
    cam->transform()->SetPosition({0, 2.3f, -8.4f});
    cam->transform()->LookAt({0, 0.4f, 0});
}

namespace {

// The pause button where a level has its own, and the pause dialog: drive on, or home.
void BuildFreeDriveCanvas(FreeDrive& drive) {
    // Over the panel canvas, so the dialog covers and holds the HUD.
    GameObject* canvas = lumo::CreateCanvas("FreeDriveCanvas", 10);
    canvas->GetComponent<lumo::CanvasScaler>()->matchWidthOrHeight = 1.0f;
    lumo::Transform* c = canvas->transform();
    drive.pauseBtn = RoundButton(c, "pauseBtn", "round_blue", "icon_pause", kTopRight, {-100, -100}, 130);
    Caption(c, "freeDriveTitle", "自由驾驶", "Free drive", 50, kTitleWhite, kTop, {0, -70}, {600, 80}, Edge::Outline);

    GameObject* pause = Fill(c, "pauseDialogue");
    Backdrop(pause->transform());
    lumo::Transform* card = Card(pause->transform(), "panel_small", {900, 560}, "暂停", "Paused");
    drive.resumeBtn = CaptionButton(card, "resumeBtn", "btn_green", "icon_play", "继续驾驶", "Drive on", kCenter, {0, 50},
                                    {480, 140}, 54);
    drive.homeBtn = CaptionButton(card, "homeBtn", "btn_blue", "icon_home", "返回菜单", "Menu", kBottom, {0, 110},
                                  {400, 120}, 50);
    auto* scope = pause->AddComponent<lumo::FocusScope>();
    // Focus and cancel both go to resume, so backing out of the dialog drives on instead of
    // leaving for the menu.
    scope->defaultFocus = drive.resumeBtn.Get();
    scope->cancelTarget = drive.resumeBtn.Get();
    drive.pauseDialogue = pause;
}

void LeaveFreeDrive(const std::string& error) {
    lumo::Log::Error(error);
    lumo::SceneManager::LoadScene(FreeDrive::kMenuScene);
}

// BuildCity comes after both reads because it is the first step that makes objects; by then
// neither file can still be refused.
void BuildFreeDrive() {
    std::string error;
    auto city = city::LoadCity(city::CityFolder(), &error);
    if (!city) return LeaveFreeDrive("free drive: city refused: " + error);
    auto cars = LoadGarage(error);
    if (!cars) return LeaveFreeDrive("free drive: garage refused: " + error);
    if (!city::BuildCity(nullptr, *city)) return LeaveFreeDrive("free drive: city not built");

    // Used below without a null check: this rests on GarageCarById giving the starting car when no
    // car has the stored id.
    const GarageCar* chosen = GarageCarById(*cars, GaragePanel::CurrentBike());
    const city::Place* start = city->FindPlace("PlayerStart");
    // Without a PlayerStart place the car stands at the origin with yaw 0; its height is 0.3
    // either way.
    GameObject* car = level::BuildDrivenCar("PlayerCar", chosen->model, {start ? start->x : 0, 0.3f, start ? start->z : 0},
                                            start ? start->yaw : 0);
    lumo::Log::Info("free drive in car " + std::to_string(chosen->id));
    // The HUD's pedals set the drag of the car its pick-up stop holds; this one holds the
    // car and never runs (inactive).
    GameObject* hold = GameObject::Create(GamePanel::PickPointName(BrawnManager::Instance().tempLevelId));
    hold->AddComponent<Lumo_Pick_Civilian_Point>()->currentVehicle = car;
    hold->SetActive(false);

    GameObject* camera = GameObject::Create("DriveCamera");
    camera->SetTag("MainCamera");
    auto* lens = camera->AddComponent<lumo::Camera>();
    lens->fieldOfView = 55;
    lens->farClipPlane = 600;
    lens->backgroundColor = Color::Hex(0x8fc8f0);
    camera->AddComponent<lumo::AudioListener>();
    auto* follow = camera->AddComponent<CarFollowCamera>();
    follow->cars.push_back(car->transform());

    auto* drive = GameObject::Create(FreeDrive::kSceneName)->AddComponent<FreeDrive>();
    drive->car = car;
    BuildFreeDriveCanvas(*drive);
}

}  // namespace

void RegisterFreeDriveScene(std::function<void()> ensureServices) {
    // The function is copied into the lambda, which runs when the scene loads, after this call has
    // returned. An empty one is skipped, since calling it would throw.
    lumo::SceneManager::Register(FreeDrive::kSceneName, -1, [ensureServices] {
        if (ensureServices) ensureServices();
        lumo::BuildScope scope;
        BuildFreeDrive();
    });
}

}  // namespace content::shops
