/*
 * Builds the Sandbox scene in code and registers it with the SceneManager, which runs the builder
 * through a lambda. Each Build function creates its own root objects, and they are independent
 * except that the camera needs the car made before it. Positions share one frame: the main road
 * runs along z at x = 0, the ground surface is y = 0, and the car starts facing +z towards the car
 * wash.
 */
#include "content/sandbox/sandbox.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "engine/physics/physics.h"
#include "content/models/models.h"
#include "content/models/parts.h"
#include "game/controllers/car_follow_camera.h"
#include "game/controllers/dust_while_driving.h"
#include "game/input/vehicle_keyboard.h"

namespace content {
namespace {

using lumo::Color;
using lumo::GameObject;
using lumo::Vec2;
using lumo::Vec3;

void BuildGround() {
    GameObject* town = GameObject::Create("Town");
    lumo::Transform* t = town->transform();
    // The box is 1 thick and centred at -0.5, so its top lies exactly at y = 0, level with the
    // drawn plane.
    Solid(GameObject::Create("GroundCollider", t), {0, -0.5f, 0}, {300, 1, 300});
    GameObject* ground = lumo::CreatePrimitive(lumo::PrimitiveType::Plane, "Ground", t, lumo::Material::Create(Color::Hex(0x6aa84f)));
    ground->transform()->SetLocalScale({30, 1, 30});  // 300 x 300 units
    auto asphalt = lumo::Material::Create(Color::Hex(0x4a4d52));
    auto paint = lumo::Material::Create(Color::Hex(0xf2f2f2));
    Box("RoadNorth", t, {0, 0.02f, 40}, {10, 0.04f, 220}, asphalt);
    // Sits 0.01 higher than RoadNorth, so the two surfaces do not flicker where they cross: their
    // tops are at 0.05 and 0.04. The lane marks start at 0.05 and so lie above both.
    Box("RoadEast", t, {0, 0.03f, 30}, {220, 0.04f, 10}, asphalt);
    for (int i = -10; i <= 13; ++i) {
        // Stripe 3 would be at z = 30, the middle of RoadEast. Elsewhere a 4 long stripe every 10
        // leaves gaps of 6.
        if (i == 3) continue;  // the crossing
        Box("Lane", t, {0, 0.06f, float(i) * 10.0f}, {0.3f, 0.02f, 4.0f}, paint);
    }
}

void BuildTown() {
    struct Block { Vec3 pos; Vec3 size; unsigned wall; };
    const Block blocks[] = {
        {{-19, 0, 12}, {12, 14, 12}, 0xe0cda9}, {{20, 0, 8}, {12, 22, 10}, 0xb9c4cf}, {{-20, 0, 52}, {12, 28, 14}, 0xd7b49e},
        {{19, 0, 54}, {10, 12, 12}, 0xc9d6b8},  {{-36, 0, 14}, {10, 9, 10}, 0xe8e2d0}, {{38, 0, 16}, {14, 16, 12}, 0xd8c3c3},
        {{-18, 0, 80}, {10, 18, 10}, 0xbfb6d9}, {{20, 0, 82}, {12, 32, 12}, 0xa9c2d9},
    };
    int n = 0;
    for (const Block& b : blocks) {
        BuildingStyle s;
        s.size = b.size;
        s.wall = Color::Hex(b.wall);
        GameObject* house = BuildBuilding("Building" + std::to_string(n++), s);
        house->transform()->SetPosition(b.pos);
        // The building's root is at its base, so the box is raised by half the height: 7 for the
        // first block, which is 14 high. One box on the unscaled root covers the walls; the roof's
        // overhang stays outside it.
        Solid(house, {0, b.size.y * 0.5f, 0}, b.size);
    }
    // One trunk and one leaf material serve all the trees, so changing either changes every tree.
    auto trunk = lumo::Material::Create(Color::Hex(0x7a5230));
    auto leaves = lumo::Material::Create(Color::Hex(0x3f8a3a));
    const Vec3 trees[] = {{-7, 0, -6}, {7, 0, -12}, {-7, 0, 24}, {8, 0, 26}, {-8, 0, 66}, {8, 0, 68}};
    for (Vec3 p : trees) {
        GameObject* tree = GameObject::Create("Tree");
        tree->transform()->SetPosition(p);
        GameObject* stem = lumo::CreatePrimitive(lumo::PrimitiveType::Cylinder, "Trunk", tree->transform(), trunk);
        stem->transform()->SetLocalPosition({0, 1.2f, 0});
        stem->transform()->SetLocalScale({0.4f, 1.2f, 0.4f});
        GameObject* crown = lumo::CreatePrimitive(lumo::PrimitiveType::Sphere, "Crown", tree->transform(), leaves);
        crown->transform()->SetLocalPosition({0, 3.4f, 0});
        crown->transform()->SetLocalScale({3, 3, 3});
    }
}

// A car wash arch down the road: brushes that spin and a gantry that moves while the
// "Wash" parameter is on, and a water shower.
void BuildCarWash() {
    GameObject* wash = GameObject::Create("CarWash");
    wash->transform()->SetPosition({0, 0, 92});
    lumo::Transform* t = wash->transform();
    auto steel = lumo::Material::Create(Color::Hex(0x8e9aa6));
    auto brush = lumo::Material::Create(Color::Hex(0x2f7fd8));
    // The pillars hang under the wash itself, not the gantry, so they stand still while the rest
    // moves. Their inner faces are at x = -4.2 and 4.2, leaving 8.4 to drive through.
    Solid(Box("PillarLeft", t, {-4.5f, 2.5f, 0}, {0.6f, 5, 0.6f}, steel));
    Solid(Box("PillarRight", t, {4.5f, 2.5f, 0}, {0.6f, 5, 0.6f}, steel));
    // The beam, brushes and shower are all children of this pivot and travel together. The motion
    // is in its local space, so the arch sweeps 3 to either side of the pillars along the road.
    GameObject* gantry = GameObject::Create("moveablePart", t);
    Box("Beam", gantry->transform(), {0, 5.2f, 0}, {9.6f, 0.6f, 0.8f}, steel);
    auto* gantryAnim = gantry->AddComponent<lumo::Animator>();
    gantryAnim->AddState("Idle", {});
    gantryAnim->AddState("Move", {lumo::Motion::PingPong({0, 0, -3}, {0, 0, 3}, 2.5f)});
    gantryAnim->AddTransition("Idle", "Move", "Wash", true);
    gantryAnim->AddTransition("Move", "Idle", "Wash", false);
    // Switched on during the build, so the gantry leaves its empty Idle state without anything
    // else having to set the parameter.
    gantryAnim->SetBool("Wash", true);
    // Stepping by 2 gives just -1 and 1, and the sign mirrors both place and turn: the left brush
    // is at x = -3 turning at -240, the right at 3 turning at 240.
    for (int side = -1; side <= 1; side += 2) {
        GameObject* b = lumo::CreatePrimitive(lumo::PrimitiveType::Cylinder, side < 0 ? "BrushLeft" : "BrushRight",
                                              gantry->transform(), brush);
        b->transform()->SetLocalPosition({side * 3.0f, 2.4f, 0});
        b->transform()->SetLocalScale({1.2f, 2.2f, 1.2f});
        // Each brush has an Animator of its own with a single state and no transitions, separate
        // from the gantry's "Wash" parameter.
        auto* spin = b->AddComponent<lumo::Animator>();
        spin->AddState("Spin", {lumo::Motion::Rotate({0, 1, 0}, side * 240.0f)});
    }
    GameObject* shower = GameObject::Create("Shower", gantry->transform());
    // Just below the beam, whose underside is at 5.2 - 0.3 = 4.9.
    shower->transform()->SetLocalPosition({0, 4.8f, 0});
    shower->transform()->SetLocalEulerAngles({90, 0, 0});  // the cone points down
    auto* water = shower->AddComponent<lumo::ParticleSystem>();
    water->rateOverTime = 120;
    water->startLifetime = {0.6f, 0.9f};
    water->startSpeed = {3, 5};
    water->startSize = {0.15f, 0.3f};
    water->startColor = Color(0.75f, 0.88f, 1.0f, 0.8f);
    water->gravityModifier = 1;
    water->shapeAngle = 20;
    water->shapeRadius = 2.5f;
    water->colorOverLifetime = lumo::Gradient::Blend(Color::White(), Color(1, 1, 1, 0));
}

GameObject* BuildPlayerCar() {
    CarStyle style;
    GameObject* car = BuildCar("PlayerCar", style);
    car->SetTag("Player");
    // Starts in the right half of the 10 wide road, beside the lane marks at x = 0. The height is
    // 0 because the car's origin is at the bottom of its wheels.
    car->transform()->SetPosition({2.5f, 0, 0});
    // Driven by the desktop key map (W/S/A/D, J).
    auto* body = car->AddComponent<lumo::Rigidbody>();
    body->SetMass(1200);
    lumo::Vec3 boxCentre, boxSize;
    // The same style must go to BuildCar and CarBox, or the solid and the drawn car will differ in
    // size. With the defaults the box is 1.8 x 0.63 x 4, centred at y 0.695.
    CarBox(style, boxCentre, boxSize);
    auto* box = car->AddComponent<lumo::BoxCollider>();
    box->SetCenter(boxCentre);
    box->SetSize(boxSize);
    auto* vehicle = car->AddComponent<lumo::Vehicle>();
    vehicle->SetInputSource(KeyboardVehicleInput);
    // Relies on BuildCar's child names and their order, front left, front right, rear left, rear
    // right. The pivots are handed over, not the meshes, so Tyre and Hub follow together.
    for (int i = 0; i < 4; ++i) vehicle->SetWheelVisual(i, car->transform()->Find("Wheel" + std::to_string(i)));
    // Dust kicked up behind the car.
    GameObject* dust = GameObject::Create("Dust", car->transform());
    // The car is 4 long, so its rear end is at z = -2 and the dust starts 0.2 behind it.
    dust->transform()->SetLocalPosition({0, 0.3f, -2.2f});
    // By the convention that 90 about x points down, -150 points backwards and 30 degrees up.
    dust->transform()->SetLocalEulerAngles({-150, 0, 0});
    auto* ps = dust->AddComponent<lumo::ParticleSystem>();
    // Does not start by itself; the system is passed to DustWhileDriving below.
    ps->playOnAwake = false;
    ps->rateOverTime = 18;
    ps->startLifetime = {0.8f, 1.3f};
    ps->startSpeed = {0.5f, 1.5f};
    ps->startSize = {0.4f, 0.7f};
    ps->endSizeMultiplier = 2.5f;
    ps->startColor = Color(0.72f, 0.63f, 0.5f, 0.4f);
    ps->colorOverLifetime = lumo::Gradient::Blend(Color::White(), Color(1, 1, 1, 0));
    ps->shapeAngle = 35;
    ps->shapeRadius = 0.6f;
    car->AddComponent<DustWhileDriving>()->dust = ps;
    return car;
}

void BuildCamera(GameObject* car) {
    GameObject* cam = GameObject::Create("DriveCamera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<lumo::Camera>();
    c->fieldOfView = 55;
    c->farClipPlane = 600;
    c->backgroundColor = Color::Hex(0x8fc8f0);
    cam->AddComponent<lumo::AudioListener>();
    // Aims from a point 1 above the car's origin. With the car at (2.5, 0, 0), the camera starts
    // at (-0.5, 4.4, -9.5) and looks at (2.5, 1, 7), ahead of the car.
    Vec3 target = car->transform()->Position() + Vec3{0, 1.0f, 0};
    cam->transform()->SetPosition(target + Vec3{-3.0f, 3.4f, -9.5f});
    cam->transform()->LookAt(target + Vec3{0, 0, 7});
    auto* follow = cam->AddComponent<CarFollowCamera>();
    // The car has to be set before Snap, which has nothing to place itself by until then.
    follow->SetCar(car->transform());
    follow->Snap();
}

void BuildLight() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -35, 0});
    auto* l = sun->AddComponent<lumo::Light>();
    l->color = Color::Hex(0xfff4e0);
    l->intensity = 0.85f;
    lumo::RenderSettings::SetAmbientLight(Color(0.45f, 0.48f, 0.55f));
}

lumo::GameObject* Rect(lumo::Transform* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = lumo::CreateUIObject(name, parent);
    lumo::RectTransform* r = lumo::GetRect(go);
    r->SetAnchors(anchor, anchor);
    // The pivot equals the anchor, so pos is the gap from that same corner or edge. The coin uses
    // {0, 1} with {40, -40}, which puts its top left corner 40 in and 40 down from the canvas's.
    // As both anchors coincide, the size delta is the plain size.
    r->SetPivot(anchor);
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    return go;
}

lumo::Text* Label(lumo::Transform* parent, const char* name, const std::string& text, int size, Vec2 pos) {
    // Hangs from the top centre of the parent, so y is negative going down. The height leaves room
    // for tall glyphs: font size 44 gets a box of 70.4.
    GameObject* go = Rect(parent, name, {0.5f, 1}, pos, {1500, float(size) * 1.6f});
    auto* t = go->AddComponent<lumo::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = Color::White();
    return t;
}

void Stretch(GameObject* go) {
    lumo::RectTransform* r = lumo::GetRect(go);
    // Anchors at opposite corners with zero offsets make the object fill its parent and follow any
    // resize.
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({0, 0});
    r->SetOffsetMax({0, 0});
}

void BuildCanvas() {
    GameObject* canvas = lumo::CreateCanvas("Canvas");
    lumo::Transform* c = canvas->transform();
    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<lumo::EventSystem>();

    GameObject* band = Rect(c, "CaptionPanel", {0.5f, 1}, {0, -24}, {1320, 150});
    auto* bandImage = band->AddComponent<lumo::Image>();
    bandImage->color = Color(0.05f, 0.08f, 0.14f, 0.72f);
    // The caption is only for reading, so it does not catch the pointer.
    bandImage->raycastTarget = false;
    Label(band->transform(), "Caption", "Lumo City sandbox: drive with W A S D, J is the handbrake", 44, {0, -14});
    Label(band->transform(), "CaptionZh", "卢莫城市试驾场：用 W A S D 驾驶，J 是手刹", 44, {0, -80});

    // A picture from the game's assets.
    GameObject* coin = Rect(c, "Coin", {0, 1}, {40, -40}, {120, 120});
    auto* coinImage = coin->AddComponent<lumo::Image>();
    // If the picture cannot be loaded, the image keeps no sprite and shows as a plain gold square,
    // so the scene still builds.
    if (auto tex = lumo::Texture::FromFile(lumo::ResourceRoot() + "/assets/pictures/coin.png"))
        coinImage->sprite = lumo::Sprite::Create(tex);
    else
        coinImage->color = Color::Hex(0xf5c242);
    coinImage->preserveAspect = true;

    // Master volume slider, bottom centre.
    GameObject* sliderGo = Rect(c, "VolumeSlider", {0.5f, 0}, {0, 60}, {600, 36});
    auto* back = sliderGo->AddComponent<lumo::Image>();
    back->color = Color(0.1f, 0.12f, 0.18f, 0.8f);
    GameObject* area = lumo::CreateUIObject("Fill Area", sliderGo->transform());
    Stretch(area);
    GameObject* fill = lumo::CreateUIObject("Fill", area->transform());
    Stretch(fill);
    fill->AddComponent<lumo::Image>()->color = Color::Hex(0x46c35a);
    GameObject* handleArea = lumo::CreateUIObject("Handle Slide Area", sliderGo->transform());
    Stretch(handleArea);
    GameObject* handle = lumo::CreateUIObject("Handle", handleArea->transform());
    lumo::RectTransform* hr = lumo::GetRect(handle);
    hr->SetSizeDelta({36, 56});
    handle->AddComponent<lumo::Image>()->color = Color::Hex(0xf4f4f4);
    auto* slider = sliderGo->AddComponent<lumo::Slider>();
    // The slider drives these two rects, so both must exist before they are assigned here.
    slider->fillRect = lumo::GetRect(fill);
    slider->handleRect = hr;
    slider->targetGraphic = handle->GetComponent<lumo::Image>();
    // Takes over the current volume without raising the change event, so building the scene leaves
    // the volume as it was. Only later changes of the slider reach the listener added next.
    slider->SetValueWithoutNotify(lumo::AudioListener::Volume());
    slider->onValueChanged.AddListener([](float v) { lumo::AudioListener::SetVolume(v); });
    Label(c, "VolumeLabel", "Volume / 音量", 30, {0, 0})->gameObject()->SetActive(true);
    // Label anchors to the top, so the rect is fetched again by path and moved to the bottom edge.
    // The path depends on the names given to the canvas and the label.
    lumo::RectTransform* vl = lumo::GetRect(GameObject::FindPath("Canvas/VolumeLabel"));
    vl->SetAnchors({0.5f, 0}, {0.5f, 0});
    vl->SetPivot({0.5f, 0});
    // The slider covers y 60 to 96 from the bottom, which leaves a gap of 10 below the label.
    vl->SetAnchoredPosition({0, 106});
}

void BuildSandbox() {
    BuildLight();
    BuildGround();
    BuildTown();
    BuildCarWash();
    // Must come before BuildCamera, which reads the car's position and keeps its transform to
    // follow.
    GameObject* car = BuildPlayerCar();
    BuildCamera(car);
    BuildCanvas();
}

}  // namespace

void RegisterSandbox() {
    lumo::SceneManager::Register("Sandbox", -1, [] {
        // Declared first so that it lives until the whole scene has been built.
        lumo::BuildScope scope;
        BuildSandbox();
    });
}

}  // namespace content
