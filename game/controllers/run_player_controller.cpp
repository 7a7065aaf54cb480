/*
 * Turns stick input into character and camera motion. Each frame RunnerDesktopInput feeds keys and
 * pad into the sticks, and CameraHandle turns the rig from the aiming stick. Each physics step
 * FixedUpdate reads the move stick, takes its axes from the rig, lets SlopeWork settle ground
 * contact and vertical speed, and then moves the capsule once. The jump pose is shared through the
 * animator's "Jump" flag: the runner raises it and RunnerJumpPoseEnd lowers it.
 */
#include "game/controllers/run_player_controller.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/shell/bk_music.h"

// ---- KeyCurve ----

float KeyCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const Key& a = keys_[i - 1];
        const Key& b = keys_[i];
        // Getting here means t is past key a, so of two keys at one time the earlier gives the
        // value at that time and the later starts the stretch after it. Keys (0, 2) and (1, 0)
        // give 1.5 at t = 0.25.
        if (t <= b.time) return b.time > a.time ? lumo::Lerp(a.value, b.value, (t - a.time) / (b.time - a.time)) : b.value;
    }
    return keys_.back().value;
}

// ---- RunPlayerController ----

void RunPlayerController::Awake() { instance = this; }

void RunPlayerController::OnDestroy() {
    // A newer runner may have taken over instance; destroying an older one must not clear it.
    if (instance.Get() == this) instance = nullptr;
}

void RunPlayerController::Start() {
    if (lumo::GameObject* bar = lumo::GameObject::FindWithTag("MoveBar")) moveJoystick = bar->GetComponent<JoystickWebGL>();
    _cha = GetComponent<lumo::CharacterController>();
    if (lumo::Camera* camera = lumo::Camera::Main())
        if (lumo::Transform* pivot = camera->transform()->Parent()) _cam = pivot->Parent();
    CenterHeight = _cha ? _cha->Height() * 0.5f : 0;
    // The flag is static and outlives a runner: left set by an unfinished MoveTo, it would keep
    // FixedUpdate from doing anything.
    DontMove = false;
    InitPlayerSkin();
}

void RunPlayerController::InitPlayerSkin() {
    currentPlayerId = skinKey.empty() ? 0 : lumo::Prefs::GetInt(skinKey, 0);
    // With three skins, a stored 3 or -1 falls back to 0. Slot 0 may itself be missing or empty,
    // so the code below tests it again.
    if (currentPlayerId < 0 || size_t(currentPlayerId) >= _players.size() || !_players[size_t(currentPlayerId)])
        currentPlayerId = 0;
    anim = nullptr;
    if (size_t(currentPlayerId) < _players.size())
        if (lumo::GameObject* skin = _players[size_t(currentPlayerId)].Get())
            anim = skin->GetComponentInChildren<lumo::Animator>(true);
    for (auto& skin : _players)
        if (skin) skin->SetActive(false);
    if (currentPlayerId < int(_players.size()) && _players[size_t(currentPlayerId)])
        _players[size_t(currentPlayerId)]->SetActive(true);
}

bool RunPlayerController::StickMoves() const {
    JoystickWebGL* stick = moveJoystick.Get();
    return stick && (stick->Horizontal() != 0 || stick->Vertical() != 0);
}

void RunPlayerController::FixedUpdate() {
    if (DontMove) return;
    const float dt = Step();
    JoystickWebGL* stick = moveJoystick.Get();
    float h = stick ? stick->Horizontal() : 0;
    float v = stick ? stick->Vertical() : 0;
    lumo::Transform* cam = _cam.Get();
    lumo::Vec3 forward = cam ? cam->Forward() : lumo::Vec3{0, 0, 1};
    lumo::Vec3 right = cam ? cam->Right() : lumo::Vec3{1, 0, 0};
    MoveDirector = forward * v + right * h;
    if (h == 0 && v == 0) MoveDirector = followDirection;
    // A stick at (1, 1) has length 1.41 and becomes 0.71 on each axis, while a half push stays at
    // half speed. The limit also holds for followDirection.
    if (MoveDirector.Length() > 1) MoveDirector = MoveDirector.Normalized();

    MoveMent = lumo::Vec3{MoveDirector.x * MoveSpeed, MoveMent.y, MoveDirector.z * MoveSpeed} * dt;
    // SlopeWork has to run between these two lines: it bends the walk along the slope and sets
    // this step's FullSpeed. Adding FullSpeed afterwards keeps the vertical speed out of the slope
    // projection.
    SlopeWork();
    MoveMent.y += FullSpeed * dt;

    lumo::Vec3 flat{MoveDirector.x, 0, MoveDirector.z};
    if (MoveDirector.x != 0 || MoveDirector.y != 0 || MoveDirector.z != 0) {
        // A purely vertical direction has no heading, so the present forward stands in. Each step
        // closes dt * 10 of the remaining turn, a fifth of it for a step of 0.02 s.
        lumo::Quat look = lumo::Quat::LookRotation(flat.SqrLength() > 0 ? flat : transform()->Forward());
        transform()->SetRotation(lumo::Quat::Slerp(transform()->Rotation(), look, dt * 10));
    }
    _moveMent = MoveMent;
    if (lumo::CharacterController* mover = _cha.Get()) mover->Move(MoveMent);
    MoveDirector = {};
    MoveMent = {};
}

void RunPlayerController::SlopeWork() {
    const float dt = Step();
    lumo::CharacterController* mover = _cha.Get();
    float skin = mover ? mover->SkinWidth() : 0;
    lumo::Vec3 up = transform()->Up();
    lumo::Vec3 origin = transform()->Position() + up * CenterHeight;
    // The ray starts half the capsule's height above the position and reaches two skin widths
    // below it. With height 2 and skin 0.08 it is 1.16 long, so ground up to 0.16 under the
    // position counts.
    PlayerOnTheGrounded = lumo::Physics::Raycast(origin, -up, &_hit, CenterHeight + 2 * skin,
                                                 lumo::LayerMask::kDefaultRaycastLayers,
                                                 lumo::QueryTriggerInteraction::Ignore);
    if (PlayerOnTheGrounded) {
        if (!CharInJump) FullSpeed = 0;
        lumo::Vec3 n = _hit.normal;
        // Removes the part of the walk that points along the normal. On normal (0.6, 0.8, 0), a
        // step (0.1, 0, 0) becomes (0.064, -0.048, 0), which runs down the slope.
        if (n != lumo::Vec3{0, 1, 0}) MoveMent = MoveMent - n * lumo::Vec3::Dot(MoveMent, n);
    } else {
        if (lumo::Animator* a = anim.Get()) a->SetBool("Jump", true);
        if (CharInJump) {
            FullSpeed = Jump();
            // Returning here skips gravity and the call at the end, which could advance Timer a
            // second time in one step.
            return;
        }
        FullSpeed -= Gravity * dt;
    }
    if (CharInJump) FullSpeed = Jump();
}

float RunPlayerController::Jump() {
    if (lumo::Animator* a = anim.Get()) a->SetBool("Jump", true);
    // Timer is tested before it advances, so the last step evaluates the curve beyond 1 and gets
    // its last key's value. That value stays in FullSpeed until ground contact zeroes it or
    // gravity lowers it.
    if (Timer > 1) CharInJump = false;  // this step is the jump's last
    Timer += Step() / JumpTime;
    return JumpCurve.Evaluate(Timer) * JumpHeigh;
}

void RunPlayerController::ButtonJump() {
    lumo::Log::Info("跳跃");
    if (!PlayerOnTheGrounded) {
        lumo::Log::Info("在空中，不能跳跃");
        return;
    }
    // Ground contact alone is not enough: in a jump's first steps the ray can still reach the
    // ground, and a second press would restart Timer.
    if (CharInJump) {
        lumo::Log::Info("在跳跃中，不能多段跳");
        return;
    }
    Timer = 0;
    CharInJump = true;
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound("Sounds/jump");
}

void RunPlayerController::MoveTo(lumo::Vec3 target) { StartRoutine(MoveToRoutine(target)); }

lumo::Routine RunPlayerController::MoveToRoutine(lumo::Vec3 target) {
    // FixedUpdate returns early while this is set, so the mover is not driven around the change of
    // position.
    DontMove = true;
    co_await lumo::WaitForSeconds{0.1f};
    transform()->SetPosition(target);
    co_await lumo::WaitForSeconds{0.1f};
    DontMove = false;
}

// ---- CameraHandle ----

void CameraHandle::Init() {
    if (lumo::GameObject* bar = lumo::GameObject::FindWithTag("ShootBar"))
        joystick = bar->GetComponent<VariableJoystickShootWebGL>();
}

void CameraHandle::Update() {
    VariableJoystickShootWebGL* stick = joystick.Get();
    horizontal = stick ? stick->Horizontal() : 0;
    vertical = stick ? stick->Vertical() : 0;
}

void CameraHandle::LateUpdate() {
    if (lumo::Transform* target = currentTarget.Get()) transform()->SetPosition(target->Position());
    transform()->Rotate({0, horizontal * rotationSpeed, 0});
    // The clamped angle is what is stored, so pushing on at the limit builds up nothing and
    // reversing acts at once. At -34 with vertical 1 and speed 3, the sum -37 is held at -35.
    pivotClamp = std::clamp(pivotClamp - vertical * rotationSpeed, -limitAngle, limitAngle);
    if (lumo::Transform* pivot = Pivot.Get()) pivot->SetLocalRotation(lumo::Quat::Euler(pivotClamp, 0, 0));
}

// ---- RunnerJumpPoseEnd ----

void RunnerJumpPoseEnd::Update() {
    RunPlayerController* r = runner.Get();
    if (!r) return;
    lumo::Animator* a = r->anim.Get();
    // Waiting for CharInJump to end keeps the pose through takeoff, when the ground ray may still
    // hit.
    if (a && r->PlayerOnTheGrounded && !r->CharInJump && a->GetBool("Jump")) a->SetBool("Jump", false);
}

// ---- RunnerDesktopInput ----

namespace {
float Axis(lumo::KeyCode plus, lumo::KeyCode minus) {
    return (lumo::Input::GetKey(plus) ? 1.0f : 0.0f) - (lumo::Input::GetKey(minus) ? 1.0f : 0.0f);
}

lumo::Vec2 Clamped(lumo::Vec2 v) { return v.Length() > 1 ? v.Normalized() : v; }
}  // namespace

void RunnerDesktopInput::Update() {
    using lumo::GamepadAxis;
    using lumo::Input;
    using lumo::KeyCode;
    if (JoystickWebGL* stick = moveStick.Get(); stick && stick->activeTouches.Empty()) {
        lumo::Vec2 keys{Axis(KeyCode::D, KeyCode::A), Axis(KeyCode::W, KeyCode::S)};
        lumo::Vec2 pad{Input::GetGamepadAxis(GamepadAxis::LeftX), Input::GetGamepadAxis(GamepadAxis::LeftY)};
        // W and D together give (1, 1), cut to about (0.71, 0.71); a key and the pad pushed
        // opposite ways cancel out.
        lumo::Vec2 in = Clamped(keys + pad);
        if (in.x != 0 || in.y != 0) {
            stick->input = in;
            movedByKeys_ = true;
        } else if (movedByKeys_) {
            // Zero is written once, after this component's own push ends, so an idle keyboard does
            // not keep overwriting input set elsewhere.
            stick->input = {};
            movedByKeys_ = false;
        }
    }
    if (JoystickWebGL* stick = aimStick.Get(); stick && stick->activeTouches.Empty()) {
        lumo::Vec2 pad{Input::GetGamepadAxis(GamepadAxis::RightX), Input::GetGamepadAxis(GamepadAxis::RightY)};
        if (pad.x != 0 || pad.y != 0) {
            stick->input = Clamped(pad);
            aimedByPad_ = true;
        } else if (aimedByPad_) {
            stick->input = {};
            aimedByPad_ = false;
        }
    }
    if (RunPlayerController* r = runner.Get())
        if (Input::GetKeyDown(KeyCode::Space) || Input::GetGamepadButtonDown(lumo::GamepadButton::A)) r->ButtonJump();
}
