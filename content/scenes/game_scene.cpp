#include "content/scenes/game_scene.h"

#include <functional>
#include <string>

#include "content/city/city_builder.h"
#include "content/levels/level_data.h"
#include "content/models/models.h"
#include "content/scenes/service_stations.h"
#include "content/ui/minimap_layout.h"
#include "content/ui/shell_style.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/vehicle.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/bridge/ad_show.h"
#include "game/controllers/car_follow_camera.h"
#include "game/levels/game_panel.h"
#include "game/levels/level_run.h"
#include "game/levels/lumo_arrow_direction.h"
#include "game/levels/lumo_gameplay.h"
#include "game/levels/lumo_pick_civilian_point.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/levels/minimap.h"
#include "game/shell/bk_music.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/scene_scripts.h"
#include "game/shell/ui_manager.h"

namespace content::level {

using namespace content::shell;
using lumo::GameObject;
using lumo::Vec2;
using lumo::Vec3;

namespace {

// Tools' and the desktop's ways into the level's screens (see the header).
class LevelShortcuts : public lumo::Component {
public:
    void Awake() override {
        RegisterMessage("ShowPanel", [](const std::string& panel) {
            if (!UIManager::Instance().ShowPanel(panel)) lumo::Log::Warning("GamePlay: no panel " + panel);
        });
    }
    void Update() override {
        if (lumo::Input::GetKeyDown(lumo::KeyCode::Escape) && lumo::Time::TimeScale() > 0)
            Lumo_Gameplay::RequestPause();
    }
};

GameObject* Flat(const std::string& name, lumo::Transform* parent, Vec3 pos, Vec3 size, lumo::Color color) {
    GameObject* go = lumo::CreatePrimitive(lumo::PrimitiveType::Cube, name, parent, lumo::Material::Create(color));
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(size);
    return go;
}

// A car on the engine's vehicle, driven by the HUD; built inactive (the controller
// activates the level's own).
GameObject* BuildVehicle(int slot, const LevelData& level) {
    CarStyle style;
    style.body = level.paint;
    GameObject* car = BuildCar("CurrentLevelVehicle" + std::to_string(slot), style);
    car->SetTag("Player");
    car->transform()->SetPosition({level.spawn.x, 0.3f, level.spawn.y});
    car->transform()->SetEulerAngles({0, level.spawn.z, 0});
    auto* body = car->AddComponent<lumo::Rigidbody>();
    body->SetMass(1200);
    lumo::Transform* shell = car->transform()->Find("Body");
    auto* box = car->AddComponent<lumo::BoxCollider>();
    box->SetCenter(shell->LocalPosition());
    box->SetSize(shell->LocalScale());
    auto* vehicle = car->AddComponent<lumo::Vehicle>();
    for (int i = 0; i < 4; ++i) vehicle->SetWheelVisual(i, car->transform()->Find("Wheel" + std::to_string(i)));
    vehicle->SetInputSource(GamePanel::DriverInput);
    car->SetActive(false);
    return car;
}

// The route arrow floating over a car, pointing at the level's look-at target.
Lumo_ArrowDirection* BuildArrow(int slot, GameObject* car, lumo::Transform* target) {
    GameObject* arrow = GameObject::Create("arrowDirectionScript" + std::to_string(slot), car->transform());
    arrow->transform()->SetLocalPosition({0, 2.0f, 0});
    auto yellow = lumo::Color::Hex(0xffc107);
    Flat("Shaft", arrow->transform(), {0, 0, -0.2f}, {0.35f, 0.12f, 1.3f}, yellow);
    GameObject* tip = Flat("Tip", arrow->transform(), {0, 0, 0.55f}, {0.8f, 0.12f, 0.8f}, yellow);
    tip->transform()->SetLocalEulerAngles({0, 45, 0});
    auto* script = arrow->AddComponent<Lumo_ArrowDirection>();
    script->lookAtTarget = target;
    return script;
}

// The radar picture of a stop, by the kind its name gives ("parking 2 pick").
MapPlace PlaceOf(const std::string& stopName) {
    if (stopName.find("pick") != std::string::npos) return MapPlace::PickUp;
    if (stopName.find("drop") != std::string::npos) return MapPlace::DropOff;
    return MapPlace::Destination;
}

// A stop: a marked zone on the road with its map marker.
GameObject* BuildStop(const StopData& stop, lumo::Transform* level) {
    GameObject* obj = GameObject::Create(stop.name, level);
    obj->transform()->SetLocalPosition({stop.at.x, 0, stop.at.y});
    Flat("zone", obj->transform(), {0, 0.07f, 0}, {6, 0.02f, 6}, lumo::Color(1.0f, 0.84f, 0.2f, 1));
    Flat("post", obj->transform(), {0, 1.5f, 0}, {0.25f, 3, 0.25f}, lumo::Color::Hex(0xff7043));
    AddMapMarker(obj, PlaceOf(stop.name));
    return obj;
}

// A level object: its stop sequence over its stops, the first stop also as the level's
// pick-up point for the given car.
GameObject* BuildLevelObject(const std::string& name, const std::vector<StopData>& stops, GameObject* car) {
    GameObject* level = GameObject::Create(name);
    auto* sequence = level->AddComponent<Lumo_StopHandlerScript>();
    for (size_t i = 0; i < stops.size(); ++i) {
        GameObject* stop = BuildStop(stops[i], level->transform());
        sequence->SequenceViseStops.push_back(stop);
        sequence->ObjectiveString.push_back(stops[i].objectiveEn);
        sequence->ObjectiveStringCh.push_back(stops[i].objectiveZh);
        if (i == 0 && car) stop->AddComponent<Lumo_Pick_Civilian_Point>()->currentVehicle = car;
    }
    level->SetActive(false);
    return level;
}

lumo::Button* Wire(lumo::Button* button, Lumo_Gameplay* gameplay, void (*op)(Lumo_Gameplay&)) {
    lumo::Ref<Lumo_Gameplay> ref(gameplay);
    button->onClick.AddListener([ref, op] {
        if (Lumo_Gameplay* g = ref.Get()) op(*g);
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
    return button;
}

// The level's own canvas, under the panels: level badge, dirty-car hint, the objective,
// tutorial and pause dialogs, and the mini-map's root.
void BuildLevelCanvas(Lumo_Gameplay* gp, const LevelsData* data, bool standAlone) {
    GameObject* canvas = lumo::CreateCanvas("LevelCanvas", -10);
    auto* scaler = canvas->GetComponent<lumo::CanvasScaler>();
    scaler->matchWidthOrHeight = 1.0f;  // as the panel canvas
    lumo::Transform* c = canvas->transform();

    GameObject* controls = Node(c, "GamePlayControls", kTopLeft, {170, -70}, {260, 96});
    gp->GamePlayControls = controls;
    lumo::Image* badge = PictureNode(controls->transform(), "levelBadge", "pill", kCenter, {0, 0}, {260, 96});
    Caption(badge->transform(), "levelCaption", "关卡", "Level", 40, kTitleWhite, kLeft, {78, 2}, {130, 80});
    gp->timerText = Label(badge->transform(), "timerText", "0", 52, kTitleWhite, kRight, {-52, 2}, {80, 80});

    GameObject* hint = Node(c, "servstattexObject", kTop, {0, -190}, {900, 80});
    PictureNode(hint->transform(), "hintBar", "pill", kCenter, {0, 0}, {900, 80});
    gp->servstattexObject = hint;
    gp->ServiceStationText = {Label(hint->transform(), "ServiceStationText0", "", 38, kTitleWhite, kCenter, {0, 2},
                                    {860, 70})};
    hint->SetActive(false);
    // A place in the city, not on the canvas: the wash station's marker, shown while the
    // car is dirty (moved onto station 0 once the stations stand).
    gp->servStatMarkerForDot = GameObject::Create("servStatMarkerForDot");
    AddMapMarker(gp->servStatMarkerForDot.Get(), MapPlace::WashStation)->isActive = false;

    gp->mapCanvasControllerTranform = BuildMiniMap(c);

    // The objective of the level's first stop, accepted with OK.
    GameObject* objective = Fill(c, "objectiveDialogue");
    Backdrop(objective->transform());
    lumo::Transform* card = Card(objective->transform(), "panel_small", {900, 520}, "任务", "Mission");
    int slot = BrawnManager::Instance().tempLevelId;
    std::string text;
    if (data && slot >= 0 && slot < int(data->levels.size()) && !data->levels[size_t(slot)].stops.empty())
        text = AdShow::AdFanYi(data->levels[size_t(slot)].stops[0].objectiveZh, data->levels[size_t(slot)].stops[0].objectiveEn);
    Label(card, "message", text, 46, kCaptionDark, kCenter, {0, 20}, {760, 220});
    Wire(CaptionButton(card, "okButtonClicked", "btn_green", "", "确定", "OK", kBottom, {0, 100}, {360, 130}, 56), gp,
         [](Lumo_Gameplay& g) { g.okButtonClicked(); });
    gp->objectiveDialogue = objective;

    // The tutorial of level 0: the box stops time; closing it (skip, or reading past the
    // last line) goes on like the objective's OK, so the level starts.
    GameObject* tutorial = Fill(c, "tutorialDialogueBox");
    lumo::Transform* tcard = Card(tutorial->transform(), "panel_big", {1200, 600}, "新手教程", "How to drive");
    gp->tutorialText = Label(tcard, "tutorialText", "", 46, kCaptionDark, kCenter, {0, 30}, {1000, 240});
    Wire(RoundButton(tcard, "HitLeftButton", "round_blue", "icon_arrow_left", kBottom, {-420, 110}, 120), gp,
         [](Lumo_Gameplay& g) { g.HitLeftButton(); });
    Wire(RoundButton(tcard, "HitRightButton", "round_blue", "icon_arrow_right", kBottom, {420, 110}, 120), gp,
         [](Lumo_Gameplay& g) {
             g.HitRightButton();
             if (g.tutorialDialogueBox && !g.tutorialDialogueBox->ActiveSelf()) g.okButtonClicked();
         });
    Wire(CaptionButton(tcard, "SkipTutrial", "btn_orange", "", "跳过", "Skip", kBottom, {0, 110}, {320, 120}, 50), gp,
         [](Lumo_Gameplay& g) {
             g.SkipTutrial();
             g.okButtonClicked();
         });
    tutorial->SetActive(false);
    gp->tutorialDialogueBox = tutorial;
    if (data) gp->tutrialString = AdShow::AdFanYiStrs(data->tutorialZh, data->tutorialEn);

    // The stand-alone pause dialog. Where the level's pause opens it, it lies on a canvas
    // of its own over the panels, so it covers and holds the HUD.
    gp->pauseOpensDialogue = standAlone;
    lumo::Transform* dialogues = c;
    if (standAlone) {
        GameObject* top = lumo::CreateCanvas("LevelDialogueCanvas", 10);
        top->GetComponent<lumo::CanvasScaler>()->matchWidthOrHeight = 1.0f;
        dialogues = top->transform();
    }
    GameObject* pause = Fill(dialogues, "PuaseDailogue");
    Backdrop(pause->transform());
    lumo::Transform* pcard = Card(pause->transform(), "panel_small", {900, 560}, "暂停", "Paused");
    Wire(CaptionButton(pcard, "ResumeButtonClicked", "btn_green", "icon_play", "继续游戏", "Resume", kCenter, {0, 60},
                       {480, 140}, 54), gp, [](Lumo_Gameplay& g) { g.ResumeButtonClicked(); });
    Wire(RoundButton(pcard, "restart", "round_orange", "icon_video", kBottom, {-240, 110}, 120), gp,
         [](Lumo_Gameplay& g) { g.restart(); });
    Wire(RoundButton(pcard, "Home", "round_blue", "icon_home", kBottom, {0, 110}, 120), gp,
         [](Lumo_Gameplay& g) { g.Home(); });
    Wire(RoundButton(pcard, "NextLevel", "round_green", "icon_next", kBottom, {240, 110}, 120), gp,
         [](Lumo_Gameplay& g) { g.NextLevel(); });
    pause->SetActive(false);
    gp->PuaseDailogue = pause;
}

void BuildGameScene(bool standAlone) {
    // Before any level component exists: the per-level components read this.
    LevelRun::EnterLevel();
    auto* script = GameObject::Create("GameScene")->AddComponent<GameScene>();
    // The event system lives on the persistent canvas.
    script->gameEventSystem = lumo::EventSystem::Current();
    // The city with its light and traffic (content/city); the working service stations
    // below stand at its station places. A city whose data is refused is not built at all:
    // the player goes back to the menu rather than into half a city.
    content::city::CityOptions city;
    city.stationBuildings = false;
    if (!content::city::BuildCity(nullptr, city)) {
        lumo::SceneManager::LoadScene("MenuScene");
        return;
    }
    std::string error;
    auto levels = LoadLevels(error);
    if (!levels) lumo::Log::Error(error);

    GameObject* gpObject = GameObject::Create(Lumo_Gameplay::kObjectName);
    auto* gp = gpObject->AddComponent<Lumo_Gameplay>();
    gpObject->AddComponent<LevelShortcuts>();
    BuildLevelCanvas(gp, levels ? &*levels : nullptr, standAlone);

    GameObject* camera = GameObject::Create("DriveCamera");
    camera->SetTag("MainCamera");
    auto* lens = camera->AddComponent<lumo::Camera>();
    lens->fieldOfView = 55;
    lens->farClipPlane = 600;
    lens->backgroundColor = lumo::Color::Hex(0x8fc8f0);
    camera->AddComponent<lumo::AudioListener>();
    camera->transform()->SetPosition({0, 30, -150});
    camera->transform()->LookAt({0, 0, 0});
    auto* follow = camera->AddComponent<CarFollowCamera>();
    if (!levels) return;

    for (int k = 0; k < LevelsData::kSlots; ++k) {
        const LevelData& data = levels->levels[size_t(k)];
        GameObject* car = BuildVehicle(k, data);
        GameObject* level = BuildLevelObject("Levels" + std::to_string(k), data.stops, car);
        // The arrow's look-at target stands at the first stop, under its level object.
        GameObject* target = GameObject::Create("arrowTarget", level->transform());
        target->transform()->SetLocalPosition({data.stops[0].at.x, 0, data.stops[0].at.y});
        gp->CurrentLevelVehicle.push_back(car);
        gp->Levels.push_back(level);
        gp->timeLeft.push_back(data.timeLeft);
        gp->arrowDirectionScript.push_back(BuildArrow(k, car, target->transform()));
        follow->cars.push_back(car->transform());
    }
    gp->Levels.push_back(BuildLevelObject("Levels" + std::to_string(LevelsData::kSlots), levels->passengerStops, nullptr));
    BuildServicePlaces(gp, camera, *levels);
    // The dirty car's way to the wash: the marker stands on station 0, where the route
    // arrow points too.
    if (GameObject* station = gp->allServiceStations.empty() ? nullptr : gp->allServiceStations.front().Get()) {
        gp->servStatMarkerForDot->transform()->SetParent(station->transform(), false);
        gp->servStatMarkerForDot->transform()->SetLocalPosition({0, 0, 0});
    }
}

}  // namespace

void RegisterGameScene(std::function<void()> ensureServices) {
    lumo::SceneManager::Register("GameScene", -1, [] {
        lumo::BuildScope scope;
        BuildGameScene(false);
    });
    lumo::SceneManager::Register("Lumo_Gamepaly", -1, [ensureServices] {
        if (ensureServices) ensureServices();
        // The stand-alone level selection hands the level over in "CurrentLevelNumber";
        // the shell's selected level follows it, so the controller and the per-level
        // components play the same slot.
        BrawnManager::Instance().tempLevelId = lumo::Prefs::GetInt(LevelRun::kCurrentLevelKey, 0);
        lumo::BuildScope scope;
        BuildGameScene(true);
    });
}

}  // namespace content::level
