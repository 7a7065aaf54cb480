/*
 * Builds the roadside places of a driving level out of primitive shapes, triggers and UI nodes:
 * wash stations, fuel stations, tyre stops, mud and dust zones, and water. BuildServicePlaces is
 * the way in. It first gathers per-car paint, textures and dust effects into one CarParts, then
 * hands that to the stations and zones, so they all work on the same cars. Wash stations come
 * before fuel stations, which point at them, and a second pass tells each station where all the
 * others put their cars. The builders only create and wire objects; the components they attach do
 * the work during play.
 */
#include "content/scenes/service_stations.h"

#include <cmath>
#include <string>

#include "content/city/city_builder.h"
#include "content/levels/service_data.h"
#include "content/models/models.h"
#include "content/models/parts.h"
#include "content/ui/minimap_layout.h"
#include "content/ui/shell_style.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/levels/lumo_auto_move_and_rotate.h"
#include "game/levels/lumo_clean_textures.h"
#include "game/levels/lumo_dsuty_textures.h"
#include "game/levels/lumo_gameplay.h"
#include "game/levels/lumo_service_stops.h"
#include "game/levels/minimap.h"
#include "game/levels/service_texts.h"
#include "game/shell/bk_music.h"

namespace content::level {

using namespace content::shell;
using lumo::Color;
using lumo::GameObject;
using lumo::Transform;
using lumo::Vec2;
using lumo::Vec3;

namespace {

// ---- models ----

// Parts a car runs into (pillars, walls, pumps, kiosks) are on the city's layer, so cars hit
// them as they hit the houses and the bot's rays see them.
constexpr int kSolidLayer = content::city::kCityLayer;

// A point of the city's plan (x east, z north) at height y.
Vec3 Plan(Vec2 at, float y = 0) { return {at.x, y, at.y}; }

// The target is in the frame of t's parent, while the transform's own LookAt takes a world point,
// so it is converted first; without a parent the two are the same. Set the position of t before
// calling, because the direction is taken from where it stands at that moment.
void LookAt(Transform* t, Vec3 localTarget) {
    Transform* parent = t->Parent();
    t->LookAt(parent ? parent->TransformPoint(localTarget) : localTarget);
}

// A deterministic speckle (no draw from the game's random stream).
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow by definition, so large products are fine here; the
    // same sum in int would be undefined behaviour.
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
    // Folds high bits into the low ones, since only the low 16 bits are kept below and
    // neighbouring inputs should not give neighbouring results.
    h = (h ^ (h >> 13)) * 1274126177u;
    // 16 bits divided by 65535 give 0 to 1 with both ends possible, so a result used to pick an
    // array index would need a guard at 1.
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// The car's paint under splashes of mud: blotches of brown, thicker towards the bottom.
std::shared_ptr<lumo::Texture> DirtyPaint(Color paint, int seed) {
    // Each of the 64 x 64 pixels is tested against all 26 spots, about 106,000 distances per car
    // while the level is built; doubling n makes that four times as many.
    const int n = 64;
    auto tex = std::make_shared<lumo::Texture>(n, n);
    Color mud = Color::Hex(0x6b4f2e), dust = Color::Hex(0xa08660);
    struct Spot { float x, y, r; };
    std::vector<Spot> spots;
    // Spot centres fall anywhere across, but from a quarter of the height down (rows 16 to 64),
    // with radii of 3 to 10 pixels. The second Hash argument differs for x, y and radius, so the
    // three do not move together.
    for (int i = 0; i < 26; ++i)
        spots.push_back({Hash(i, 1, seed) * n, (0.25f + 0.75f * Hash(i, 2, seed)) * n, 3 + 7 * Hash(i, 3, seed)});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Grows from 0 in the top row to about 0.34 in the bottom one (0.35 * 63 / 64).
            float cover = 0.35f * float(y) / n;  // rows from the top: more dirt low down
            for (const Spot& s : spots) {
                float d = std::hypot(float(x) - s.x, float(y) - s.y);
                // Mud fades linearly from the centre: 0.7 in the middle, 0.35 at half the radius,
                // 0 at the rim. Overlapping spots add up, so the sum can pass 1.
                if (d < s.r) cover += 0.7f * (1 - d / s.r);
            }
            // Grain of up to 0.125 either way. It can push a bare pixel in the top rows below
            // zero, which the clamp catches.
            cover += 0.25f * (Hash(x, y, seed + 7) - 0.5f);
            // The upper limit of 0.92 lets a trace of the car's colour through even the thickest
            // mud.
            cover = std::clamp(cover, 0.0f, 0.92f);
            // Even a pixel without mud looks dull: the paint is darkened to 80 percent and then
            // moved 35 percent towards dust. A red channel of 1.0 becomes 0.8, then about 0.74.
            Color base = Color::Lerp(Color(paint.r * 0.8f, paint.g * 0.8f, paint.b * 0.8f, 1), dust, 0.35f);
            Color c = Color::Lerp(base, mud, cover);
            c.a = 1;
            tex->SetPixel(x, y, c);
        }
    return tex;
}

// A spinning brush: a core with coloured fins, so its turning reads from afar.
GameObject* Brush(const std::string& name, Transform* parent, Vec3 pos, float height, Color a, Color b) {
    // The pivot is the middle of the brush, so pos is its centre and not its foot, and turning the
    // object spins the core and fins together.
    GameObject* brush = GameObject::Create(name, parent);
    brush->transform()->SetLocalPosition(pos);
    Cylinder("core", brush->transform(), {}, {0.35f, height * 0.5f, 0.35f}, Color::Hex(0xdddddd));
    // Each fin is a box through the axis that sticks out on both sides, so six of them 30 degrees
    // apart give twelve edges all round. Odd fins take colour a and even ones b, which alternates
    // around the full circle.
    for (int i = 0; i < 6; ++i) {
        GameObject* fin = Box("fin" + std::to_string(i), brush->transform(), {}, {0.14f, height * 0.95f, 1.3f},
                              i % 2 ? a : b);
        fin->transform()->SetLocalEulerAngles({0, 30.0f * float(i), 0});
    }
    return brush;
}

// A blue spray whose drops live at most 0.8 s, so at 90 a second about 72 are in the air at once
// at the most. At 4 to 6 units a second they cover roughly 2 to 5 units before gravity adds to it.
lumo::ParticleSystem* Shower(const std::string& name, Transform* parent, Vec3 pos) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform()->SetLocalPosition(pos);
    obj->transform()->SetLocalEulerAngles({90, 0, 0});  // the cone's +z points down
    auto* ps = obj->AddComponent<lumo::ParticleSystem>();
    ps->rateOverTime = 90;
    ps->startLifetime = {0.5f, 0.8f};
    ps->startSpeed = {4, 6};
    ps->startSize = {0.35f, 0.6f};
    ps->startColor = Color(0.45f, 0.75f, 1.0f, 0.9f);
    ps->colorOverLifetime = lumo::Gradient::Blend(Color::White(), Color(1, 1, 1, 0));
    ps->gravityModifier = 0.6f;
    ps->shapeAngle = 22;
    ps->shapeRadius = 0.4f;
    ps->endSizeMultiplier = 1.8f;
    return ps;
}

// A sandy puff for one wheel. As a child of the car it travels along with it.
lumo::ParticleSystem* Dust(const std::string& name, Transform* parent, Vec3 pos) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform()->SetLocalPosition(pos);
    obj->transform()->SetLocalEulerAngles({-35, 180, 0});  // backwards and up from the wheel
    auto* ps = obj->AddComponent<lumo::ParticleSystem>();
    // Keeps the effect silent when the level starts; the dust zones are given these systems to
    // play.
    ps->playOnAwake = false;
    ps->rateOverTime = 45;
    ps->startLifetime = {0.8f, 1.4f};
    ps->startSpeed = {1.0f, 2.5f};
    ps->startSize = {0.5f, 1.0f};
    ps->startColor = Color(0.72f, 0.6f, 0.42f, 0.75f);
    ps->colorOverLifetime = lumo::Gradient::Blend(Color::White(), Color(1, 1, 1, 0));
    ps->endSizeMultiplier = 2.8f;
    // Negative gravity makes the puffs drift slowly upwards while they grow and fade.
    ps->gravityModifier = -0.04f;
    ps->shapeAngle = 35;
    ps->shapeRadius = 0.3f;
    return ps;
}

// Per level car: its body, clean and dirty paint, and the four dust effects at its wheels.
struct CarParts {
    // Parallel lists: entry i of each one belongs to the same car, so anything added for one car
    // has to be added to all of them. dust is split by wheel first and by car second: dust[2][1]
    // is the effect at Wheel2 of the second car listed.
    std::vector<lumo::Ref<GameObject>> bodies;
    std::vector<std::shared_ptr<lumo::Material>> clean, dirty;
    std::vector<std::shared_ptr<lumo::Texture>> dusty;
    std::vector<std::shared_ptr<lumo::Shader>> shaders;
    std::vector<lumo::Ref<lumo::ParticleSystem>> dust[4];
    std::vector<CarStyle> style;  // the level car's look, for its dummy in the wash
};

// Expects gp->CurrentLevelVehicle to be filled already, and the cars to be wearing their clean
// paint.
CarParts BuildCarParts(Lumo_Gameplay* gp, const LevelsData& levels) {
    CarParts parts;
    for (size_t k = 0; k < gp->CurrentLevelVehicle.size(); ++k) {
        GameObject* car = gp->CurrentLevelVehicle[k].Get();
        Transform* body = car ? car->transform()->Find("Body") : nullptr;
        auto* renderer = body ? body->gameObject()->GetComponent<lumo::MeshRenderer>() : nullptr;
        // A null car, a car without a "Body" child and a body without a renderer all end up here.
        // Skipping before the first push_back keeps the lists equally long.
        if (!renderer) continue;
        // A vehicle beyond the end of the level data gets the default style, paint included.
        CarStyle style = k < levels.levels.size() ? levels.levels[k].car.style : CarStyle{};
        Color paint = style.body;
        parts.bodies.push_back(body->gameObject());
        // Whatever the body wears at this moment is remembered as the clean look, so this has to
        // run before anything dirties a car.
        parts.clean.push_back(renderer->SharedMaterial());
        // The car's position in the list is the seed: blotches differ from car to car and come out
        // the same on each run.
        auto tex = DirtyPaint(paint, int(k));
        auto dirty = std::make_shared<lumo::Material>(lumo::Shader::Standard());
        dirty->name = "dirty paint " + std::to_string(k);
        dirty->mainTexture = tex;
        parts.dirty.push_back(dirty);
        parts.dusty.push_back(tex);
        parts.shaders.push_back(lumo::Shader::Standard());
        parts.style.push_back(style);
        for (int w = 0; w < 4; ++w) {
            Transform* wheel = car->transform()->Find("Wheel" + std::to_string(w));
            // A car without a wheel of this name gets the effect at its own origin. Wheels count
            // from 0 and the effects from 1, so Wheel0 carries dust1.
            Vec3 at = wheel ? wheel->LocalPosition() : Vec3{};
            // Lowered near the ground and moved 0.3 behind the hub, so the dust rises where the
            // tyre meets the road.
            at.y = 0.25f;
            at.z -= 0.3f;
            parts.dust[w].push_back(Dust("dust" + std::to_string(w + 1), car->transform(), at));
        }
    }
    return parts;
}

// ---- the wash station ----

// The bay's local frame: the car drives along +z; the bay spans z -8..8 across a 12 m road.
constexpr float kBayHalfLength = 8, kBayHalfWidth = 5.7f;

// What later steps need from a finished station: the root for fuel stations, and the two spots
// that are shared among all stations. The pointers do not own anything.
struct Station {
    GameObject* root;
    Lumo_CleanTextures* wash;
    Transform* dummyStand;
    Transform* exit;
};

// Builds one station's UI, the bill and the washing banner, both hidden at first, and returns the
// bill. It also fills wash->currentCash and adds a component to washCam, so the wash camera has to
// exist before this is called.
GameObject* BuildBillDialog(Transform* canvas, int index, Lumo_CleanTextures* wash, GameObject* floatingText,
                            GameObject* washCam) {
    GameObject* group = lumo::CreateUIObject("ServiceStation" + std::to_string(index), canvas);
    lumo::RectTransform* rect = lumo::GetRect(group);
    // Anchors at opposite corners with no extra size stretch the group over the whole canvas, so
    // children placed at the bottom or the centre line up with the screen.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});

    GameObject* bill = Fill(group->transform(), "billConfirmationPanel");
    Backdrop(bill->transform())->color = Color(0.02f, 0.04f, 0.10f, 0.35f);
    Transform* card = Card(bill->transform(), "panel_small", {900, 560}, "洗车", "Car Wash");
    Caption(card, "question", "花费金币把车洗干净？", "Wash your car clean?", 46, kCaptionDark, kCenter, {0, 110},
            {800, 70}, Edge::None);
    PictureNode(card, "priceCoin", "coin", kCenter, {-70, 20}, {84, 84});
    // Taken from the constant in Lumo_CleanTextures, so a new price shows up here without touching
    // the dialog.
    Label(card, "price", std::to_string(Lumo_CleanTextures::kWashPrice), 64, kCaptionDark, kCenter, {50, 22},
          {200, 90});
    Caption(card, "balanceCaption", "你的金币", "Your coins", 34, kCaptionDark, kCenter, {-60, -60}, {300, 50},
            Edge::None);
    bill->AddComponent<BillBalance>()->coins = Label(card, "balance", "0", 36, kCaptionDark, kCenter, {130, -60}, {160, 50});

    // The button handlers outlive this function, so they hold references and ask for the object at
    // each click; if it is gone, that part is skipped and the click sound still plays.
    lumo::Ref<Lumo_CleanTextures> ref(wash);
    lumo::Ref<GameObject> billRef(bill);
    CaptionButton(card, "CarServiceAnimation", "btn_green", "", "支付", "Pay", kBottom, {-190, 100}, {330, 120}, 52)
        ->onClick.AddListener([ref] {
            // The bill is not hidden here, unlike in the other button; what follows a payment is
            // left to CarServiceAnimation.
            if (Lumo_CleanTextures* w = ref.Get()) w->CarServiceAnimation();
            BKMusic::Instance()->PlaySound("Sounds/Button");
        });
    // Declining closes the bill, brings back the driving view and completes the level.
    CaptionButton(card, "NoReactionMethod", "btn_orange", "", "不用了", "No, thanks", kBottom, {190, 100}, {330, 120},
                  46)
        ->onClick.AddListener([ref, billRef] {
            if (GameObject* b = billRef.Get()) b->SetActive(false);
            if (Lumo_CleanTextures* w = ref.Get()) {
                w->EndServiceAnimation();
                w->NoReactionMethod();
            }
            BKMusic::Instance()->PlaySound("Sounds/Button");
        });
    bill->SetActive(false);

    // Over the wash camera: what the wash cost and what is left.
    GameObject* banner = Node(group->transform(), "washBanner", kBottom, {0, 110}, {640, 110});
    PictureNode(banner->transform(), "bannerPill", "pill", kCenter, {0, 0}, {640, 110});
    Caption(banner->transform(), "washing", "洗车中…", "Washing…", 46, kTitleWhite, kLeft, {190, 2}, {320, 90});
    PictureNode(banner->transform(), "cashCoin", "coin", kLeft, {410, 0}, {70, 70});
    wash->currentCash = Label(banner->transform(), "currentCash", "", 46, kTitleWhite, kLeft, {530, 2}, {160, 90});
    banner->SetActive(false);

    // Attached to the wash camera's object, which is still inactive, so both fields are set before
    // it first comes on. The floating text is one object shared by all stations.
    auto* follow = washCam->AddComponent<WashBanner>();
    follow->banner = banner;
    follow->floatingText = floatingText;
    return bill;
}

// Builds one station in its own frame and turns it as a whole through the root, so the coordinates
// below hold for any heading. Order matters in places: the cameras come before the bill dialog,
// and the lists in gp are extended at the end.
Station BuildWashStation(int index, const WashStationData& data, Transform* canvas, GameObject* floatingText,
                         Lumo_Gameplay* gp, GameObject* driveCamera, const CarParts& cars) {
    const std::string id = std::to_string(index);
    GameObject* root = Place("allServiceStations" + id, nullptr, Plan(data.at), data.heading, Pose::World);
    Transform* t = root->transform();
    auto* wash = root->AddComponent<Lumo_CleanTextures>();
    // Covers z -7.3 to -4.3, just inside the bay mouth, over the full width and up to a height of
    // 3.
    Trigger(root, {0, 1.5f, -kBayHalfLength + 2.2f}, {2 * kBayHalfWidth, 3, 3});

    GameObject* entrance = GameObject::Create("entrance", t);
    // This trigger spans z -11 to -9, so a car driving in along +z crosses it before the root's
    // trigger at -7.3. That way the station index is met first; moving the two closer could change
    // the order.
    entrance->transform()->SetLocalPosition({0, 0, -kBayHalfLength - 2});
    entrance->AddComponent<Lumo_SetServicestationIndex>()->serviceStationIndex = index;
    Trigger(entrance, {0, 1.5f, 0}, {2 * kBayHalfWidth, 3, 2});

    // The bay: a tiled floor, pillars, a roof with the sign boards front and back.
    Color blue = Color::Hex(0x1e88e5), white = Color::Hex(0xf5f7fa), yellow = Color::Hex(0xffc107);
    Box("floor", t, {0, 0.05f, 0}, {2 * kBayHalfWidth, 0.04f, 2 * kBayHalfLength}, Color::Hex(0x607d8b));
    // Seven strips from z -6.6 to 6.6. They rest on the floor's top at 0.07, which keeps the two
    // surfaces from flickering through each other.
    for (int i = -3; i <= 3; ++i)
        Box("drain", t, {0, 0.08f, float(i) * 2.2f}, {2 * kBayHalfWidth - 1, 0.02f, 0.18f}, Color::Hex(0x37474f));
    // Six pillars, 5.2 high and centred at 2.6, so they stand on the ground and end 0.1 inside the
    // roof, whose underside is at 5.1.
    for (float x : {-kBayHalfWidth, kBayHalfWidth})
        for (float z : {-kBayHalfLength, 0.0f, kBayHalfLength})
            Solid(Box("pillar", t, {x, 2.6f, z}, {0.5f, 5.2f, 0.5f}, white), kSolidLayer);
    Box("roof", t, {0, 5.35f, 0}, {2 * kBayHalfWidth + 1, 0.5f, 2 * kBayHalfLength + 1}, blue);
    Box("roofTrim", t, {0, 5.05f, 0}, {2 * kBayHalfWidth + 1.1f, 0.15f, 2 * kBayHalfLength + 1.1f}, white);
    for (float z : {-kBayHalfLength - 0.55f, kBayHalfLength + 0.55f}) {
        Box("sign", t, {0, 6.4f, z}, {8, 1.6f, 0.3f}, yellow);
        // The offset points away from the bay on either side and sets each drop directly on the
        // outer face of its board: 0.2 out, against half-depths of 0.15 and 0.05. The turn of 45
        // degrees stands the squares on a corner.
        for (int i = 0; i < 3; ++i)  // three blue drops on the board
            Box("signDrop", t, {-2.2f + 2.2f * float(i), 6.4f, z + (z < 0 ? -0.2f : 0.2f)}, {0.9f, 0.9f, 0.1f}, blue)
                ->transform()->SetLocalEulerAngles({0, 0, 45});
    }
    // Low glass walls along both sides leave the way through open.
    for (float x : {-kBayHalfWidth, kBayHalfWidth})
        Solid(Box("sideGlass", t, {x, 1.0f, 0}, {0.12f, 2.0f, 2 * kBayHalfLength},
                  Color(0.65f, 0.85f, 1.0f, 0.35f), "Unlit/Transparent"), kSolidLayer);

    // The gantry rolls along the car with its brushes and showers.
    GameObject* gantry = GameObject::Create("moveablePart", t);
    Transform* g = gantry->transform();
    for (float x : {-3.3f, 3.3f}) Box("upright", g, {x, 2.1f, 0}, {0.35f, 4.2f, 0.45f}, Color::Hex(0xe53935));
    Box("beam", g, {0, 4.2f, 0}, {7.0f, 0.45f, 0.6f}, Color::Hex(0xe53935));
    auto* roll = gantry->AddComponent<lumo::Animator>();
    // The sweep from z -4.5 to 4.5 stops 3.5 short of each end of the bay. Brushes, roller and
    // showers are children of the gantry and need no motion of their own along the car.
    roll->AddState("Wash", {lumo::Motion::PingPong({0, 0, -4.5f}, {0, 0, 4.5f}, 2.5f)});
    wash->moveablePart = gantry;
    for (int side = 0; side < 2; ++side) {
        GameObject* brush = Brush("brushesRotation" + std::to_string(side), g, {side ? 2.2f : -2.2f, 1.45f, 0}, 2.6f,
                                  blue, Color::Hex(0x90caf9));
        auto* spin = brush->AddComponent<Lumo_AutoMoveAndRotate>();
        // The left and right brush turn in opposite directions, a little under one turn a second.
        spin->rotateDegreesPerSecond.value = {0, side ? 320.0f : -320.0f, 0};
        wash->brushesRotation.push_back(brush);
    }
    // The tilt is on this outer object and the slimming scale on the brush inside it, so the two
    // stay apart. Lying down, the 4 unit brush reaches from x -2 to 2, clear of the uprights at
    // 3.3.
    GameObject* roller = GameObject::Create("brusherAnimation0", g);
    roller->transform()->SetLocalPosition({0, 2.35f, 0});
    roller->transform()->SetLocalEulerAngles({0, 0, 90});  // lying across the bay
    Brush("roller", roller->transform(), {}, 4.0f, yellow, Color::Hex(0xfff59d))->transform()->SetLocalScale({0.8f, 1, 0.8f});
    auto* turn = roller->AddComponent<lumo::Animator>();
    turn->AddState("Scrub", {lumo::Motion::Rotate({0, 1, 0}, 260)});
    wash->brusherAnimation.push_back(roller);
    // Nozzles at x -2.4, 0 and 2.4, just under the beam's lower edge at 3.975 and half a unit in
    // front of its centre.
    for (int i = 0; i < 3; ++i) {
        lumo::ParticleSystem* shower = Shower("showers" + std::to_string(i), g, {-2.4f + 2.4f * float(i), 3.9f, 0.5f});
        wash->showers.push_back(shower->gameObject());
    }

    // The slot's dummy car stands in the bay during the wash.
    GameObject* stand = GameObject::Create("dummyVehicleSpawnPositions", t);
    stand->transform()->SetLocalPosition({0, 0.06f, 0});
    // One dummy per listed car, in the same order as the other car lists, all standing on the same
    // spot.
    for (size_t k = 0; k < cars.style.size(); ++k) {
        GameObject* dummy = BuildCar("dummyVehicles" + std::to_string(k), cars.style[k], t);
        dummy->transform()->SetLocalPosition({0, 0.06f, 0});
        wash->dummyVehicles.push_back(dummy);
        // The child is used without a check, so BuildCar has to keep giving its cars a part named
        // "Body".
        wash->dummyVehiclesRenderers.push_back(dummy->transform()->Find("Body")->gameObject());
    }

    // Cameras: the bill camera watches the entrance from the road; the wash camera looks
    // in through the side.
    auto addCamera = [&](const std::string& name, Vec3 at, Vec3 look) {
        // Positions and targets are in the station's frame. The position is set before LookAt,
        // which depends on it, and the camera starts inactive so the driving view stays on screen.
        GameObject* cam = GameObject::Create(name, t);
        cam->transform()->SetLocalPosition(at);
        LookAt(cam->transform(), look);
        auto* lens = cam->AddComponent<lumo::Camera>();
        lens->fieldOfView = 55;
        lens->farClipPlane = 600;
        lens->backgroundColor = Color::Hex(0x8fc8f0);
        cam->SetActive(false);
        return cam;
    };
    // Stands at z -23, about 15 in front of the bay, and looks at z -7. Its aim moves from x -3 to
    // -7 over those 16 units, about 14 degrees to the left.
    wash->billPaymetCam = addCamera("billPaymetCam", {-3, 3.4f, -kBayHalfLength - 15}, {-7, 3.6f, -kBayHalfLength + 1});
    wash->serviceShopCam = addCamera("serviceShopCam", {}, {0, 0, 1});
    // The wash viewpoint is kept as a separate transform, while the camera itself starts at the
    // bay's origin. The spot lies outside the glass at x -5.7 and looks down across the bay at the
    // car.
    GameObject* camSpot = GameObject::Create("serviceShopCamPosition", t);
    camSpot->transform()->SetLocalPosition({-7.8f, 3.4f, 7.8f});
    LookAt(camSpot->transform(), {0, 1.3f, -0.8f});
    wash->serviceShopCamPosition = camSpot->transform();
    wash->DriveCamera = driveCamera;

    // The marked bay on the road in front: where the station waits for the car.
    GameObject* marker = GameObject::Create("parkingMarker", t);
    // The painted bay covers z -16.5 to -11.5 and so ends just before the entrance trigger begins
    // at -11. Its layers rise by 0.01 each, so the arrow shows on top of the inner field and that
    // on top of the border.
    marker->transform()->SetLocalPosition({0, 0, -kBayHalfLength - 6});
    Box("bay", marker->transform(), {0, 0.07f, 0}, {6, 0.02f, 5}, blue);
    Box("bayInner", marker->transform(), {0, 0.08f, 0}, {5.2f, 0.02f, 4.2f}, Color::Hex(0x64b5f6));
    Box("arrowStem", marker->transform(), {0, 0.09f, -0.4f}, {0.7f, 0.02f, 2.2f}, white);
    // A square turned by 45 degrees: its front corner reaches about 1.13 past its centre and makes
    // the tip that points into the bay.
    Box("arrowHead", marker->transform(), {0, 0.09f, 1.0f}, {1.6f, 0.02f, 1.6f}, white)
        ->transform()->SetLocalEulerAngles({0, 45, 0});
    wash->parkingMarker = marker;

    GameObject* dot = GameObject::Create("mapmarker", t);
    AddMapMarker(dot, MapPlace::WashStation);
    wash->mapmarker = dot;

    // The lists are copied as they stand now, so levels or vehicles added to gp afterwards do not
    // reach this station.
    for (auto& level : gp->Levels) wash->stopHandlerScripts.push_back(level);
    for (auto& car : gp->CurrentLevelVehicle) wash->driveVehicles.push_back(car);
    // These four come from CarParts and share its order, so one car index fits them all. The dusty
    // textures are the same objects the dirty materials use.
    wash->cleanMaterials = cars.clean;
    wash->dustyTextures = cars.dusty;
    wash->vehicleShaders = cars.shaders;
    wash->vehiclesRenderers = cars.bodies;

    // The exit is given in city coordinates, not in the bay's frame: x and y are the place on the
    // plan and z is the heading. An exit of {120, 40, 90} puts the car at world x 120, z 40, at
    // height 0.3 and turned by 90 degrees.
    GameObject* exit = Place("driveVehicleSpawnPositions" + id, nullptr, Plan({data.exit.x, data.exit.y}, 0.3f), data.exit.z, Pose::World);
    GameObject* bill = BuildBillDialog(canvas, index, wash, floatingText, wash->serviceShopCam.Get());
    wash->billConfirmationPanel = bill;
    // The three lists grow together, so one station index picks the root, the exit and the bill.
    // It matches serviceStationIndex as long as the lists were empty before the first station and
    // the stations are built in order.
    gp->allServiceStations.push_back(root);
    gp->outsidSpawnPosition.push_back(exit->transform());
    gp->serviceStationDialogueBox.push_back(bill);
    return {root, wash, stand->transform(), exit->transform()};
}

// A fuel station by the road: canopy, two pumps and a kiosk.
void BuildFuelStation(int index, const FuelStationData& data, const std::vector<Station>& stations) {
    GameObject* root = Place("fuelStations" + std::to_string(index), nullptr, Plan(data.at, 0.18f), data.heading, Pose::World);
    Transform* t = root->transform();
    Color red = Color::Hex(0xd32f2f), white = Color::Hex(0xf5f5f5);
    for (float x : {-4.0f, 4.0f})
        for (float z : {-2.5f, 2.5f}) Solid(Box("post", t, {x, 2.2f, z}, {0.35f, 4.4f, 0.35f}, white), kSolidLayer);
    Box("canopy", t, {0, 4.55f, 0}, {11, 0.5f, 7.5f}, white);
    Box("canopyBand", t, {0, 4.55f, 0}, {11.1f, 0.3f, 7.6f}, red);
    // Each pump's screen is centred 0.01 in front of the pump's face at z 0.3, so it is not buried
    // in the body; the hose hangs just outside its right side.
    for (float x : {-2.2f, 2.2f}) {
        Solid(Box("pump", t, {x, 0.8f, 0}, {0.9f, 1.6f, 0.6f}, red), kSolidLayer);
        Box("pumpScreen", t, {x, 1.25f, 0.31f}, {0.6f, 0.35f, 0.02f}, Color::Hex(0x263238));
        Box("hose", t, {x + 0.5f, 0.9f, 0.1f}, {0.08f, 0.9f, 0.08f}, Color::Hex(0x212121));
    }
    Solid(Box("kiosk", t, {0, 1.4f, -6}, {6, 2.8f, 3}, Color::Hex(0xeceff1)), kSolidLayer);
    Box("kioskRoof", t, {0, 2.9f, -6}, {6.4f, 0.25f, 3.4f}, red);
    // The kiosk's front is at z -4.5, so the pane at -4.49 stands just clear of it.
    Box("kioskWindow", t, {0, 1.5f, -4.49f}, {4.5f, 1.2f, 0.02f}, Color::Hex(0x4f83a6));
    auto* gas = root->AddComponent<Lumo_GasRefillingStation>();
    // The link goes by index into the stations already built. An index at or past the end leaves
    // serviceShopScript unset, as for a fuel station with no wash station to refer to.
    if (data.washStation < int(stations.size())) gas->serviceShopScript = stations[size_t(data.washStation)].root;
}

// ---- stops and zones ----

// The gauge fills clockwise from the top while the car stands in the stop; hidden outside.
lumo::Image* Gauge(Transform* hud) {
    lumo::Image* fill = PictureNode(hud, "parking", "round_green", kCenter, {0, 120}, {190, 190});
    fill->type = lumo::Image::Type::Filled;
    fill->fillMethod = lumo::Image::FillMethod::Radial360;
    fill->fillOrigin = 2;
    // A child of the gauge, so it comes and goes with it; the outline keeps it readable over the
    // scene behind.
    Caption(fill->transform(), "tyreCaption", "换胎", "Tyres", 44, kTitleWhite, kCenter, {0, 0}, {180, 60}, Edge::Outline);
    return fill;
}

// The pad and the parking lot lie at separate places in the city, both under a root that itself
// stays where it was created. Each stop makes its own gauge and panel at the same spot on the HUD,
// so two stops should not show theirs at once.
void BuildTyreStop(int index, const TyreStopData& data, Transform* hud) {
    GameObject* root = GameObject::Create("tyreStops" + std::to_string(index));
    GameObject* stop = Place("currentObject", root->transform(), Plan(data.at), 0, Pose::World);
    Transform* t = stop->transform();
    Color orange = Color::Hex(0xff8f00), dark = Color::Hex(0x212121);
    Box("pad", t, {0, 0.06f, 0}, {6, 0.02f, 6}, dark);
    for (int i = 0; i < 4; ++i)
        Box("stripe", t, {-2.25f + 1.5f * float(i), 0.075f, 0}, {0.7f, 0.02f, 6}, orange);
    for (int i = 0; i < 3; ++i)  // a stack of tyres by the pad
        Cylinder("tyre", t, {3.9f, 0.2f + 0.4f * float(i), 2.4f}, {1.1f, 0.2f, 1.1f}, Color::Hex(0x1b1b1b));
    Box("post", t, {3.9f, 1.8f, -2.6f}, {0.2f, 3.6f, 0.2f}, Color::Hex(0x9e9e9e));
    Box("board", t, {3.9f, 3.3f, -2.6f}, {0.15f, 1.1f, 1.6f}, orange);
    // The trigger has the same 6 x 6 outline as the pad, so the painted area is the area that
    // counts; change both together.
    Trigger(stop, {0, 1.5f, 0}, {6, 3, 6});
    auto* tyres = stop->AddComponent<Lumo_TiresChanger>();
    tyres->currentObject = stop;

    GameObject* lot = Place("nextObject", root->transform(), Plan(data.parkingLot), 0, Pose::World);
    Transform* l = lot->transform();
    Box("lot", l, {0, 0.06f, 0}, {6, 0.02f, 8}, Color::Hex(0x3949ab));
    for (float x : {-2.9f, 2.9f}) Box("line", l, {x, 0.075f, 0}, {0.2f, 0.02f, 8}, Color::White());
    Box("signPost", l, {3.6f, 1.6f, 0}, {0.2f, 3.2f, 0.2f}, Color::Hex(0x9e9e9e));
    Box("sign", l, {3.6f, 3.3f, 0}, {0.15f, 1.3f, 1.3f}, Color::Hex(0x1e88e5));
    lot->AddComponent<Lumo_FinalPosition>();
    // The lot is fully built and then switched off; as nextObject it is the goal that follows the
    // tyre change.
    lot->SetActive(false);
    tyres->nextObject = lot;

    tyres->parking = Gauge(hud);
    GameObject* panel = Node(hud, "objectivePanel", kTop, {0, -300}, {860, 110});
    PictureNode(panel->transform(), "objectiveBar", "pill", kCenter, {0, 0}, {860, 110});
    tyres->objectiveText = Label(panel->transform(), "objectiveText", "", 44, kTitleWhite, kCenter, {-40, 2}, {700, 90});
    lumo::Ref<GameObject> panelRef(panel);
    RoundButton(panel->transform(), "objectivePanelClose", "round_red", "icon_close", kRight, {-55, 0}, 84)
        ->onClick.AddListener([panelRef] {
            if (GameObject* p = panelRef.Get()) p->SetActive(false);
        });
    // Hidden until the tyres are changed, also where the stop never starts (a level with a
    // tyre stop of its own keeps this one out of its way).
    panel->SetActive(false);
    tyres->objectivePanel = panel;
}

// Shared by mud, dust and water: a box from the ground to a height of 3. The size's y runs along
// the zone's z, so {10, 20} is 10 wide and 20 long before the yaw is applied.
GameObject* Zone(const std::string& name, const ZoneData& data) {
    GameObject* zone = Place(name, nullptr, Plan(data.at), data.yaw, Pose::World);
    Trigger(zone, {0, 1.5f, 0}, {data.size.x, 3, data.size.y});
    return zone;
}

void BuildDirtZone(int index, const ZoneData& data, const CarParts& cars, GameObject* driveCamera,
                   Lumo_SetPopDirtText* popText) {
    GameObject* zone = Zone("dirtZones" + std::to_string(index), data);
    Transform* t = zone->transform();
    Box("mud", t, {0, 0.06f, 0}, {data.size.x, 0.03f, data.size.y}, Color::Hex(0x6d4c2f));
    for (int i = 0; i < 7; ++i) {
        // Puddle centres keep to the middle 80 percent of the mud: with a width of 10 they lie
        // between x -4 and 4. The zone index is the seed, so each zone has its own fixed pattern.
        float x = (Hash(i, 5, index) - 0.5f) * data.size.x * 0.8f, z = (Hash(i, 6, index) - 0.5f) * data.size.y * 0.8f;
        float r = 0.8f + 1.4f * Hash(i, 7, index);
        Cylinder("puddle", t, {x, 0.085f, z}, {r, 0.01f, r * 0.8f}, Color::Hex(0x4e3520));
    }
    auto* dirt = zone->AddComponent<Lumo_DsutyTextures>();
    // Bodies and dirty materials are parallel lists, so the same position gives a car and its
    // muddy paint.
    dirt->vehiclesRenderers = cars.bodies;
    dirt->dirtyMaterials = cars.dirty;
    dirt->DriveCamera = driveCamera;
    zone->AddComponent<Lumo_CubesDustyPlaces>();
    // All dirt zones raise the one floating text on the HUD through this shared component.
    zone->AddComponent<PopTextOnEntry>()->text = popText;
}

void BuildDustZone(int index, const ZoneData& data, const CarParts& cars) {
    GameObject* zone = Zone("dustZones" + std::to_string(index), data);
    Transform* t = zone->transform();
    Box("sand", t, {0, 0.06f, 0}, {data.size.x, 0.03f, data.size.y}, Color::Hex(0xd7b98a));
    for (int i = 0; i < 9; ++i) {
        // Hash channels 8 to 10 are used here and 5 to 7 in the dirt zones, so a mud and a dust
        // zone with the same index do not share a layout.
        float x = (Hash(i, 8, index) - 0.5f) * data.size.x * 0.85f, z = (Hash(i, 9, index) - 0.5f) * data.size.y * 0.85f;
        float r = 0.25f + 0.35f * Hash(i, 10, index);
        Box("pebble", t, {x, 0.1f, z}, {r, r * 0.4f, r * 1.2f}, Color::Hex(0xb0946a));
    }
    auto* dust = zone->AddComponent<Lumo_PlayDustParticles>();
    // One list per wheel, each holding one effect per car. All dust zones refer to the same
    // particle systems, so a car never carries a second set.
    dust->dust1 = cars.dust[0];
    dust->dust2 = cars.dust[1];
    dust->dust3 = cars.dust[2];
    dust->dust4 = cars.dust[3];
    zone->AddComponent<Lumo_CubesDustyPlaces>();
}

// The city draws the harbour; its water fails a level the car drives into.
void BuildWater(int index, const ZoneData& data) {
    // Just a trigger with nothing to see, so its outline has to follow the drawn water through the
    // level data.
    GameObject* zone = Zone("water" + std::to_string(index), data);
    zone->AddComponent<Lumo_WaterDetector>();
}

}  // namespace

// Call it once per level, after gp has its levels and vehicles: they are read here and not looked
// up again, and a second call would append further stations to gp.
void BuildServicePlaces(Lumo_Gameplay* gp, GameObject* driveCamera, const LevelsData& levels) {
    const ServicesData* services = &levels.services;
    // Has to come first, because stations, dirt zones and dust zones all take their car lists from
    // it.
    CarParts cars = BuildCarParts(gp, levels);

    // The bill dialogs sit over the HUD; the tyre gauge, its objective and the floating
    // text sit under it.
    GameObject* canvas = lumo::CreateCanvas("ServiceCanvas", 5);
    // A match of 1 scales the canvas by screen height alone, so the dialogs keep their share of
    // the height on wider screens.
    canvas->GetComponent<lumo::CanvasScaler>()->matchWidthOrHeight = 1.0f;
    GameObject* hud = lumo::CreateCanvas("ServiceHud", -5);
    hud->GetComponent<lumo::CanvasScaler>()->matchWidthOrHeight = 1.0f;

    GameObject* floating = Node(hud->transform(), "floatingTextObject", kTop, {0, -310}, {900, 120});
    PictureNode(floating->transform(), "floatingBar", "pill", kCenter, {0, 0}, {900, 120});
    Caption(floating->transform(), "floatingText", "车脏了！去洗车站洗车", "Your car got dirty! Get it washed", 46,
            Color::Hex(0xffe082), kCenter, {0, 2}, {860, 110});
    floating->AddComponent<PopIn>();
    // Sits on the canvas and not on the text it controls, so hiding the text does not switch off
    // the component as well.
    auto* popText = hud->AddComponent<Lumo_SetPopDirtText>();
    popText->floatingTextObject = floating;

    std::vector<Station> stations;
    for (size_t i = 0; i < services->washStations.size(); ++i)
        stations.push_back(BuildWashStation(int(i), services->washStations[i], canvas->transform(), floating, gp,
                                            driveCamera, cars));
    // Every station puts the dummy car and the washed car at the places of the station
    // the car entered.
    for (Station& s : stations)
        for (Station& other : stations) {
            // This needs a pass of its own, since the first station is built before the later ones
            // exist. Entry j of both lists is station j for all stations, itself included: with
            // two stations each ends up with two entries per list.
            s.wash->dummyVehicleSpawnPositions.push_back(other.dummyStand);
            s.wash->driveVehicleSpawnPositions.push_back(other.exit);
        }
    // Runs after the stations are complete, because each fuel station looks up its wash station in
    // that vector.
    for (size_t i = 0; i < services->fuelStations.size(); ++i) BuildFuelStation(int(i), services->fuelStations[i], stations);
    for (size_t i = 0; i < services->tyreStops.size(); ++i) BuildTyreStop(int(i), services->tyreStops[i], hud->transform());
    for (size_t i = 0; i < services->dirtZones.size(); ++i)
        BuildDirtZone(int(i), services->dirtZones[i], cars, driveCamera, popText);
    for (size_t i = 0; i < services->dustZones.size(); ++i) BuildDustZone(int(i), services->dustZones[i], cars);
    for (size_t i = 0; i < services->water.size(); ++i) BuildWater(int(i), services->water[i]);
}

}  // namespace content::level
