/*
 * Builds the walkable plaza: its ground and obstacles, the dressed runner, the camera rig, the
 * path grid and the touch controls. The layer a collider is put on decides its part: layer 0 takes
 * taps, the wall layer blocks grid cells. A tap moves the path target, whose onMoved event makes
 * the follower walk the runner there, while the sticks and the jump button steer the same runner
 * directly. BuildScene keeps an order: the runner comes before the rig, grid and follower that
 * hold its transform, and the sticks and jump button before the router that lists them.
 */
#include "content/scenes/on_foot_scene.h"

#include <cmath>

#include "content/city/city_models.h"
#include "content/shops/shop_data.h"
#include "content/ui/shell_style.h"
#include "content/ui/stick_style.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/controllers/grid.h"
#include "game/controllers/on_foot_scene.h"
#include "game/controllers/run_player_controller.h"
#include "game/input/screen_resolution_monitor.h"
#include "game/input/touch_button_manager.h"
#include "game/input/variable_joystick.h"
#include "game/rewards/skin_shops.h"
#include "game/shell/bk_music.h"
#include "game/shell/ui_manager.h"

namespace content::onfoot {

using namespace content::shell;
using city::Kit;
using city::Palette;
using lumo::GameObject;
using lumo::Vec2;
using lumo::Vec3;

namespace {

// Walls, benches, trees and the low step: solid, and blocked on the grid.
constexpr int kWallLayer = 12;
// The plaza's size; the grid covers it.
constexpr float kWidth = 36, kDepth = 28;
// The terrace, its stairs, the ramp's length and pitch and the posts are all worked out from this
// height, so they follow a change of it.
constexpr float kTerraceTop = 1.2f;

// A box collider on its own object, turned by pitch (degrees about x).
GameObject* Solid(const char* name, Vec3 centre, Vec3 size, int layer, float pitch = 0, bool trigger = false) {
    // The size goes into the collider and the object's scale stays 1, so a mesh of the same size
    // can be hung on it unscaled. Only a tilt about x can be asked for; the lawn slope sets its
    // own rotation afterwards. As a trigger the box stops no body.
    GameObject* obj = GameObject::Create(name);
    obj->SetLayer(layer);
    obj->transform()->SetPosition(centre);
    obj->transform()->SetRotation(lumo::Quat::AngleAxis(pitch, {1, 0, 0}));
    auto* box = obj->AddComponent<lumo::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return obj;
}

// A turned box drawn with m (ramps and slopes; the batches take yaw only).
void TiltedBox(GameObject* solid, Vec3 size, const city::MaterialPtr& m) {
    // The size is built into the mesh, so it must be the one given to Solid, or the drawn surface
    // and the one walked on part.
    auto* r = solid->AddComponent<lumo::MeshRenderer>();
    r->mesh = lumo::Mesh::Cube(size);
    r->SetSharedMaterial(m);
}

// Two kits share one batcher but have different owners: what floor adds belongs to layer 0, what
// solid adds to the wall layer. Choosing the kit therefore decides whether paths may cross a
// thing. A wall's drawn box and its Solid are separate calls with the same centre and size, and
// must be changed together.
void BuildPlaza(lumo::StaticBatcher& batcher) {
    const Palette& p = city::GetPalette();
    GameObject* ground = GameObject::Create("PlazaGround");  // layer 0: what taps land on
    GameObject* walls = GameObject::Create("PlazaWalls");
    walls->SetLayer(kWallLayer);
    Kit floor(batcher, ground);
    Kit solid(batcher, walls);

    // The ground: paving inside a kerb, the street and the houses round it.
    floor.Solid({0, -0.5f, 0}, {120, 1, 120});
    // The flat surfaces lie at slightly different heights, sidewalk at 0, paving at 0.005 and
    // asphalt at 0.01, because faces in one plane would flicker where they overlap.
    floor.Flat({0, 0.005f, 0}, {kWidth, kDepth}, p.paving);
    floor.Flat({0, 0, 0}, {120, 120}, p.sidewalk);
    for (float side : {-1.0f, 1.0f}) {
        floor.Flat({0, 0.01f, side * (kDepth / 2 + 7)}, {120, 9}, p.asphalt);
        // The side streets are kDepth + 5 = 33 long, so they end at z 16.5 and -16.5, just where
        // the cross streets begin (21 less half of 9). They meet without overlapping at the same
        // height.
        floor.Flat({side * (kWidth / 2 + 7), 0.01f, 0}, {9, kDepth + 5}, p.asphalt);
        // The extra 0.4 carries these kerbs to x 18.2 and -18.2, the outer faces of the side
        // kerbs, which closes the corners.
        floor.Box({0, 0.06f, side * (kDepth / 2 + 0.1f)}, {kWidth + 0.4f, 0.12f, 0.2f}, p.kerb);
        floor.Box({side * (kWidth / 2 + 0.1f), 0.06f, 0}, {0.2f, 0.12f, kDepth}, p.kerb);
    }
    // Only x and z of at are used; the height of the centre comes from size.y, so each house
    // stands on the ground.
    struct House { Vec3 at; Vec3 size; int wall; };
    const House houses[] = {
        {{-22, 0, 29}, {16, 14, 12}, 0}, {{-4, 0, 30}, {14, 20, 12}, 4}, {{14, 0, 29}, {16, 11, 12}, 2},
        {{30, 0, 28}, {12, 17, 12}, 6}, {{-36, 0, 4}, {12, 12, 26}, 1}, {{36, 0, -2}, {12, 9, 24}, 3},
        {{-18, 0, -29}, {18, 10, 12}, 5}, {{6, 0, -30}, {20, 15, 12}, 7},
    };
    for (const House& h : houses) {
        // The remainder keeps the index inside the palette however few walls it has, as long as it
        // has at least one.
        floor.Facade({h.at.x, h.size.y / 2, h.at.z}, h.size, p.walls[size_t(h.wall) % p.walls.size()], {3.6f, 3.2f});
        // The parapet sits on the roof and juts out 0.125 on each side: on a house 14 high it runs
        // from 14 to 14.6.
        floor.Box({h.at.x, h.size.y + 0.3f, h.at.z}, {h.size.x + 0.25f, 0.6f, h.size.z + 0.25f}, p.parapet);
    }

    // The wall across the middle, open at both ends: the way round is its ends.
    solid.Box({-2, 0.8f, -3}, {16, 1.6f, 0.4f}, p.concrete);
    solid.Box({-2, 1.65f, -3}, {16.3f, 0.1f, 0.6f}, p.parapet);
    // It covers x -10 to 6 of a plaza reaching from -18 to 18, which leaves gaps of 8 m in the
    // west and 12 m in the east. The cap above has no collider of its own.
    solid.Solid({-2, 0.8f, -3}, {16, 1.6f, 0.4f});
    // A flower bed behind it, on the ground (nothing to stop a walker).
    GameObject* bed = GameObject::Create("flowerBed");
    bed->transform()->SetPosition({-3, 0.02f, 0.8f});
    for (int i = 0; i < 5; ++i) {
        GameObject* bloom = GameObject::Create("bloom", bed->transform());
        // Rows of three: blooms 0 to 2 lie at x -0.5, 0 and 0.5 in the first row, blooms 3 and 4
        // at -0.5 and 0 in the second, 0.5 further along z.
        bloom->transform()->SetLocalPosition({float(i % 3) * 0.5f - 0.5f, 0.12f, float(i / 3) * 0.5f - 0.25f});
        bloom->transform()->SetLocalScale({0.35f, 0.25f, 0.35f});
        auto* r = bloom->AddComponent<lumo::MeshRenderer>();
        r->mesh = lumo::Mesh::Primitive(lumo::PrimitiveType::Sphere);
        r->SetSharedMaterial(i % 2 ? p.awnings[0] : p.yellowPaint);
    }
    // A short wall by the terrace's ramp.
    solid.Box({-9, 0.6f, 5}, {0.4f, 1.2f, 6}, p.concrete);
    solid.Solid({-9, 0.6f, 5}, {0.4f, 1.2f, 6});

    solid.Bench(-7, -8, 0, 0);
    solid.Bench(5.5f, -9.5f, 0, 0);
    solid.Bench(-13, 1, 90, 0);
    solid.Bench(2, 2.5f, 180, 0);
    // The y of each Vec2 is the tree's z on the ground.
    for (Vec2 t : {Vec2{-16, -12}, Vec2{16, -12}, Vec2{-16, 12.5f}, Vec2{-4, 12}, Vec2{10, -5}})
        solid.Tree(t.x, t.y, 0, 0.9f);
    solid.Kiosk(-14, -6, 90, 0);
    for (float x : {-6.0f, -4.0f, 4.0f, 6.0f}) solid.Bollard(x, -13.2f, 0);

    // The low step: too high to walk up, a jump gets on it.
    solid.Box({0, 0.3f, -5.8f}, {3, 0.6f, 1.6f}, p.quay);
    solid.Box({0, 0.61f, -5.8f}, {3.1f, 0.02f, 1.7f}, p.paving);
    solid.Solid({0, 0.3f, -5.8f}, {3, 0.6f, 1.6f});

    // The terrace (x 4..14, z 6..12, 1.2 high): stairs up its west side, a ramp up its
    // south side, a drop everywhere else.
    floor.Box({9, kTerraceTop / 2, 9}, {10, kTerraceTop, 6}, p.quay);
    floor.Flat({9, kTerraceTop + 0.005f, 9}, {10, 6}, p.lawn);
    // Added through floor, so the top counts as ground for taps and its body blocks no cells. The
    // edges that must not be walked over are blocked by the triggers further down.
    floor.Solid({9, kTerraceTop / 2, 9}, {10, kTerraceTop, 6});
    const int steps = 6;
    // Each step is a full block from the ground up. The first is 0.2 high and centred at x 1.525,
    // the last is 1.2 high and ends at x 4, level with the terrace and touching it. The flight
    // starts at x 1.3.
    for (int i = 0; i < steps; ++i) {
        float rise = kTerraceTop * float(i + 1) / float(steps);
        float x = 4 - 0.45f * float(steps - i) + 0.225f;
        floor.Box({x, rise / 2, 8}, {0.45f, rise, 3}, i % 2 ? p.concrete : p.kerb);
        floor.Solid({x, rise / 2, 8}, {0.45f, rise, 3});
    }
    // The ramp: 6 m from z = 0 up to the terrace's edge at z = 6.
    float rampLength = std::sqrt(36.0f + kTerraceTop * kTerraceTop);
    // About 11.3 degrees. The sign is negative because a positive turn about x lowers the +z end,
    // as the camera's 18 degrees does, and the ramp has to rise towards z = 6.
    float pitch = -std::atan2(kTerraceTop, 6.0f) * 180.0f / 3.14159265f;
    // The length is that of the sloping surface, about 6.12 for a run of 6. The centre is lowered
    // by 0.1, half the thickness, so that the top face and not the middle of the slab runs from
    // the ground to the terrace's edge.
    GameObject* ramp = Solid("ramp", {11.5f, kTerraceTop / 2 - 0.1f, 3}, {3, 0.2f, rampLength}, 0, pitch);
    TiltedBox(ramp, {3, 0.2f, rampLength}, p.sidewalk);
    for (float x : {9.9f, 13.1f}) floor.Box({x, kTerraceTop + 0.45f, 9}, {0.1f, 0.9f, 0.1f}, p.darkMetal);

    // The lawn sloping up to the west (x -18..-11, z 8..13).
    GameObject* slope = Solid("slope", {-14.5f, 0.45f, 10.5f}, {7.4f, 0.3f, 5}, 0);
    // Replaces the rotation Solid gave, which can only tilt about x. A turn of -10 degrees about z
    // lowers the east end and raises the west: the top face runs from about ground level to about
    // 1.24.
    slope->transform()->SetRotation(lumo::Quat::AngleAxis(-10, {0, 0, 1}));
    TiltedBox(slope, {7.4f, 0.3f, 5}, p.lawn);

    // The drops and the step's sides hold no body, but the grid must not lead off them:
    // triggers on the wall layer block those cells and nothing else.
    Solid("dropEast", {14.2f, 0.5f, 9}, {0.4f, 1, 6.4f}, kWallLayer, 0, true);
    Solid("dropNorth", {9, 0.5f, 12.2f}, {10.4f, 1, 0.4f}, kWallLayer, 0, true);
    // Blocks the south edge from x 4 to 9 only; the ramp joins the terrace between x 10 and 13,
    // and a strip across there would cut its path off.
    Solid("dropSouthWest", {6.5f, 0.5f, 5.8f}, {5, 1, 0.4f}, kWallLayer, 0, true);
    Solid("dropWest", {1.2f, 0.5f, 10.8f}, {0.4f, 1, 2.6f}, kWallLayer, 0, true);
    Solid("dropWest2", {1.2f, 0.5f, 6.2f}, {0.4f, 1, 0.4f}, kWallLayer, 0, true);
    // This strip and the next run along the ramp's two edges, x 10 and 13, from z 0.2 to 5.8, so a
    // path enters the ramp at its foot and not from the side.
    Solid("rampSides", {9.8f, 0.5f, 3}, {0.2f, 1, 5.6f}, kWallLayer, 0, true);
    Solid("rampSides2", {13.2f, 0.5f, 3}, {0.2f, 1, 5.6f}, kWallLayer, 0, true);
}

// A material of one colour.
city::MaterialPtr Paint(lumo::Color color) { return lumo::Material::Create(color); }

// Scales the colour and leaves alpha alone. Nothing is clamped, so f belongs between 0 and 1.
lumo::Color Darker(lumo::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Position and size are local to the parent. A part gets a renderer and no collider, so the look
// of a person never changes how it collides.
GameObject* Part(lumo::Transform* parent, const std::string& name, lumo::PrimitiveType type, Vec3 at, Vec3 size,
                 const city::MaterialPtr& m) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform()->SetLocalPosition(at);
    obj->transform()->SetLocalScale(size);
    auto* r = obj->AddComponent<lumo::MeshRenderer>();
    r->mesh = lumo::Mesh::Primitive(type);
    r->SetSharedMaterial(m);
    return obj;
}

// A person of boxes and balls in a shop skin's colours, with the jump pose.
GameObject* Skin(lumo::Transform* parent, int index, const shops::SkinLook& look) {
    // The origin is at the feet: the legs are 0.84 long and centred at 0.42. The parts of one skin
    // share their materials, made anew for each skin.
    GameObject* skin = GameObject::Create("skin" + std::to_string(index), parent);
    lumo::Transform* t = skin->transform();
    auto shirt = Paint(look.shirt), sleeves = Paint(Darker(look.shirt, 0.85f)), trousers = Paint(look.trousers);
    auto skinTone = Paint(look.skin), hair = Paint(look.hair);
    using lumo::PrimitiveType;
    Part(t, "body", PrimitiveType::Cube, {0, 1.15f, 0}, {0.5f, 0.62f, 0.3f}, shirt);
    Part(t, "head", PrimitiveType::Sphere, {0, 1.63f, 0}, {0.3f, 0.32f, 0.3f}, skinTone);
    Part(t, "hair", PrimitiveType::Sphere, {0, 1.72f, -0.03f}, {0.31f, 0.18f, 0.3f}, hair);
    Part(t, "legL", PrimitiveType::Cube, {-0.13f, 0.42f, 0}, {0.18f, 0.84f, 0.22f}, trousers);
    Part(t, "legR", PrimitiveType::Cube, {0.13f, 0.42f, 0}, {0.18f, 0.84f, 0.22f}, trousers);
    Part(t, "armL", PrimitiveType::Cube, {-0.34f, 1.12f, 0}, {0.13f, 0.6f, 0.15f}, sleeves);
    Part(t, "armR", PrimitiveType::Cube, {0.34f, 1.12f, 0}, {0.13f, 0.6f, 0.15f}, sleeves);
    // Shows which way the person faces: the front is +z, and the glasses, brim and scarf tail are
    // placed on that side too.
    Part(t, "nose", PrimitiveType::Cube, {0, 1.62f, 0.15f}, {0.06f, 0.06f, 0.06f}, skinTone);
    auto* anim = skin->AddComponent<lumo::Animator>();
    anim->AddState("Idle", {});
    // The arms are found by their part names, and each swing starts from the arm's resting place
    // given above. Rename or move an arm there and this must follow.
    anim->AddState("Jump", {lumo::Motion::PingPong({-0.34f, 1.12f, 0}, {-0.36f, 1.42f, 0}, 0.18f, "armL"),
                            lumo::Motion::PingPong({0.34f, 1.12f, 0}, {0.36f, 1.42f, 0}, 0.18f, "armR")});
    // "Jump" is both the state's name and the flag that switches it: true goes from Idle to Jump,
    // false goes back.
    anim->AddTransition("Idle", "Jump", "Jump", true);
    anim->AddTransition("Jump", "Idle", "Jump", false);
    return skin;
}

// A shop wearable on the person, fitting every skin (they share one shape).
GameObject* Wear(lumo::Transform* parent, int index, const shops::WearData& wear) {
    GameObject* root = GameObject::Create("wears" + std::to_string(index), parent);
    lumo::Transform* t = root->transform();
    auto m = Paint(wear.color), dark = Paint(Darker(wear.color, 0.8f));
    using lumo::PrimitiveType;
    // The parts are placed in the person's own coordinates, from the feet up, to fit a head
    // centred at 1.63. A kind with no case gives an empty object, which still holds its place in
    // the list, so later indices do not shift.
    switch (wear.kind) {
        case shops::WearKind::Cap:
            Part(t, "crown", PrimitiveType::Sphere, {0, 1.76f, 0}, {0.33f, 0.2f, 0.33f}, m);
            Part(t, "brim", PrimitiveType::Cube, {0, 1.74f, 0.17f}, {0.26f, 0.03f, 0.18f}, dark);
            break;
        case shops::WearKind::Glasses:
            Part(t, "lenses", PrimitiveType::Cube, {0, 1.66f, 0.15f}, {0.27f, 0.07f, 0.04f}, m);
            Part(t, "arms", PrimitiveType::Cube, {0, 1.67f, 0.04f}, {0.31f, 0.025f, 0.2f}, m);
            break;
        case shops::WearKind::Scarf:
            Part(t, "wrap", PrimitiveType::Cube, {0, 1.45f, 0}, {0.36f, 0.1f, 0.34f}, m);
            Part(t, "tail", PrimitiveType::Cube, {0.1f, 1.3f, 0.17f}, {0.09f, 0.26f, 0.04f}, dark);
            break;
        case shops::WearKind::Crown:
            Part(t, "band", PrimitiveType::Cylinder, {0, 1.84f, 0}, {0.24f, 0.06f, 0.24f}, m);
            for (int k = 0; k < 4; ++k) {
                // A quarter turn for each k: the points stand at z 0.1, x 0.1, z -0.1 and x -0.1
                // round the band.
                float a = float(k) * 1.5708f;
                Part(t, "point" + std::to_string(k), PrimitiveType::Cube,
                     {0.1f * std::sin(a), 1.93f, 0.1f * std::cos(a)}, {0.05f, 0.08f, 0.05f}, m);
            }
            break;
    }
    return root;
}

RunPlayerController* Runner(lumo::Transform* rig) {
    GameObject* body = GameObject::Create("RunPlayer");
    body->SetTag("Player");
    body->SetLayer(lumo::LayerMask::kIgnoreRaycastLayer);  // taps and the camera look past it
    body->transform()->SetPosition({0, 0.1f, -10});
    auto* mover = body->AddComponent<lumo::CharacterController>();
    mover->SetHeight(1.8f);
    mover->SetRadius(0.35f);
    // Half the height, so the capsule stands on the object's origin, where the skins have their
    // feet.
    mover->SetCenter({0, 0.9f, 0});
    auto* runner = body->AddComponent<RunPlayerController>();
    runner->MoveSpeed = 4.5f;
    // The curve is the jump's vertical speed: up fast, easing over the top, down again.
    runner->JumpCurve = {{0, 1}, {0.5f, 0}, {1, -1}};
    runner->JumpHeigh = 5.5f;
    runner->JumpTime = 0.7f;
    // Dressed from the shop: its skin in use and its wearable in use.
    shops::ShopsData shop = shops::LoadShopsOrEmpty();
    // With no skins to load, one built-in look is added, so the runner always has a body to show.
    if (shop.shopSkins.empty()) shop.shopSkins.push_back({"", "", 0, lumo::Color::Hex(0x1e88e5),
                                                          lumo::Color::Hex(0x37474f), lumo::Color::Hex(0x4e342e),
                                                          lumo::Color::Hex(0xe8b996)});
    // The order of the shop's list is kept, so a place in _players means the same skin as in the
    // shop.
    for (size_t i = 0; i < shop.shopSkins.size(); ++i)
        runner->_players.push_back(Skin(body->transform(), int(i), shop.shopSkins[i]));
    runner->skinKey = ShopPanel::kCurrentSkin;
    // The wearables hang on the body and not on a skin, so they are not tied to the skin that is
    // showing.
    GameObject* wears = GameObject::Create("WearEquip", body->transform());
    auto* equip = wears->AddComponent<WearEquip>();
    for (size_t i = 0; i < shop.wears.size(); ++i) equip->wears.emplace_back(Wear(wears->transform(), int(i), shop.wears[i]));
    body->AddComponent<RunnerJumpPoseEnd>()->runner = runner;
    (void)rig;
    return runner;
}

// The camera rig: turns about the vertical at the runner, the pivot tilts, the camera
// sits behind and above.
CameraHandle* CameraRig(lumo::Transform* target) {
    GameObject* rig = GameObject::Create("CameraRig");
    auto* handle = rig->AddComponent<CameraHandle>();
    handle->currentTarget = target;
    handle->rotationSpeed = 2.5f;
    GameObject* pivot = GameObject::Create("Pivot", rig->transform());
    pivot->transform()->SetLocalPosition({0, 1.5f, 0});
    handle->Pivot = pivot->transform();
    GameObject* cam = GameObject::Create("Main Camera", pivot->transform());
    cam->SetTag("MainCamera");
    // With the pivot at 1.5 the camera stands 4.7 above the runner's feet. Tilted 18 degrees down,
    // its line of sight falls about 2.76 over the 8.5 m and passes just over the runner's head, at
    // about 1.94.
    cam->transform()->SetLocalPosition({0, 3.2f, -8.5f});
    cam->transform()->SetLocalRotation(lumo::Quat::AngleAxis(18, {1, 0, 0}));
    auto* c = cam->AddComponent<lumo::Camera>();
    c->farClipPlane = 400;
    c->backgroundColor = lumo::Color::Hex(0x9fd3f2);
    rig->transform()->SetPosition(target->Position());
    return handle;
}

// A stick's area: half the screen, full height, taking the fingers that land there.
template <class Stick>
Stick* StickArea(lumo::Transform* canvas, const char* name, bool right) {
    GameObject* area = lumo::CreateUIObject(name, canvas);
    area->SetTag(name);
    lumo::RectTransform* r = lumo::GetRect(area);
    // Anchored along one side edge from bottom to top, so the size's y of 0 means the full height
    // of the canvas. The pivot lies in the same bottom corner, so the width of 960 grows inwards
    // from that edge.
    r->SetAnchors({right ? 1.0f : 0.0f, 0}, {right ? 1.0f : 0.0f, 1});
    r->SetPivot({right ? 1.0f : 0.0f, 0});
    r->SetSizeDelta({960, 0});
    r->SetAnchoredPosition({0, 0});
    auto* image = area->AddComponent<lumo::Image>();
    image->color = {0, 0, 0, 0};  // invisible, but it takes the touches
    auto* stick = area->AddComponent<Stick>();
    // The router tints its buttons: the area stays invisible whatever its state.
    stick->normalColor = stick->pressedColor = stick->disabledColor = image->color;
    stick->joystickType = JoystickType::Floating;
    stick->deadZone = 0.12f;
    StickGraphics(stick, {0, 0}, {right ? -400.0f : 400.0f, 360}, 300);
    // Pins the ring to the bottom corner on its own side, so the offset of 400 inwards and 360 up
    // counts from there. It comes after StickGraphics, which lays the ring out.
    stick->background->SetAnchors({right ? 1.0f : 0.0f, 0}, {right ? 1.0f : 0.0f, 0});
    BindToRouter(stick);
    return stick;
}

void BuildScene() {
    GameObject* script = GameObject::Create("OnFoot");
    auto* scene = script->AddComponent<OnFootScene>();
    lumo::LayerMask::SetLayerName(kWallLayer, "Walls");

    lumo::StaticBatcher batcher(40);
    BuildPlaza(batcher);
    GameObject* look = GameObject::Create("PlazaLook");
    // Comes after BuildPlaza, since it turns what the kits have gathered into drawn objects;
    // anything given to the batcher later would not be in them.
    batcher.Build(look->transform(), "Plaza");
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({52, -38, 0});
    auto* light = sun->AddComponent<lumo::Light>();
    light->color = lumo::Color::Hex(0xfff1dc);
    light->intensity = 0.9f;
    lumo::RenderSettings::SetAmbientLight(lumo::Color(0.47f, 0.5f, 0.57f));

    RunPlayerController* runner = Runner(nullptr);
    CameraHandle* rig = CameraRig(runner->transform());

    // The grid over the plaza, its search from the runner to the target, the drawing.
    GameObject* gridObject = GameObject::Create("Grid");
    auto* grid = gridObject->AddComponent<Grid>();
    // The grid and the plaza are both centred on the origin, so the grid covers the paving and not
    // the streets round it.
    grid->vGridWorldSize = {kWidth, kDepth};
    grid->fNodeRadius = 0.5f;
    grid->fDistanceBetweenNodes = 0.12f;
    // Only the wall layer is looked at, so the stairs, ramp and terrace on layer 0 stay open to
    // paths.
    grid->WallMask = 1u << kWallLayer;
    grid->StartPosition = runner->transform();
    auto* finder = gridObject->AddComponent<Pathfinding>();
    finder->GridReference = grid;
    finder->StartPosition = runner->transform();
    auto* draw = gridObject->AddComponent<GridDebugDraw>();
    draw->grid = grid;
    draw->groundMask = 1u << 0;
    // Starts hidden; the grid button reaches it through the scene script's gridDraw.
    draw->SetEnabled(false);
    scene->gridDraw = draw;

    const Palette& p = city::GetPalette();
    GameObject* target = GameObject::Create("PathTarget");
    target->SetLayer(lumo::LayerMask::kIgnoreRaycastLayer);
    // The runner starts 0.1 above the ground, so taking that off lays the marker at its feet and
    // leaves no way to walk at the start.
    target->transform()->SetPosition(runner->transform()->Position() - Vec3{0, 0.1f, 0});
    GameObject* marker = GameObject::Create("marker", target->transform());
    marker->transform()->SetLocalPosition({0, 0.03f, 0});
    marker->transform()->SetLocalScale({0.7f, 0.03f, 0.7f});
    auto* mr = marker->AddComponent<lumo::MeshRenderer>();
    mr->mesh = lumo::Mesh::Primitive(lumo::PrimitiveType::Cylinder);
    mr->SetSharedMaterial(p.signal[0]);
    auto* moveTarget = target->AddComponent<MoveTarget>();
    // Layer 0 alone, so walls and benches are no place to send the runner.
    moveTarget->hitLayers = 1u << 0;
    finder->TargetPosition = target->transform();

    auto* follower = runner->gameObject()->AddComponent<PathFollower>();
    follower->grid = grid;
    follower->runner = runner;
    follower->target = target->transform();
    // The listener keeps a Ref and checks it, since the event may fire after the follower is gone.
    // The position it is handed is not needed: the follower already holds the target's transform.
    lumo::Ref<PathFollower> followRef = follower;
    moveTarget->onMoved.AddListener([followRef](Vec3) {
        if (PathFollower* f = followRef.Get()) f->Follow();
    });

    // The sticks and buttons on a scene canvas under the shell's panels.
    UIManager::Instance();  // the panel canvas carries the event system the buttons need
    GameObject* canvas = lumo::CreateCanvas("OnFootCanvas", -10);
    lumo::Transform* c = canvas->transform();
    auto* move = StickArea<VariableJoystickWebGL>(c, "MoveBar", false);
    auto* aim = StickArea<VariableJoystickShootWebGL>(c, "ShootBar", true);
    auto* monitor = canvas->AddComponent<ScreenResolutionMonitor>();
    monitor->moveRectTransform = lumo::GetRect(move->gameObject());
    monitor->shootRectTransform = lumo::GetRect(aim->gameObject());

    lumo::Image* jump = PictureNode(c, "jumpBtn", "round_orange", kBottomRight, {-190, 190}, {210, 210}, true);
    PictureNode(jump->transform(), "icon", "icon_jump", kCenter, {0, 6}, {118, 118});
    auto* jumpBtn = jump->gameObject()->AddComponent<TouchButton>();
    jumpBtn->normalColor = lumo::Color::White();
    jumpBtn->pressedColor = lumo::Color{0.8f, 0.8f, 0.8f, 1};
    jumpBtn->disabledColor = lumo::Color{0.8f, 0.8f, 0.8f, 0.5f};
    lumo::Ref<RunPlayerController> runnerRef = runner;
    // Acts when the finger lands, not when it lifts.
    jumpBtn->onTouchDown.AddListener([runnerRef](Vec2) {
        if (RunPlayerController* r = runnerRef.Get()) r->ButtonJump();
    });

    auto* router = canvas->AddComponent<TouchButtonManager>();
    router->graphicRaycaster = canvas->GetComponent<lumo::GraphicRaycaster>();
    // Only the touch controls are listed. The jump button lies inside the right stick's area, 190
    // from the corner against a width of 960, and is made after it. Back and the grid button are
    // ordinary buttons with onClick.
    router->touchButtons = {jumpBtn, move, aim};

    lumo::Button* back = RoundButton(c, "Back", "round_blue", "icon_home", kTopLeft, {100, -100}, 130);
    lumo::Ref<OnFootScene> sceneRef = scene;
    back->onClick.AddListener([sceneRef] {
        BKMusic::Instance()->PlaySound("Sounds/Button");
        if (OnFootScene* s = sceneRef.Get()) s->Back();
    });
    lumo::Button* gridBtn = RoundButton(c, "gridBtn", "round_purple", "icon_grid", kTopRight, {-100, -100}, 130);
    gridBtn->onClick.AddListener([sceneRef] {
        if (OnFootScene* s = sceneRef.Get()) s->ToggleGrid();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
    Caption(c, "title", "步行广场", "On foot in the plaza", 56, kTitleWhite, kTop, {0, -60}, {1100, 80}, Edge::Outline);
    Caption(c, "hint", "左侧移动 · 右侧转动视角 · 轻点地面走过去", "Left: move · Right: look · Tap the ground to walk there",
            36, kTitleWhite, kBottom, {0, 40}, {1500, 60}, Edge::Outline);

    // Holds the same two sticks and the same runner as the touch controls, so both ways of playing
    // end in one place.
    auto* desktop = script->AddComponent<RunnerDesktopInput>();
    desktop->moveStick = move;
    desktop->aimStick = aim;
    desktop->runner = runner;
    (void)rig;
}

}  // namespace

void RegisterOnFootScene(std::function<void()> ensureServices) {
    // The services come first, before any object of the scene is made, and the build scope stays
    // open until BuildScene has returned.
    lumo::SceneManager::Register(OnFootScene::kSceneName, -1, [ensureServices] {
        if (ensureServices) ensureServices();
        lumo::BuildScope scope;
        BuildScene();
    });
}

}  // namespace content::onfoot
