/*
 * Builds a first-person shooting range entirely from code once its scene is loaded. Range and gun
 * data are read first. Then the light, grounds, player and targets are created, and a single
 * TargetRange component receives pointers to them, to the gun models and to the HUD widgets.
 * Buttons send their clicks back to that component, so it is the meeting point between the world
 * and the interface. Order matters in places: the enemy layer is named before the player and
 * targets exist, and the player is built before the guns, which hang from its camera.
 */
#include "content/scenes/range_scene.h"

#include "content/range/range_data.h"
#include "content/ui/shell_style.h"
#include "content/ui/stick_style.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/controllers/debug_rays.h"
#include "game/controllers/fist_player_controller.h"
#include "game/controllers/player_autoshoot.h"
#include "game/controllers/player_control.h"
#include "game/controllers/target_range.h"
#include "game/controllers/target_rotate.h"
#include "game/input/variable_joystick.h"
#include "game/shell/bk_music.h"
#include "game/shell/game_freeze.h"
#include "game/shell/ui_manager.h"

namespace content::range {

using namespace content::shell;
using lumo::Color;
using lumo::GameObject;
using lumo::Vec2;
using lumo::Vec3;

namespace {

// Size is the full extent along each axis, and pos is the middle, not a corner, so a box of height
// h rests on the ground at y = h / 2. Only solid boxes get a collider; the others are there to be
// seen and take no part in physics.
GameObject* Box(const std::string& name, lumo::Transform* parent, Vec3 pos, Vec3 size, Color color, bool solid) {
    GameObject* go = lumo::CreatePrimitive(lumo::PrimitiveType::Cube, name, parent, lumo::Material::Create(color));
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(size);
    if (solid) go->AddComponent<lumo::BoxCollider>();
    return go;
}

// Never adds a collider, so callers that need one, such as the ground and the target bodies,
// attach it to the returned object. The shader name matters only for shapes that should ignore the
// light, such as the targets' flash.
GameObject* Shape(lumo::PrimitiveType type, const std::string& name, lumo::Transform* parent, Vec3 pos, Vec3 scale,
                  Color color, const std::string& shader = "Standard") {
    GameObject* go = lumo::CreatePrimitive(type, name, parent, lumo::Material::Create(color, shader));
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    return go;
}

void BuildLight() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({48, -30, 0});
    auto* l = sun->AddComponent<lumo::Light>();
    l->color = Color::Hex(0xfff4e0);
    l->intensity = 0.85f;
    // Ambient light is a global render setting rather than part of the Sun object, so it is set on
    // each build of the scene instead of relying on what the previous scene left.
    lumo::RenderSettings::SetAmbientLight(Color(0.47f, 0.50f, 0.56f));
}

// The grounds: grass, the sand lanes with their distance boards, the earth bank behind,
// the fences along the sides, trees and the booth the player stands in.
void BuildGrounds(const RangeData& data) {
    lumo::Transform* t = GameObject::Create("Range")->transform();
    GameObject* ground = Shape(lumo::PrimitiveType::Plane, "Ground", t, {0, 0, 20}, {24, 1, 24}, Color::Hex(0x7cb342));
    auto* floor = ground->AddComponent<lumo::BoxCollider>();
    // The collider is one unit thick with its middle at -0.5, which puts its top exactly at y = 0,
    // level with the plane. Its 10 by 10 base is multiplied by the object's scale of 24, giving a
    // floor 240 units wide.
    floor->SetCenter({0, -0.5f, 0});
    floor->SetSize({10, 1, 10});
    // The thin layers are stacked so that no two faces share a height and flicker: the sand spans
    // y 0 to 0.02, and the white lines, centred at 0.03, span 0.02 to 0.04.
    Box("Lanes", t, {0, 0.01f, 24}, {30, 0.02f, 48}, Color::Hex(0xe0c48c), false);
    for (int i = 1; i <= 4; ++i) {
        float z = 10.0f * float(i);
        Box("Line" + std::to_string(i), t, {0, 0.03f, z}, {30, 0.02f, 0.2f}, Color::Hex(0xfafafa), false);
        // Side takes the values -1 and 1, mirroring the same pieces across x = 0. The loops
        // further down use the same trick.
        for (int side = -1; side <= 1; side += 2) {
            Box("Board", t, {side * 16.5f, 1.2f, z}, {0.2f, 2.4f, 0.2f}, Color::Hex(0x6d4c41), false);
            Box("BoardFace", t, {side * 16.5f, 2.4f, z}, {0.3f, 1.0f, 1.6f}, i % 2 ? Color::Hex(0xfdd835) : Color::Hex(0xfafafa), false);
        }
    }
    Box("Bank", t, {0, 3, 56}, {80, 6, 8}, Color::Hex(0x8d6e63), true);
    Box("BankTop", t, {0, 6.1f, 56}, {80, 0.3f, 8}, Color::Hex(0x689f38), false);
    for (int side = -1; side <= 1; side += 2) {
        // The fence covers z from -8 to 56 while the bank's front face is at z = 52, so the two
        // solid pieces overlap and leave no gap at the far corners.
        Box("Fence", t, {side * 22.0f, 1, 24}, {0.4f, 2, 64}, Color::Hex(0xbcaaa4), true);
        for (int k = 0; k < 7; ++k) {
            // Seven trees a side, from z = -6 to z = 54, stand at x = 27, outside the fences at
            // 22.
            float z = -6.0f + 10.0f * float(k);
            Shape(lumo::PrimitiveType::Cylinder, "Trunk", t, {side * 27.0f, 1.3f, z}, {0.5f, 1.3f, 0.5f}, Color::Hex(0x795548));
            Shape(lumo::PrimitiveType::Sphere, "Crown", t, {side * 27.0f, 4.0f, z}, {4.2f, 4.2f, 4.2f},
                  k % 2 ? Color::Hex(0x388e3c) : Color::Hex(0x43a047));
        }
    }
    // The booth: a roof on posts over the firing line, a counter at its front.
    Vec3 at{data.playerAt.x, 0, data.playerAt.y};
    // The data's playerAt is a flat position whose y is the world's z. All booth parts are offset
    // from it, so moving the start in the data moves the booth too. None of them is solid.
    Box("BoothFloor", t, at + Vec3{0, 0.05f, -1}, {8, 0.1f, 6}, Color::Hex(0x90a4ae), false);
    for (int side = -1; side <= 1; side += 2) {
        Box("Post", t, at + Vec3{side * 3.8f, 1.6f, 1.6f}, {0.25f, 3.2f, 0.25f}, Color::Hex(0x455a64), false);
        Box("Post", t, at + Vec3{side * 3.8f, 1.6f, -3.8f}, {0.25f, 3.2f, 0.25f}, Color::Hex(0x455a64), false);
    }
    Box("Roof", t, at + Vec3{0, 3.3f, -1}, {8.4f, 0.2f, 6.4f}, Color::Hex(0xe53935), false);
    Box("Counter", t, at + Vec3{0, 0.35f, 1.5f}, {6, 0.7f, 0.4f}, Color::Hex(0x6d4c41), false);
}

// The targets: balls on the enemies' layer circling their centres, each over a post.
std::vector<lumo::Ref<RangeTarget>> BuildTargets(const RangeData& data) {
    std::vector<lumo::Ref<RangeTarget>> out;
    lumo::Transform* root = GameObject::Create("Targets")->transform();
    for (size_t i = 0; i < data.targets.size(); ++i) {
        const TargetData& d = data.targets[i];
        const std::string n = std::to_string(i);
        GameObject* centre = GameObject::Create("TargetCenter" + n, root);
        centre->transform()->SetPosition(d.center);
        // A post from the ground to under the circle's middle.
        float top = d.center.y - 0.3f;
        // The post is a child of the centre, so its height must be given relative to it. With the
        // centre at y = 2, top is 1.7, the local y is 0.85 - 2 = -1.15, and the post spans the
        // world's 0 to 1.7. A centre at or below 0.3 would give a post of no or negative height.
        Box("post", centre->transform(), {0, top * 0.5f - d.center.y, 0}, {0.15f, top, 0.15f}, Color::Hex(0x8d6e63), false);
        Shape(lumo::PrimitiveType::Sphere, "hub", centre->transform(), {0, -0.3f, 0}, {0.35f, 0.35f, 0.35f},
              Color::Hex(0x455a64));

        GameObject* target = GameObject::Create("Target" + n, root);
        // Started off its circle; the orbiter puts it at its distance on the first frame.
        float a = 1.1f * float(i);
        // Each index turns the start angle by a further 1.1 radians so the targets do not begin in
        // step. Index 0 starts straight towards negative z; index 1 with a distance of 5 starts at
        // 0.6 * 5 = 3 units out, offset by about (2.67, 0, -1.36).
        target->transform()->SetPosition(d.center + Vec3{std::sin(a), 0, -std::cos(a)} * (d.distance * 0.6f));
        auto* orbit = target->AddComponent<TargetRotate>();
        // The orbit centre is a sibling of the target, not its parent, so the post and hub stay
        // still while the target circles.
        orbit->target = centre->transform();
        orbit->orbitSpeed = d.speed;
        orbit->orbitDistance = d.distance;
        orbit->clockwise = d.clockwise;
        auto* score = target->AddComponent<RangeTarget>();
        score->points = d.points;

        GameObject* body = Shape(lumo::PrimitiveType::Sphere, "body", target->transform(), {}, {d.size, d.size, d.size}, d.color);
        // The layer and collider belong to the body, while RangeTarget sits on its parent. Code
        // that starts from a hit collider has to go up one level to reach the score.
        body->SetLayer(kEnemyLayer);
        body->AddComponent<lumo::SphereCollider>();
        // Band and eye are children of the body, so their scales are fractions of the ball's size:
        // for a size of 2 the band is 2.04 wide. Hiding the body hides them as well.
        Shape(lumo::PrimitiveType::Cylinder, "band", body->transform(), {}, {1.02f, 0.09f, 1.02f}, Color::Hex(0xfafafa));
        Shape(lumo::PrimitiveType::Sphere, "eye", body->transform(), {0, 0.43f, 0}, {0.3f, 0.16f, 0.3f}, Color::Hex(0xfafafa));
        // The flash hangs from the target rather than the body, so it can be shown while the body
        // is hidden. At 1.1 times the ball's size it encloses it.
        GameObject* flash = Shape(lumo::PrimitiveType::Sphere, "flash", target->transform(), {},
                                  Vec3{1.1f, 1.1f, 1.1f} * d.size, Color{1, 1, 0.85f, 1}, "Unlit/Color");
        flash->SetActive(false);
        score->body = body;
        score->flash = flash;
        out.emplace_back(score);
    }
    return out;
}

// The player: a capsule walked by the keys, turned by the look stick, with the eyes (the
// main camera) at its top and the aim probe on it.
GameObject* BuildPlayer(const RangeData& data) {
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    // 1.1 is half the controller's height of 2.0 plus 0.1, so a capsule centred on the object
    // starts just clear of the ground instead of inside it.
    player->transform()->SetPosition({data.playerAt.x, 1.1f, data.playerAt.y});
    auto* mover = player->AddComponent<lumo::CharacterController>();
    mover->SetHeight(2.0f);
    mover->SetRadius(0.4f);
    player->AddComponent<PlayerControl>()->speed = data.playerSpeed;
    player->AddComponent<FistPlayerController>()->rotateSpeed = data.rotateSpeed;
    player->AddComponent<PlayerAutoshoot>();

    // BuildRange looks this child up by the name "RangeCamera" to attach the guns, so the two
    // strings must stay equal. The eyes end up at 1.1 + 0.6 = 1.7 above the ground.
    GameObject* eyes = GameObject::Create("RangeCamera", player->transform());
    eyes->SetTag("MainCamera");
    eyes->transform()->SetLocalPosition({0, 0.6f, 0});
    auto* camera = eyes->AddComponent<lumo::Camera>();
    camera->fieldOfView = 60;
    // The longest gun's stock ends 0.41 behind the gun's middle, or about 0.25 after its 0.6
    // scale. Held 0.55 ahead of the eyes, it stays about 0.3 away, so this near plane does not cut
    // into it.
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 300;
    camera->backgroundColor = Color::Hex(0x8fc8f0);
    eyes->AddComponent<lumo::AudioListener>();
    return player;
}

// The gun in hand, muzzle forward, built from boxes like the shop's pictures of it.
GameObject* HandGun(const GunData& g, lumo::Transform* eyes, Vec3 at, const std::string& name) {
    GameObject* gun = GameObject::Create(name, eyes);
    gun->transform()->SetLocalPosition(at);
    gun->transform()->SetLocalEulerAngles({0, -6, 0});
    gun->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
    lumo::Transform* t = gun->transform();
    Color body = g.body, trim = g.trim, steel = Color::Hex(0x9ea7ad);
    // The body length drives the placing of the other parts, so a new model needs little more than
    // a length here and its extras below. Shotgun, rifle and sniper share 0.5.
    float length = g.model == GunModel::Pistol ? 0.22f : g.model == GunModel::Smg ? 0.34f : 0.5f;
    Box("body", t, {0, 0, 0}, {0.06f, 0.07f, length}, body, false);
    // A normal barrel begins exactly at the body's front: for a length of 0.5 it spans 0.25 to
    // 0.37. The sniper's extra 0.2 grows both ways from the same middle, giving 0.15 to 0.47, so
    // half of the addition is hidden in the body.
    Box("barrel", t, {0, 0.01f, length * 0.5f + 0.06f}, {0.025f, 0.025f, 0.12f + (g.model == GunModel::Sniper ? 0.2f : 0)}, steel, false);
    Box("grip", t, {0, -0.07f, -length * 0.3f}, {0.045f, 0.12f, 0.05f}, Color{body.r * 0.7f, body.g * 0.7f, body.b * 0.7f, 1}, false)
        ->transform()->SetLocalEulerAngles({-12, 0, 0});
    if (g.model != GunModel::Pistol) Box("stock", t, {0, -0.01f, -length * 0.5f - 0.08f}, {0.05f, 0.08f, 0.16f}, trim, false);
    else Box("sight", t, {0, 0.045f, length * 0.4f}, {0.015f, 0.02f, 0.02f}, trim, false);
    if (g.model == GunModel::Smg || g.model == GunModel::Rifle) Box("magazine", t, {0, -0.09f, length * 0.1f}, {0.035f, 0.12f, 0.05f}, trim, false);
    if (g.model == GunModel::Rifle || g.model == GunModel::Sniper) Box("scope", t, {0, 0.06f, 0}, {0.04f, 0.04f, 0.16f}, trim, false);
    if (g.model == GunModel::Shotgun) Box("pump", t, {0, -0.035f, length * 0.3f}, {0.055f, 0.045f, 0.14f}, trim, false);
    return gun;
}

// The listener keeps a Ref instead of a raw pointer and checks it on each click, so a click after
// the range is gone skips the operation and still plays the sound. Operations are plain function
// pointers, so the lambdas passed in must not capture anything.
lumo::Button* Wire(lumo::Button* button, TargetRange* range, void (*op)(TargetRange&)) {
    lumo::Ref<TargetRange> ref(range);
    button->onClick.AddListener([ref, op] {
        if (TargetRange* r = ref.Get()) op(*r);
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
    return button;
}

// A pill with a caption on its left and a value on its right.
lumo::Text* Counter(lumo::Transform* c, const std::string& name, const std::string& zh, const std::string& en,
                    lumo::Vec2 anchor, lumo::Vec2 pos) {
    lumo::Image* pill = PictureNode(c, name + "Pill", "pill", anchor, pos, {300, 92});
    Caption(pill->transform(), "caption", zh, en, 34, kTitleWhite, kLeft, {80, 2}, {130, 70});
    return Label(pill->transform(), name, "0", 48, kTitleWhite, kRight, {-70, 2}, {130, 76});
}

void Crosshair(lumo::Transform* c, TargetRange* range) {
    lumo::GameObject* cross = Node(c, "crosshair", kCenter, {0, 0}, {80, 80});
    // Each offset also decides the bar's direction: x = 0 means above or below the centre and
    // gives an upright bar, otherwise a flat one. An upright bar 22 long at 24 spans 13 to 35,
    // leaving a gap around the dot.
    const Vec2 bars[] = {{0, 24}, {0, -24}, {24, 0}, {-24, 0}};
    for (Vec2 b : bars) {
        lumo::GameObject* bar = Node(cross->transform(), "bar", kCenter, b, b.x == 0 ? Vec2{6, 22} : Vec2{22, 6});
        auto* image = bar->AddComponent<lumo::Image>();
        image->color = Color{1, 1, 1, 0.9f};
        // The crosshair is only a picture; as a raycast target it could take touches meant for the
        // controls.
        image->raycastTarget = false;
    }
    lumo::GameObject* dot = Node(cross->transform(), "dot", kCenter, {0, 0}, {6, 6});
    dot->AddComponent<lumo::Image>()->raycastTarget = false;
    lumo::GameObject* marker = Node(c, "hitMarker", kCenter, {0, 0}, {90, 90});
    // The hit marker reuses the same four bars, pushed out to 24 * 1.3 = 31.2, and turning their
    // parent by 45 degrees makes the plus into an X.
    marker->transform()->SetLocalEulerAngles({0, 0, 45});
    for (Vec2 b : bars) {
        lumo::GameObject* bar = Node(marker->transform(), "bar", kCenter, b * 1.3f, b.x == 0 ? Vec2{7, 24} : Vec2{24, 7});
        auto* image = bar->AddComponent<lumo::Image>();
        image->color = Color::Hex(0xff5252);
        image->raycastTarget = false;
    }
    marker->SetActive(false);
    range->hitMarker = marker;
}

// The range's own canvas, under the panels.
void BuildHud(TargetRange* range) {
    GameObject* canvas = lumo::CreateCanvas("RangeCanvas", -10);
    canvas->GetComponent<lumo::CanvasScaler>()->matchWidthOrHeight = 1.0f;  // as the panel canvas
    lumo::Transform* c = canvas->transform();

    Wire(RoundButton(c, "homeBtn", "round_blue", "icon_home", kTopLeft, {100, -95}, 120), range,
         [](TargetRange& r) { r.Home(); });
    lumo::Image* timePill = PictureNode(c, "timePill", "pill", kTop, {0, -75}, {240, 92});
    PictureNode(timePill->transform(), "icon", "icon_clock", kLeft, {40, 2}, {56, 56});
    // The text is only a starting value; the round's real length comes from the data and is passed
    // as roundSeconds in BuildRange.
    range->timeText = Label(timePill->transform(), "timeText", "0:45", 48, kTitleWhite, kCenter, {22, 2}, {150, 76});
    range->scoreText = Counter(c, "scoreText", "得分", "Score", kTopRight, {-500, -75});
    range->hitsText = Label(c, "hitsText", "", 40, kTitleWhite, kTopRight, {-500, -155}, {300, 56});

    lumo::Button* shop = Wire(RoundButton(c, "gunShopBtn", "round_orange", "icon_gun", kTopRight, {-110, -110}, 140),
                              range, [](TargetRange& r) { r.OpenGunShop(); });
    Caption(shop->transform(), "caption", "枪械商店", "Gun shop", 34, kTitleWhite, kBottom, {0, -40}, {220, 50}, Edge::Outline);

    Crosshair(c, range);

    // The gun in hand: a tap takes the next gun the player owns.
    lumo::Button* gun = Wire(PictureButton(c, "gunBtn", "btn_blue", kBottom, {0, 80}, {520, 116}), range,
                             [](TargetRange& r) { r.NextGun(); });
    PictureNode(gun->transform(), "icon", "icon_gun", kLeft, {62, 5}, {76, 76});
    range->gunText = Label(gun->transform(), "gunText", "", 42, kTitleWhite, kCenter, {40, 5}, {380, 70});
    lumo::Image* ammoPill = PictureNode(c, "ammoPill", "pill", kBottom, {0, 190}, {260, 76});
    range->ammoText = Label(ammoPill->transform(), "ammoText", "", 38, kTitleWhite, kCenter, {0, 2}, {240, 64});

    // The look stick under the left thumb, the fire button under the right.
    GameObject* lookArea = Node(c, "LookBar", kBottomLeft, {330, 300}, {560, 520});
    auto* area = lookArea->AddComponent<lumo::Image>();
    area->color = Color{0, 0, 0, 0};  // takes the finger, shows nothing
    auto* stick = lookArea->AddComponent<VariableJoystickShoot>();
    stick->joystickType = JoystickType::Fixed;
    StickGraphics(stick, kCenter, {0, -20}, 300);

    lumo::Image* fire = PictureNode(c, "fireBtn", "round_red", kBottomRight, {-230, 250}, {250, 250}, true);
    PictureNode(fire->transform(), "icon", "icon_target", kCenter, {0, 8}, {140, 140});
    Caption(fire->transform(), "caption", "射击", "Fire", 40, kTitleWhite, kBottom, {0, -30}, {220, 56}, Edge::Outline);
    // Firing goes through its own component, not through Wire, so no click listener or button
    // sound is attached here and the range pointer has to be set by hand.
    fire->gameObject()->AddComponent<FireButton>()->range = range;

    // The round's end.
    GameObject* result = Fill(c, "resultPanel");
    Backdrop(result->transform());
    lumo::Transform* card = Card(result->transform(), "panel_small", {900, 560}, "本轮结束", "Round over");
    range->resultText = Label(card, "resultText", "", 50, kCaptionDark, kCenter, {0, 60}, {780, 150});
    range->bestText = Label(card, "bestText", "", 42, kCaptionDark, kCenter, {0, -50}, {780, 60});
    lumo::Button* again = Wire(CaptionButton(card, "againBtn", "btn_green", "icon_restart", "再来一轮", "Play again",
                                             kBottom, {-190, 105}, {400, 126}, 44),
                               range, [](TargetRange& r) { r.Restart(); });
    lumo::Button* home = Wire(CaptionButton(card, "resultHomeBtn", "btn_blue", "icon_home", "返回", "Home", kBottom,
                                            {220, 105}, {320, 126}, 44),
                              range, [](TargetRange& r) { r.Home(); });
    // The focus scope needs both buttons, which is why Wire hands its button back: focus begins on
    // playing again, and cancelling is directed to the home button.
    auto* scope = result->AddComponent<lumo::FocusScope>();
    scope->defaultFocus = again;
    scope->cancelTarget = home;
    // Hidden only after it is fully built; the range keeps the pointer so the panel can be shown
    // later.
    result->SetActive(false);
    range->resultPanel = result;
}

void BuildRange() {
    GameFreeze::ReleaseAll();
    UIManager::Instance().EnterScene(UIManager::SceneKind::Level);
    std::string error;
    auto data = LoadRange(error);
    // The guns are read only if the range data loaded, so the error text still describes the first
    // failure.
    auto guns = data ? LoadGuns(error) : std::nullopt;
    // Refusal comes before any object of the range is created, so nothing is left half built. The
    // return is needed because asking for the menu scene does not end this function.
    if (!data || !guns) {
        lumo::Log::Error("target range refused: " + error);
        lumo::SceneManager::LoadScene("MenuScene");
        return;
    }
    // Target bodies use the layer's number, while PlayerAutoshoot declares its name. This line
    // ties the two together; without it a lookup by that name would not lead to the bodies' layer.
    lumo::LayerMask::SetLayerName(kEnemyLayer, PlayerAutoshoot::kEnemyLayer);
    BuildLight();
    BuildGrounds(*data);
    GameObject* player = BuildPlayer(*data);

    // The fields are filled one by one after the component has been created, so its constructor
    // cannot rely on any of them.
    auto* range = GameObject::Create("TargetRange")->AddComponent<TargetRange>();
    range->roundSeconds = data->round;
    range->player = player->transform();
    range->autoshoot = player->GetComponent<PlayerAutoshoot>();
    // The same value places the models below, so the rest position known to the range agrees with
    // where the guns really are.
    range->handPosition = {0.17f, -0.16f, 0.55f};
    for (size_t i = 0; i < guns->size(); ++i) {
        const GunData& g = (*guns)[i];
        // Values are matched to the gun's fields by position, so their order must follow the
        // struct. The stored index equals the place in both guns and gunModels, and the two lists
        // must grow together.
        range->guns.push_back({int(i), g.name, g.nameCh, g.damage, g.accuracy, g.fireRate, g.portablity, g.bullets});
        // All models are created active at the same spot; nothing here picks the one to show.
        range->gunModels.emplace_back(HandGun(g, player->transform()->Find("RangeCamera"), range->handPosition,
                                              "handGun" + std::to_string(i)));
    }
    range->targets = BuildTargets(*data);
    range->gameObject()->AddComponent<DebugRayView>();
    BuildHud(range);
    lumo::Log::Info("target range loaded");
}

}  // namespace

// Only stores the builder; nothing is created until the scene is loaded. The callback is copied
// into the lambda because it must outlive this call, and it is tested first since calling an empty
// std::function throws. Services come before BuildRange, which uses UIManager at once.
void RegisterRangeScene(std::function<void()> ensureServices) {
    lumo::SceneManager::Register(kSceneName, -1, [ensureServices] {
        if (ensureServices) ensureServices();
        BuildRange();
    });
}

}  // namespace content::range
