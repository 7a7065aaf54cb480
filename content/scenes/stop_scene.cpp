/*
 * Builds a level's stops from boxes, triggers, gauges and game scripts, and wires them together.
 * BuildStopSceneParts has to come first: its camera, fade, controls and cash text are shared by
 * the levels built with them. BuildLevelStops then makes a hidden level object with one hidden
 * stop per entry and fills the sequence's lists of stops and objective texts, which share one
 * index. LinkLevelStops comes last, because it reads the finished sequences to give the levels the
 * same lists of arrows, pick-ups and drop-offs.
 */
#include "content/scenes/stop_scene.h"

#include <cmath>

#include "content/models/parts.h"
#include "content/ui/minimap_layout.h"
#include "content/ui/shell_style.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/levels/controls_hold.h"
#include "game/levels/fade_overlay.h"
#include "game/levels/lumo_animation_controller.h"
#include "game/levels/lumo_arrow_direction.h"
#include "game/levels/lumo_arrows_animator.h"
#include "game/levels/lumo_auto_move_and_rotate.h"
#include "game/levels/lumo_destination_script.h"
#include "game/levels/lumo_directional_arrow.h"
#include "game/levels/lumo_drop_paarking.h"
#include "game/levels/lumo_gameplay.h"
#include "game/levels/lumo_move_towards_target.h"
#include "game/levels/lumo_parking_pointer.h"
#include "game/levels/lumo_pick_civilian_point.h"
#include "game/levels/lumo_service_stops.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/levels/minimap.h"
#include "game/levels/parking_gauge.h"
#include "game/levels/shown_links.h"

namespace content::level {

using namespace content::shell;
using lumo::Color;
using lumo::GameObject;
using lumo::Transform;
using lumo::Vec2;
using lumo::Vec3;

namespace {

// Height of the trigger box alone; the paint and its edges stay flat near the ground.
constexpr float kZoneHeight = 3.0f;
constexpr float kWalkSpeed = 1.4f;  // metres per second: a walk the player can watch

// The marked zone: a painted box with white edges, the trigger over it, a spinning pointer
// above it and three chevrons on the car's side that light up towards it.
GameObject* BuildZone(const std::string& name, Transform* level, GameObject* car, Color paint, MapPlace place) {
    // The zone is built at its parent's origin without a turn, so the caller has to place it;
    // pointer, arrows and trigger hang on this object and move with it.
    GameObject* stop = GameObject::Create(name, level);
    Transform* t = stop->transform();
    float w = kStopZoneHalf.x * 2, l = kStopZoneHalf.y * 2;
    Box("zone", t, {0, 0.06f, 0}, {w, 0.02f, l}, paint);
    Color edge = Color::Hex(0xffffff);
    // The paint fills the heights 0.05 to 0.07 and the edges 0.07 to 0.09, so the white lies on
    // the paint and the two never share a top face.
    Box("edgeLeft", t, {-w * 0.5f, 0.08f, 0}, {0.25f, 0.02f, l}, edge);
    Box("edgeRight", t, {w * 0.5f, 0.08f, 0}, {0.25f, 0.02f, l}, edge);
    Box("edgeFront", t, {0, 0.08f, l * 0.5f}, {w, 0.02f, 0.25f}, edge);
    Box("edgeBack", t, {0, 0.08f, -l * 0.5f}, {w, 0.02f, 0.25f}, edge);

    GameObject* pointer = GameObject::Create("ParkingPointer", t);
    pointer->transform()->SetLocalPosition({0, 4.5f, 0});
    pointer->AddComponent<Lumo_ParkingPointer>();
    // The spin sits on the pointer and the tilt on the gem below it, so the gem turns about the
    // world's vertical and keeps its slanted pose.
    auto* spin = pointer->AddComponent<Lumo_AutoMoveAndRotate>();
    spin->rotateDegreesPerSecond.value = {0, 120, 0};
    spin->rotateDegreesPerSecond.space = Lumo_AutoMoveAndRotate::Space::World;
    GameObject* gem = Box("gem", pointer->transform(), {}, {0.7f, 0.7f, 0.7f}, paint);
    gem->transform()->SetLocalEulerAngles({45, 0, 45});

    GameObject* arrows = GameObject::Create("arrows", t);
    arrows->transform()->SetLocalPosition({0, 0.1f, 0});
    // Without a car there is nothing to turn towards, so the arrows keep the zone's own heading.
    if (car) arrows->AddComponent<Lumo_DirectionalArrow>()->target = car->transform();
    auto* lights = arrows->AddComponent<Lumo_ArrowsAnimator>();
    // Ahead of the arrows object is the car's side; each chevron points back to the zone.
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the outermost chevron: the three stand 5.2, 3.6 and 2.0 beyond half the
        // zone's length, so the list runs inwards. Keep that order when adding one, as the
        // animator gets the list as it is.
        GameObject* chevron = GameObject::Create("arrowList" + std::to_string(i), arrows->transform());
        chevron->transform()->SetLocalPosition({0, 0, l * 0.5f + 5.2f - 1.6f * float(i)});
        for (int side = -1; side <= 1; side += 2) {
            GameObject* bar = Box(side < 0 ? "left" : "right", chevron->transform(), {side * 0.45f, 0, 0.45f},
                                  {0.35f, 0.04f, 1.4f}, Color::Hex(0x7cf29c));
            bar->transform()->SetLocalEulerAngles({0, side * -45.0f, 0});
        }
        lights->arrowList.push_back(chevron);
    }

    // The centre is at half the height, so the trigger reaches from the ground at 0 up to 3.
    Trigger(stop, {0, kZoneHeight * 0.5f, 0}, {w, kZoneHeight, l});
    AddMapMarker(stop, place);
    return stop;
}

// The radial gauge of one stop on the level canvas, hidden until the car stands in the zone.
// It stands at the top right under the coins, clear of the route arrow over the car, and
// its ring fills over a dark track round a P disc small enough to leave the ring wide.
lumo::Image* BuildGauge(Transform* canvas, const std::string& holderName, const char* field) {
    // The holder stays active all the time; only the gauge and the track inside it are switched,
    // so a script needs no more than the gauge image to show the whole thing.
    GameObject* holder = Node(canvas, holderName, kTopRight, {-210, -290}, {220, 220});
    lumo::Image* track = PictureNode(holder->transform(), "track", "round_blue", kCenter, {0, 0}, {220, 220});
    track->color = lumo::Color{0.05f, 0.08f, 0.15f, 0.6f};
    track->gameObject()->SetActive(false);
    lumo::Image* gauge = PictureNode(holder->transform(), field, "round_green", kCenter, {0, 0}, {220, 220});
    gauge->type = lumo::Image::Type::Filled;
    gauge->fillMethod = lumo::Image::FillMethod::Radial360;
    gauge->fillOrigin = 2;
    gauge->fillAmount = 0;
    // Disc and letter are children of the gauge and hide with it. The disc leaves a ring (220 -
    // 124) / 2 = 48 wide for the fill to show in.
    PictureNode(gauge->transform(), "inner", "round_blue", kCenter, {0, 0}, {124, 124});
    Label(gauge->transform(), "letter", "P", 76, kTitleWhite, kCenter, {0, 4}, {124, 124});
    gauge->gameObject()->SetActive(false);
    // The track shows with the gauge.
    gauge->gameObject()->AddComponent<parking_gauge::Track>()->track = track->gameObject();
    return gauge;
}

struct Figure {
    // The tag goes on the passenger's root object. With dress set, a skirt in the shirt's colour
    // and a piece of long hair are added.
    const char* tag;
    Color shirt, legs, hair;
    bool dress;
};

// A passenger from boxes, standing and walking: animator booleans "Idle" and "Walk".
GameObject* BuildPassenger(const std::string& name, Transform* level, const Figure& f) {
    GameObject* who = GameObject::Create(name, level);
    who->SetTag(f.tag);
    Transform* t = who->transform();
    // The boxes hang under Body and not under the root: the walk's bob moves Body, while the root
    // is left to the walker, so the two don't fight over one position.
    GameObject* body = GameObject::Create("Body", t);
    Transform* b = body->transform();
    Color skin = Color::Hex(0xf1c7a0);
    Box("LegLeft", b, {-0.13f, 0.42f, 0}, {0.18f, 0.84f, 0.2f}, f.legs);
    Box("LegRight", b, {0.13f, 0.42f, 0}, {0.18f, 0.84f, 0.2f}, f.legs);
    Box("Torso", b, {0, 1.15f, 0}, {0.5f, 0.62f, 0.3f}, f.shirt);
    if (f.dress) Box("Skirt", b, {0, 0.78f, 0}, {0.56f, 0.36f, 0.36f}, f.shirt);
    Box("ArmLeft", b, {-0.33f, 1.12f, 0}, {0.13f, 0.6f, 0.16f}, f.shirt);
    Box("ArmRight", b, {0.33f, 1.12f, 0}, {0.13f, 0.6f, 0.16f}, f.shirt);
    Box("Head", b, {0, 1.66f, 0}, {0.32f, 0.34f, 0.32f}, skin);
    Box("Hair", b, {0, 1.82f, -0.03f}, {0.35f, 0.12f, 0.36f}, f.hair);
    if (f.dress) Box("HairLong", b, {0, 1.6f, -0.15f}, {0.35f, 0.42f, 0.08f}, f.hair);

    auto* anim = who->AddComponent<lumo::Animator>();
    using lumo::Motion;
    // The motions find their boxes by path and set whole local positions, not offsets. Whoever
    // renames or moves a box above has to change these numbers too: the torso rests at 1.15, the
    // head at 1.66, legs at 0.42 and arms at 1.12.
    anim->AddState("Still", {});
    anim->AddState("Idle", {Motion::PingPong({0, 1.15f, 0}, {0, 1.18f, 0}, 1.2f, "Body/Torso"),
                            Motion::PingPong({0, 1.66f, 0}, {0, 1.69f, 0}, 1.2f, "Body/Head")});
    float swing = 0.28f, step = 0.28f;
    // Each arm swings against the leg on its own side, as in a real walk. Body bobs in half the
    // step time, 0.14 against 0.28, which gives one rise for each footfall.
    anim->AddState("Walk", {Motion::PingPong({-0.13f, 0.42f, -swing}, {-0.13f, 0.42f, swing}, step, "Body/LegLeft"),
                            Motion::PingPong({0.13f, 0.42f, swing}, {0.13f, 0.42f, -swing}, step, "Body/LegRight"),
                            Motion::PingPong({-0.33f, 1.12f, swing}, {-0.33f, 1.12f, -swing}, step, "Body/ArmLeft"),
                            Motion::PingPong({0.33f, 1.12f, -swing}, {0.33f, 1.12f, swing}, step, "Body/ArmRight"),
                            Motion::PingPong({0, 0, 0}, {0, 0.06f, 0}, step * 0.5f, "Body")});
    // Still is left as soon as either flag is set, and no transition leads back to it. The flags
    // have to exclude each other: with both true, Idle and Walk would each lead straight to the
    // other.
    anim->AddTransition("Still", "Idle", "Idle", true);
    anim->AddTransition("Still", "Walk", "Walk", true);
    anim->AddTransition("Idle", "Walk", "Walk", true);
    anim->AddTransition("Walk", "Idle", "Idle", true);
    who->AddComponent<Lumo_AnimationController>()->Anni = anim;

    // A trigger on a kinematic body: the stop's zone notices the passenger walking in, and the
    // car is never pushed by one.
    auto* rb = who->AddComponent<lumo::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    auto* box = who->AddComponent<lumo::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter({0, 0.9f, 0});
    box->SetSize({0.5f, 1.8f, 0.5f});
    who->AddComponent<Lumo_MoveTowardsTarget>()->speed = kWalkSpeed;
    // Built hidden; the pick-up script gets the passenger through its civillian list.
    who->SetActive(false);
    return who;
}

// Locations keep x, z and heading in one Vec3. (12, -30, 90) becomes the point (12, 0, -30); the
// heading of 90 is dropped here, so callers pass it on separately.
Vec3 Ground(Vec3 xzHeading) { return {xzHeading.x, 0, xzHeading.y}; }

// The tyre pad's own objective line, under its gauge ("Go to Parking Lot").
GameObject* BuildTyreObjective(Transform* canvas, const std::string& name, Lumo_TiresChanger* tyres) {
    // The changer gets the text here, but the panel only through the return value, which the
    // caller has to store.
    GameObject* panel = Node(canvas, name, kTop, {0, -450}, {860, 110});  // under the gauge
    PictureNode(panel->transform(), "objectiveBar", "pill", kCenter, {0, 0}, {860, 110});
    tyres->objectiveText = Label(panel->transform(), "objectiveText", "", 44, kTitleWhite, kCenter, {0, 2}, {780, 90});
    panel->SetActive(false);
    return panel;
}

void BuildPickUp(Lumo_Pick_Civilian_Point* pick, GameObject* level, const LevelsData& data, const StopSceneParts& parts) {
    Transform* lt = level->transform();
    // Each turn adds one entry to the locations, walk targets, spawn points, camera places and
    // markers, so index j means the same location in all five lists. The data must hold at least
    // kStopLocations entries.
    for (int j = 0; j < kStopLocations; ++j) {
        const PickUpLocation& loc = data.pickUpLocations[size_t(j)];
        GameObject* place = Place("pickUpLocations" + std::to_string(j), lt, Ground(loc.at), loc.at.z);
        Transform* pt = place->transform();
        // The spots stand beside the location, not under it: the route arrow's look-at target
        // becomes the location itself, and whoever moves that target (the dirty-car hint moves
        // it to the wash) must not carry the passenger's spot along.
        auto beside = [&](const char* what, Vec3 local) {
            GameObject* spot = GameObject::Create(what + std::to_string(j), lt);
            // The local offset goes through the location's transform once, so its heading counts,
            // and the result is stored as a world position under the level. The location must
            // already be placed by then.
            spot->transform()->SetPosition(pt->TransformPoint(local));
            return spot;
        };
        GameObject* to = beside("targetTransform", {loc.walkTo.x, 0, loc.walkTo.y});
        GameObject* spot = beside("civilianSpawnPoints", {loc.passenger.x, 0, loc.passenger.y});
        // Both points lie on the ground, so the passenger's start faces the walk target without
        // tipping up or down.
        spot->transform()->LookAt(to->transform()->Position());
        GameObject* cam = beside("pickCameraPosition", loc.camera);
        // The camera looks at the middle of the walk, at half a passenger's height: from (10, 0,
        // 4) to (14, 0, 8) it watches (12, 0.9, 6), which keeps both ends about equally far from
        // the centre of the view.
        Vec3 watch = (spot->transform()->Position() + to->transform()->Position()) * 0.5f + Vec3{0, 0.9f, 0};
        cam->transform()->LookAt(watch);
        pick->pickUpLocations.push_back(pt);
        pick->targetTransform.push_back(to->transform());
        pick->civilianSpawnPoints.push_back(spot->transform());
        pick->pickCameraPosition.push_back(cam->transform());
        // The marker is an object of its own at the location's place, so hiding it leaves the
        // location active for the transforms that are read from it.
        GameObject* marker = Place("mapmarker" + std::to_string(j), lt, Ground(loc.at), loc.at.z);
        AddMapMarker(marker, MapPlace::PickUp);
        marker->SetActive(false);
        pick->mapmarker.push_back(marker);
    }
    const Figure figures[] = {
        {"Civilian Male", Color::Hex(0x2e86de), Color::Hex(0x34495e), Color::Hex(0x3b2a1a), false},
        {"Civilian Female", Color::Hex(0xe84393), Color::Hex(0xf1c7a0), Color::Hex(0x5a3418), true},
    };
    for (size_t i = 0; i < std::size(figures); ++i) {
        GameObject* who = BuildPassenger("civillian" + std::to_string(i), lt, figures[i]);
        auto* walker = who->GetComponent<Lumo_MoveTowardsTarget>();
        // The first target is the walker's own, moved to the chosen location's; the others
        // are the locations' (the walker faces the one at the location's index).
        walker->target.push_back(Place("walkTarget" + std::to_string(i), lt, {}, 0)->transform());
        // Starting at 1 keeps the list kStopLocations long, with entry 2 being location 2's
        // target. These later targets are shared by both walkers, and the loop above has to have
        // filled them first.
        for (int j = 1; j < kStopLocations; ++j) walker->target.push_back(pick->targetTransform[size_t(j)]);
        // The passenger, its animation controller and its walker share one index across these
        // three lists.
        pick->civillian.push_back(who);
        pick->ac.push_back(who->GetComponent<Lumo_AnimationController>());
        pick->mt.push_back(walker);
    }
    pick->PickCamera = parts.pickCamera;
    pick->moveCamera = parts.moveCamera;
    pick->fadeinout_image = parts.fade;
    pick->Controls = parts.controls;
}

void BuildDropOff(Lumo_Drop_paarking* drop, GameObject* level, const LevelsData& data) {
    Transform* lt = level->transform();
    // Location and marker j stand at the same place with the same heading, and their lists have to
    // stay in step. The location stays active, the marker starts hidden.
    for (int j = 0; j < kStopLocations; ++j) {
        Vec3 at = data.dropLocations[size_t(j)];
        drop->dropLocations.push_back(Place("dropLocations" + std::to_string(j), lt, Ground(at), at.z)->transform());
        GameObject* marker = Place("dropMarker" + std::to_string(j), lt, Ground(at), at.z);
        AddMapMarker(marker, MapPlace::DropOff);
        marker->SetActive(false);
        drop->mapmarker.push_back(marker);
    }
}

// A tyre stop: the stage (the sequence's stop, at the tyre place) holds the pad
// ("currentObject": 4 s on it change the tyres, then "Go to Parking Lot") and, hidden until
// then, the parking lot ("nextObject"), a destination whose gauge hands over to the next
// stop. Their gauges are "<gauge>/parking" and "<gauge>_lot/parking".
GameObject* BuildTyreStage(const StopData& s, GameObject* level, GameObject* car, const std::string& gauge, bool last,
                           const StopSceneParts& parts) {
    GameObject* stage = Place(s.name, level->transform(), {s.at.x, 0, s.at.y}, 0);
    Transform* st = stage->transform();
    GameObject* pad = BuildZone("currentObject", st, car, Color::Hex(0xff8f00), MapPlace::Destination);
    // The heading goes on the pad and not on the stage. The lot is also a child of the stage and
    // would otherwise be turned by the pad's heading on top of its own.
    pad->transform()->SetLocalEulerAngles({0, s.heading, 0});
    // The centres are at 0.2, 0.6 and 1.0 with tyres 0.3 high, which leaves a gap of 0.1 between
    // them. The stack starts 0.7 outside the zone's side.
    for (int k = 0; k < 3; ++k)  // a stack of tyres beside the pad
        Box("tyre", pad->transform(), {kStopZoneHalf.x + 1.2f, 0.2f + 0.4f * float(k), 0}, {1.0f, 0.3f, 1.0f},
            Color::Hex(0x1b1b1b));
    auto* tyres = pad->AddComponent<Lumo_TiresChanger>();
    tyres->currentObject = pad;
    if (parts.canvas) {
        tyres->parking = BuildGauge(parts.canvas, gauge, "parking");
        tyres->objectivePanel = BuildTyreObjective(parts.canvas, gauge + "_objective", tyres);
    }
    // This copies the pointer, so it has to follow BuildGauge; without a canvas it stays null,
    // like the changer's own gauge.
    pad->AddComponent<GaugeWithStop>()->gauge = tyres->parking;

    GameObject* lot = BuildZone("nextObject", st, car, Color::Hex(0xf2c94c), MapPlace::Destination);
    // The lot's place is given in world coordinates, while its parent stands at the tyre place, so
    // the world setter is needed; a local position would add the two.
    lot->transform()->SetPosition({s.lotAt.x, 0, s.lotAt.y});
    lot->transform()->SetLocalEulerAngles({0, s.lotHeading, 0});
    auto* dest = lot->AddComponent<Lumo_DestinationScript>();
    if (parts.canvas) dest->parking = BuildGauge(parts.canvas, gauge + "_lot", "parking");
    dest->mapmarker = lot;
    dest->ParentObject = level;
    dest->currentVehicle = car;
    dest->gamePlayScript = parts.gameplay;
    // The tyre stop ends at the lot, so the final flag belongs here and the pad carries none.
    dest->isFinalPoint = last;
    lot->AddComponent<GaugeWithStop>()->gauge = dest->parking;
    auto* toLot = lot->AddComponent<ArrowToLot>();
    toLot->level = level;
    // Taken from the changer, which must have its panel by now; it is null when there is no
    // canvas.
    toLot->objectiveLine = tyres->objectivePanel;
    lot->SetActive(false);
    // The lot is inactive at this point, and this reference is how the changer reaches it.
    tyres->nextObject = lot;

    stage->AddComponent<TyreStage>()->changer = tyres;
    return stage;
}

}  // namespace

StopSceneParts BuildStopSceneParts(Lumo_Gameplay* gameplay, Transform* levelCanvas, GameObject* moveCamera) {
    StopSceneParts parts;
    parts.gameplay = gameplay;
    parts.canvas = levelCanvas;
    parts.moveCamera = moveCamera;

    GameObject* controls = lumo::CreateUIObject("Controls", levelCanvas);
    parts.controlsHold = controls->AddComponent<ControlsHold>();
    parts.controls = controls;

    // Inactive from the start, so it doesn't draw over the driving view; the pick-up stops receive
    // it through the parts.
    GameObject* cam = GameObject::Create("PickCamera");
    auto* lens = cam->AddComponent<lumo::Camera>();
    lens->fieldOfView = 50;
    lens->farClipPlane = 400;
    lens->backgroundColor = Color::Hex(0x8fc8f0);
    cam->SetActive(false);
    parts.pickCamera = cam;

    // Top right, left of the HUD's pause button: the radar has the corner under the level badge.
    GameObject* badge = Node(levelCanvas, "cashBadge", kTopRight, {-330, -70}, {260, 96});
    PictureNode(badge->transform(), "cashPill", "pill", kCenter, {0, 0}, {260, 96});
    // The text comes from the drop-off script's own formatter, so the first amount looks like the
    // later ones. With no saved cash it shows the amount 0.
    parts.cash = Label(badge->transform(), "currentCash", Lumo_Drop_paarking::CashText(lumo::Prefs::GetInt("Cash", 0)), 46,
                       kTitleWhite, kCenter, {0, 2}, {240, 80});

    GameObject* fade = Fill(levelCanvas, "fadeinout_image");
    auto* black = fade->AddComponent<lumo::Image>();
    black->color = Color(0, 0, 0, 1);
    // The picture covers the whole canvas, and as a click target it would swallow the touches
    // meant for the controls below.
    black->raycastTarget = false;
    fade->AddComponent<FadeOverlay>();
    fade->SetActive(false);
    parts.fade = fade;
    return parts;
}

GameObject* BuildLevelStops(const std::string& name, const std::vector<StopData>& stops, const LevelsData& data,
                            GameObject* car, Vec3 spawn, const StopSceneParts& parts) {
    GameObject* level = GameObject::Create(name);
    Transform* lt = level->transform();
    auto* sequence = level->AddComponent<Lumo_StopHandlerScript>();
    sequence->Controls = parts.controls;
    // The hold is shared, so its list grows by one car with each level built; a null car is left
    // out.
    if (car && parts.controlsHold) parts.controlsHold->cars.push_back(car);
    // spawn holds x, z and heading like the locations do; 0.3 is the height at which the car is
    // set down.
    GameObject* start = Place("CurrentVehicleSpawnPosition", lt, {spawn.x, 0.3f, spawn.y}, spawn.z);

    for (size_t i = 0; i < stops.size(); ++i) {
        const StopData& s = stops[i];
        bool last = i + 1 == stops.size();
        // A stop's own car place wins; otherwise the first stop takes the level's start and later
        // ones get null. With three stops of which only the third has a place, the result is
        // start, null, own place. Only destinations and pick-ups are handed it below.
        GameObject* carAt = s.hasCarAt ? Place("carAt " + s.name, lt, {s.carAt.x, 0.3f, s.carAt.y}, s.carAt.z)
                            : i == 0  ? start
                                      : nullptr;
        // Level name and index keep the gauges apart on the one canvas they share: stop 1 of a
        // level named "A" gets "gauge_A_1".
        std::string gauge = "gauge_" + name + "_" + std::to_string(i);
        // A tyre stop places its zones and ties its gauges itself, so it skips the common steps
        // below. It still has to add to all three lists, or the texts would slip against the
        // stops.
        if (s.kind == StopData::Kind::Tyre) {
            GameObject* stage = BuildTyreStage(s, level, car, gauge, last, parts);
            sequence->SequenceViseStops.push_back(stage);
            sequence->ObjectiveString.push_back(s.objectiveEn);
            sequence->ObjectiveStringCh.push_back(s.objectiveZh);
            stage->SetActive(false);
            continue;
        }
        // Tyre stops have already left the loop, so the last branch of both choices can only be a
        // drop-off.
        Color paint = s.kind == StopData::Kind::Destination ? Color::Hex(0xf2c94c)
                      : s.kind == StopData::Kind::PickUp    ? Color::Hex(0x4fc3f7)
                                                            : Color::Hex(0xff8a65);
        MapPlace place = s.kind == StopData::Kind::Destination ? MapPlace::Destination
                         : s.kind == StopData::Kind::PickUp    ? MapPlace::PickUp
                                                               : MapPlace::DropOff;
        GameObject* stop = BuildZone(s.name, lt, car, paint, place);
        sequence->SequenceViseStops.push_back(stop);
        sequence->ObjectiveString.push_back(s.objectiveEn);
        sequence->ObjectiveStringCh.push_back(s.objectiveZh);
        switch (s.kind) {
            case StopData::Kind::Destination: {
                // Only a destination has one fixed place. Pick-up and drop-off zones stay at the
                // level's origin here, and their scripts get lists of locations instead.
                stop->transform()->SetLocalPosition({s.at.x, 0, s.at.y});
                stop->transform()->SetLocalEulerAngles({0, s.heading, 0});
                auto* dest = stop->AddComponent<Lumo_DestinationScript>();
                if (parts.canvas) dest->parking = BuildGauge(parts.canvas, gauge, "parking");
                dest->mapmarker = stop;
                dest->ParentObject = level;
                dest->currentVehicle = car;
                dest->CurrentVehicleSpawnPosition = carAt;
                dest->gamePlayScript = parts.gameplay;
                dest->isFinalPoint = last;
                break;
            }
            case StopData::Kind::PickUp: {
                auto* pick = stop->AddComponent<Lumo_Pick_Civilian_Point>();
                BuildPickUp(pick, level, data, parts);
                if (parts.canvas) pick->parkingImage = BuildGauge(parts.canvas, gauge, "parkingImage");
                pick->parentObject = level;
                pick->gamePlayScript = parts.gameplay;
                pick->currentVehicle = car;
                pick->CurrentVehicleSpawnPositionToPickPassenger = carAt;
                pick->isFinalPoint = last;
                break;
            }
            case StopData::Kind::Tyre:
                break;  // built above
            case StopData::Kind::DropOff: {
                auto* drop = stop->AddComponent<Lumo_Drop_paarking>();
                BuildDropOff(drop, level, data);
                if (parts.canvas) drop->parkingImage = BuildGauge(parts.canvas, gauge, "parkingImage");
                drop->currentCash = parts.cash;
                drop->parentObject = level;
                drop->gamePlayScript = parts.gameplay;
                drop->currentVehicle = car;
                drop->isFinalPoint = last;
                break;
            }
        }
        // This has to follow the switch, which makes the gauges. A stop carries just one of the
        // three scripts, so a single line below applies.
        auto* owner = stop->AddComponent<GaugeWithStop>();
        if (auto* d = stop->GetComponent<Lumo_DestinationScript>()) owner->gauge = d->parking;
        if (auto* p = stop->GetComponent<Lumo_Pick_Civilian_Point>()) owner->gauge = p->parkingImage;
        if (auto* d = stop->GetComponent<Lumo_Drop_paarking>()) owner->gauge = d->parkingImage;
        stop->SetActive(false);
    }
    // Stops and level are hidden separately: showing the level alone brings up no stop until one
    // is activated as well.
    level->SetActive(false);
    return level;
}

void HideWhileLevelShown(GameObject* level, GameObject* other) {
    // Either argument may be null, and the call then does nothing.
    if (!level || !other) return;
    auto* hide = level->GetComponent<HideWhileShown>();
    // One component per level collects the objects of repeated calls. Duplicates are not filtered,
    // so the same object passed twice is listed twice.
    if (!hide) hide = level->AddComponent<HideWhileShown>();
    hide->others.push_back(other);
}

void LinkLevelStops(const std::vector<GameObject*>& levels, const std::vector<Lumo_ArrowDirection*>& arrows) {
    std::vector<lumo::Ref<Lumo_ArrowDirection>> arrowRefs(arrows.begin(), arrows.end());
    std::vector<lumo::Ref<GameObject>> picks, drops;
    // Runs to the shorter of the two lists: with 5 arrows and 3 levels there are 3 pick-ups and 3
    // drop-offs, though arrowRefs keeps all 5. Every level needs its stop sequence, which is used
    // without a test.
    for (size_t k = 0; k < arrows.size() && k < levels.size(); ++k) {
        GameObject* pick = nullptr;
        GameObject* drop = nullptr;
        for (auto& stop : levels[k]->GetComponent<Lumo_StopHandlerScript>()->SequenceViseStops) {
            // If a level has several stops of one kind, the last one in the sequence is kept.
            if (stop->GetComponent<Lumo_Pick_Civilian_Point>()) pick = stop.Get();
            if (stop->GetComponent<Lumo_Drop_paarking>()) drop = stop.Get();
        }
        // Null is added too when a level has no such stop; leaving it out would shift the later
        // levels to the wrong index.
        picks.push_back(pick);
        drops.push_back(drop);
    }
    for (GameObject* level : levels) {
        auto* sequence = level->GetComponent<Lumo_StopHandlerScript>();
        // Every level gets the complete lists, not just its own entry, even a level beyond the
        // last arrow. They are assigned, not appended, so a second call replaces the first.
        sequence->arrowDirectionScript = arrowRefs;
        sequence->civilionPickupscripts = picks;
        sequence->civilionDropScripts = drops;
        for (auto& stop : sequence->SequenceViseStops) {
            // The stops' scripts keep their own copy of the arrows, so a change to the sequence's
            // list alone would not reach them.
            if (auto* pick = stop->GetComponent<Lumo_Pick_Civilian_Point>()) pick->arrowDirection = arrowRefs;
            if (auto* drop = stop->GetComponent<Lumo_Drop_paarking>()) drop->arrowDirection = arrowRefs;
        }
    }
}

}  // namespace content::level
