#include "content/scenes/game_scene.h"

#include <algorithm>
#include <functional>
#include <string>

#include "content/city/city_builder.h"
#include "content/levels/level_data.h"
#include "content/models/models.h"
#include "content/models/parts.h"
#include "content/scenes/stop_scene.h"
#include "content/scenes/service_stations.h"
#include "content/ui/minimap_layout.h"
#include "content/ui/shell_style.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/bridge/ad_show.h"
#include "game/controllers/car_follow_camera.h"
#include "game/levels/car_impacts.h"
#include "game/levels/car_recovery.h"
#include "game/levels/game_panel.h"
#include "game/levels/lumo_drop_paarking.h"
#include "game/levels/lumo_dsuty_textures.h"
#include "game/levels/level_run.h"
#include "game/levels/level_shortcuts.h"
#include "game/levels/lumo_arrow_direction.h"
#include "game/levels/lumo_gameplay.h"
#include "game/levels/lumo_pick_civilian_point.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/levels/minimap.h"
#include "game/shell/bk_music.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/focus_pause.h"
#include "game/shell/pause_panel.h"
#include "game/shell/scene_scripts.h"
#include "game/shell/ui_manager.h"

namespace content::level {

using namespace content::shell;
using lumo::GameObject;
using lumo::Vec2;
using lumo::Vec3;

GameObject* BuildDrivenCar(const std::string& name, const CarModel& model, Vec3 at, float yaw) {
    GameObject* car = BuildCar(name, model.style);
    car->SetTag("Player");
    car->transform()->SetPosition(at);
    car->transform()->SetEulerAngles({0, yaw, 0});
    auto* body = car->AddComponent<lumo::Rigidbody>();
    body->SetMass(model.mass);
    lumo::Vec3 boxCentre, boxSize;
    CarBox(model.style, boxCentre, boxSize);
    auto* box = car->AddComponent<lumo::BoxCollider>();
    box->SetCenter(boxCentre);
    box->SetSize(boxSize);
    auto* vehicle = car->AddComponent<lumo::Vehicle>();
    for (int i = 0; i < 4; ++i) vehicle->SetWheelVisual(i, car->transform()->Find("Wheel" + std::to_string(i)));
    lumo::VehicleSettings handling;
    handling.maxSpeedKmh = model.topSpeedKmh;
    handling.maxSteerAngle = model.steerAngle;
    vehicle->SetSettings(handling);
    vehicle->SetInputSource(GamePanel::DriverInput);
    car->AddComponent<CarRecovery>();
    car->AddComponent<CarImpacts>();
    return car;
}

namespace {

// Built inactive: the controller activates the level's own.
GameObject* BuildVehicle(int slot, const LevelData& level) {
    GameObject* car = BuildDrivenCar("CurrentLevelVehicle" + std::to_string(slot), level.car,
                                     {level.spawn.x, 0.3f, level.spawn.y}, level.spawn.z);
    car->SetActive(false);
    return car;
}

// The route arrow's shape: a flat arrow with a wide head, pointing along +z, 2.1 m long and
// 0.18 m thick (drawn at 0.8), lit on its top, bottom and sides.
std::shared_ptr<lumo::Mesh> ArrowMesh() {
    static const std::shared_ptr<lumo::Mesh> mesh = [] {
        auto m = std::make_shared<lumo::Mesh>();
        m->name = "RouteArrow";
        // The outline, counter-clockwise seen from above (x right, z ahead).
        const Vec2 o[] = {{-0.24f, -0.95f}, {0.24f, -0.95f}, {0.24f, 0.1f}, {0.75f, 0.1f},
                          {0, 1.15f},       {-0.75f, 0.1f},  {-0.24f, 0.1f}};
        const int n = 7;
        const float h = 0.09f;
        auto tri = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
            if (Vec3::Dot(Vec3::Cross(b - a, c - a), normal) < 0) std::swap(b, c);  // front faces its normal
            for (Vec3 p : {a, b, c}) {
                m->indices.push_back(uint32_t(m->vertices.size()));
                m->vertices.push_back(p);
                m->normals.push_back(normal);
                m->uv.push_back({0, 0});
            }
        };
        const int faces[3][3] = {{0, 1, 2}, {0, 2, 6}, {3, 4, 5}};
        for (const auto& f : faces) {
            tri({o[f[0]].x, h, o[f[0]].y}, {o[f[1]].x, h, o[f[1]].y}, {o[f[2]].x, h, o[f[2]].y}, {0, 1, 0});
            tri({o[f[0]].x, -h, o[f[0]].y}, {o[f[1]].x, -h, o[f[1]].y}, {o[f[2]].x, -h, o[f[2]].y}, {0, -1, 0});
        }
        for (int i = 0; i < n; ++i) {
            Vec2 a = o[i], b = o[(i + 1) % n], e = b - a;
            Vec3 out = Vec3{e.y, 0, -e.x}.Normalized();  // right of the edge: outwards
            Vec3 at{a.x, h, a.y}, bt{b.x, h, b.y}, bb{b.x, -h, b.y}, ab{a.x, -h, a.y};
            tri(at, bt, bb, out);
            tri(at, bb, ab, out);
        }
        return m;
    }();
    return mesh;
}

// The route arrow floating over a car, pointing at the level's look-at target: yellow with
// a dark rim, high enough to clear the car's roof and the traffic around it, so from the
// chase camera it reads as an arrow over the road rather than a plank on the car ahead.
Lumo_ArrowDirection* BuildArrow(int slot, GameObject* car, lumo::Transform* target) {
    GameObject* arrow = GameObject::Create("arrowDirectionScript" + std::to_string(slot), car->transform());
    arrow->transform()->SetLocalPosition({0, 2.5f, 0});
    auto part = [&](const char* name, Vec3 pos, Vec3 scale, lumo::Color color) {
        GameObject* go = GameObject::Create(name, arrow->transform());
        go->transform()->SetLocalPosition(pos);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<lumo::MeshRenderer>();
        r->mesh = ArrowMesh();
        r->SetSharedMaterial(lumo::Material::Create(color));
    };
    part("Arrow", {0, 0, 0}, {0.8f, 0.8f, 0.8f}, lumo::Color::Hex(0xffc107));
    part("Rim", {0, -0.04f, -0.02f}, {0.93f, 0.5f, 0.88f}, lumo::Color::Hex(0x7a4a00));
    auto* script = arrow->AddComponent<Lumo_ArrowDirection>();
    script->lookAtTarget = target;
    script->faceCamera = true;
    return script;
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
lumo::Transform* BuildLevelCanvas(Lumo_Gameplay* gp, const LevelsData* data, bool standAlone) {
    GameObject* canvas = lumo::CreateCanvas("LevelCanvas", -10);
    auto* scaler = canvas->GetComponent<lumo::CanvasScaler>();
    scaler->matchWidthOrHeight = 1.0f;  // as the panel canvas
    lumo::Transform* c = canvas->transform();

    // The level's own controls: hidden while a stop hands over and under the stand-alone
    // pause, covered by the panels' dialogs.
    GameObject* controls = Fill(c, "GamePlayControls");
    gp->GamePlayControls = controls;
    lumo::Image* badge = PictureNode(controls->transform(), "levelBadge", "pill", kTopLeft, {170, -70}, {260, 96});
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

    // The stand-alone level's mode switch, under the radar and above the steering buttons
    // (the parking gauge takes the top right while the car parks): into the passenger mode
    // (ten minutes of fares on a clock of its own) and back to the level.
    if (standAlone)
        Wire(CaptionButton(controls->transform(), "ChangeGameMode", "btn_purple", "", "载客模式", "Passengers", kTopLeft,
                           {190, -560}, {300, 100}, 40),
             gp, [](Lumo_Gameplay& g) { g.ChangeGameMode(); });

    // The objective of the level's first stop, accepted with OK.
    GameObject* objective = Fill(c, "objectiveDialogue");
    Backdrop(objective->transform());
    lumo::Transform* card = Card(objective->transform(), "panel_small", {900, 520}, "任务", "Mission");
    int slot = BrawnManager::Instance().tempLevelId;
    std::string text;
    if (data && slot >= 0 && slot < int(data->levels.size()) && !data->levels[size_t(slot)].stops.empty())
        text = AdShow::AdFanYi(data->levels[size_t(slot)].stops[0].objectiveZh, data->levels[size_t(slot)].stops[0].objectiveEn);
    Label(card, "message", text, 46, kCaptionDark, kCenter, {0, 20}, {760, 220});
    lumo::Button* ok = Wire(CaptionButton(card, "okButtonClicked", "btn_green", "", "确定", "OK", kBottom, {0, 100},
                                          {360, 130}, 56),
                            gp, [](Lumo_Gameplay& g) { g.okButtonClicked(); });
    gp->objectiveDialogue = objective;
    // Keys and gamepads: the focus lands on OK. OK is no back button: Escape keeps its way
    // to the pause panel.
    objective->AddComponent<lumo::FocusScope>()->defaultFocus = ok;
    // The stops announce their objectives in the message panel; this dialog waits unused.
    objective->SetActive(false);

    // The tutorial of level 0: the box stops time; closing it (skip, or reading past the
    // last line) goes on like the objective's OK, so the level starts.
    GameObject* tutorial = Fill(c, "tutorialDialogueBox");
    lumo::Transform* tcard = Card(tutorial->transform(), "panel_big", {1200, 600}, "新手教程", "How to drive");
    gp->tutorialText = Label(tcard, "tutorialText", "", 46, kCaptionDark, kCenter, {0, 30}, {1000, 240});
    Wire(RoundButton(tcard, "HitLeftButton", "round_blue", "icon_arrow_left", kBottom, {-420, 110}, 120), gp,
         [](Lumo_Gameplay& g) { g.HitLeftButton(); });
    lumo::Button* readOn =
        Wire(RoundButton(tcard, "HitRightButton", "round_blue", "icon_arrow_right", kBottom, {420, 110}, 120), gp,
             [](Lumo_Gameplay& g) {
                 g.HitRightButton();
                 if (g.tutorialDialogueBox && !g.tutorialDialogueBox->ActiveSelf()) g.okButtonClicked();
             });
    lumo::Button* skip = Wire(CaptionButton(tcard, "SkipTutrial", "btn_orange", "", "跳过", "Skip", kBottom, {0, 110},
                                            {320, 120}, 50),
                              gp, [](Lumo_Gameplay& g) {
                                  g.SkipTutrial();
                                  g.okButtonClicked();
                              });
    // Keys and gamepads: the focus starts on reading on; Escape or B skip.
    auto* tutorialScope = tutorial->AddComponent<lumo::FocusScope>();
    tutorialScope->defaultFocus = readOn;
    tutorialScope->cancelTarget = skip;
    tutorial->SetActive(false);
    gp->tutorialDialogueBox = tutorial;
    if (data) gp->tutrialString = AdShow::AdFanYiStrs(data->tutorialZh, data->tutorialEn);

    // The stand-alone pause dialog. Where the level's pause opens it, it lies on a canvas
    // of its own over the panels, so it covers and holds the HUD.
    gp->pauseOpensDialogue = standAlone;
    gp->levelNumberOfSlot0 = standAlone ? 1 : 0;
    lumo::Transform* dialogues = c;
    if (standAlone) {
        GameObject* top = lumo::CreateCanvas("LevelDialogueCanvas", 10);
        top->GetComponent<lumo::CanvasScaler>()->matchWidthOrHeight = 1.0f;
        dialogues = top->transform();
    }
    GameObject* pause = Fill(dialogues, "PuaseDailogue");
    Backdrop(pause->transform());
    lumo::Transform* pcard = Card(pause->transform(), "panel_small", {900, 560}, "暂停", "Paused");
    lumo::Button* resume = Wire(CaptionButton(pcard, "ResumeButtonClicked", "btn_green", "icon_play", "继续游戏", "Resume",
                                              kCenter, {0, 60}, {480, 140}, 54),
                                gp, [](Lumo_Gameplay& g) { g.ResumeButtonClicked(); });
    // Keys and gamepads: the focus starts on resume, which Escape and B press too.
    auto* pauseScope = pause->AddComponent<lumo::FocusScope>();
    pauseScope->defaultFocus = resume;
    pauseScope->cancelTarget = resume;
    Wire(RoundButton(pcard, "restart", "round_orange", "icon_video", kBottom, {-240, 110}, 120), gp,
         [](Lumo_Gameplay& g) { g.restart(); });
    Wire(RoundButton(pcard, "Home", "round_blue", "icon_home", kBottom, {0, 110}, 120), gp,
         [](Lumo_Gameplay& g) { g.Home(); });
    Wire(RoundButton(pcard, "NextLevel", "round_green", "icon_next", kBottom, {240, 110}, 120), gp,
         [](Lumo_Gameplay& g) { g.NextLevel(); });
    pause->SetActive(false);
    gp->PuaseDailogue = pause;
    return c;
}

// Why the city and level files cannot be played ("" when they can), as the level run asks
// before it charges a brawn. The levels' places are the city's, so both are read.
std::string LevelDataError() {
    std::string error;
    auto city = content::city::LoadCity(content::city::CityFolder(), &error);
    if (!city) return "city refused: " + error;
    if (!LoadLevels(*city, error)) return error;
    return "";
}

// Back to the menu of the scene set the level came from, with the level run's message.
void LeaveRefusedLevel(bool standAlone, const std::string& error) {
    LevelRun::TellRefused(error);
    lumo::SceneManager::LoadScene(standAlone ? "Lumo_MainMenu" : "MenuScene");
}

void BuildGameScene(bool standAlone) {
    // Before any level component exists: the per-level components read this.
    LevelRun::EnterLevel();
    auto* script = GameObject::Create("GameScene")->AddComponent<GameScene>();
    // The event system lives on the persistent canvas.
    script->gameEventSystem = lumo::EventSystem::Current();
    // The city with its light and traffic (content/city); the working service stations
    // below stand at its station places. A city or levels file that is refused builds no
    // level at all: the player goes back to the menu rather than into half a level. (The
    // level run refuses such files before it charges a brawn; this is for files that
    // changed since, and for the stand-alone scene set, which charges none.)
    content::city::CityOptions options;
    options.stationBuildings = false;
    std::string error;
    auto city = content::city::LoadCity(content::city::CityFolder(), &error);
    if (!city) return LeaveRefusedLevel(standAlone, "city refused: " + error);
    // The levels' pick-up, drop-off and destination places are the city's.
    auto levels = LoadLevels(*city, error);
    if (!levels) return LeaveRefusedLevel(standAlone, "level refused: " + error);
    if (!content::city::BuildCity(nullptr, *city, options)) return LeaveRefusedLevel(standAlone, "city not built");

    GameObject* gpObject = GameObject::Create(Lumo_Gameplay::kObjectName);
    auto* gp = gpObject->AddComponent<Lumo_Gameplay>();
    gpObject->AddComponent<LevelShortcuts>();
    lumo::Transform* levelCanvas = BuildLevelCanvas(gp, &*levels, standAlone);
    // The radar's streets are the city's roads and crossings.
    if (GameObject* map = gp->mapCanvasControllerTranform.Get())
        if (auto* streets = map->GetComponentInChildren<RadarStreets>(true)) {
            auto half = [&](const content::city::Road& r) { return float(r.lanes) * city->layout.laneWidth; };
            std::vector<float> nodeHalf(city->nodes.size(), 0.0f);
            for (const content::city::Road& r : city->roads) {
                const auto& a = city->nodes[size_t(r.from)];
                const auto& b = city->nodes[size_t(r.to)];
                streets->roads.push_back({{a.x, a.z}, {b.x, b.z}, half(r)});
                for (int n : {r.from, r.to}) nodeHalf[size_t(n)] = std::max(nodeHalf[size_t(n)], half(r));
            }
            for (size_t n = 0; n < city->nodes.size(); ++n)
                streets->crossings.push_back({{city->nodes[n].x, city->nodes[n].z}, nodeHalf[n]});
        }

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

    StopSceneParts parts = BuildStopSceneParts(gp, levelCanvas, camera);
    std::vector<GameObject*> levelObjects;
    std::vector<Lumo_ArrowDirection*> arrows;
    for (int k = 0; k < LevelsData::kSlots; ++k) {
        const LevelData& data = levels->levels[size_t(k)];
        GameObject* car = BuildVehicle(k, data);
        GameObject* level = BuildLevelStops("Levels" + std::to_string(k), data.stops, *levels, car, data.spawn, parts);
        // The arrow's look-at target, under its level object; the stops move it (or put
        // their location in its place).
        GameObject* target = GameObject::Create("arrowTarget", level->transform());
        target->transform()->SetLocalPosition({data.spawn.x, 0, data.spawn.y + 10});
        gp->CurrentLevelVehicle.push_back(car);
        gp->Levels.push_back(level);
        gp->timeLeft.push_back(data.timeLeft);
        arrows.push_back(BuildArrow(k, car, target->transform()));
        gp->arrowDirectionScript.push_back(arrows.back());
        follow->cars.push_back(car->transform());
        levelObjects.push_back(level);
    }
    levelObjects.push_back(BuildLevelStops("Levels" + std::to_string(LevelsData::kSlots), levels->passengerStops, *levels,
                                           nullptr, {}, parts));
    gp->Levels.push_back(levelObjects.back());
    LinkLevelStops(levelObjects, arrows);
    BuildServicePlaces(gp, camera, *levels);
    // A level with a tyre stop of its own keeps the city's tyre stops out of its way.
    for (int k = 0; k < LevelsData::kSlots; ++k)
        if (std::any_of(levels->levels[size_t(k)].stops.begin(), levels->levels[size_t(k)].stops.end(),
                        [](const StopData& stop) { return stop.kind == StopData::Kind::Tyre; }))
            for (int i = 0; GameObject* tyres = GameObject::Find("tyreStops" + std::to_string(i)); ++i)
                HideWhileLevelShown(levelObjects[size_t(k)], tyres);
    // The dirty car's way to the wash: the marker stands on station 0, where the route
    // arrow points too.
    if (GameObject* station = gp->allServiceStations.empty() ? nullptr : gp->allServiceStations.front().Get()) {
        gp->servStatMarkerForDot->transform()->SetParent(station->transform(), false);
        gp->servStatMarkerForDot->transform()->SetLocalPosition({0, 0, 0});
    }
    // A drop-off stops the dust zones' effects when it starts.
    std::vector<lumo::Ref<Lumo_PlayDustParticles>> dust;
    for (Lumo_PlayDustParticles* zone : lumo::FindObjectsOfType<Lumo_PlayDustParticles>(true)) dust.push_back(zone);
    for (GameObject* level : levelObjects)
        for (auto* drop : level->GetComponentsInChildren<Lumo_Drop_paarking>(true)) drop->stopDustParticles = dust;
}

}  // namespace

void RegisterGameScene(std::function<void()> ensureServices) {
    // Switching away pauses a level the way its own pause does.
    FocusPause::SetLevelPause(&Lumo_Gameplay::RequestPause);
    // Refused city or level files are refused before a brawn is charged for them.
    LevelRun::SetDataCheck(&LevelDataError);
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
