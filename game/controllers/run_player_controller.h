#pragma once
// Walking a character instead of driving a car.
//
// RunPlayerController moves a capsule mover with the move stick (the object tagged
// "MoveBar"), relative to the camera rig's facing: full input walks at MoveSpeed in any
// direction (a diagonal is no faster). On the ground it follows the slope under it; off
// the ground it falls with Gravity; ButtonJump starts a jump, during which the vertical
// speed is JumpCurve at the jump's progress (0 to 1 over about JumpTime seconds) times
// JumpHeigh, gravity aside. Runs in the physics step.
//
// CameraHandle is the rig around the camera: it stands at its target, turns about the
// vertical with the aiming stick's x (the object tagged "ShootBar") and tilts its pivot
// with the stick's y, at most limitAngle either way. The camera sits under the pivot, so
// the runner's "camera" (the rig) is the camera's parent's parent.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "game/input/joystick.h"
#include "game/input/variable_joystick.h"

// A curve over 0..1 through keys, straight between them and flat beyond the ends.
class KeyCurve {
public:
    struct Key {
        float time, value;
    };
    KeyCurve() = default;
    KeyCurve(std::initializer_list<Key> keys) : keys_(keys) {}
    float Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return keys_; }

private:
    std::vector<Key> keys_;  // by time
};

class RunPlayerController : public lumo::Component {
public:
    static inline lumo::Ref<RunPlayerController> instance;  // the latest created

    lumo::Ref<lumo::CharacterController> _cha;
    lumo::Ref<lumo::Animator> anim;  // of the active skin; its "Jump" flag is set, never cleared
    std::vector<lumo::Ref<lumo::GameObject>> _players;  // the skins
    int currentPlayerId = 0;
    // When set, the store key whose value picks the skin worn (a shop's skin in use); a
    // value with no skin picks skin 0. Unset, skin 0 is worn.
    std::string skinKey;
    lumo::Vec3 MoveDirector;  // this step's input direction, camera-relative
    lumo::Vec3 MoveMent;      // this step's displacement
    lumo::Vec3 _moveMent;     // the displacement last given to the mover
    float MoveSpeed = 5;
    float Gravity = 9.8f;
    bool PlayerOnTheGrounded = false;
    lumo::Ref<lumo::Transform> _cam;  // the rig whose forward and right steer the input
    float CenterHeight = 0;           // half the mover's height
    lumo::Ref<JoystickWebGL> moveJoystick;
    float FullSpeed = 0;  // vertical speed, up positive
    static inline bool DontMove = false;  // shared by every runner: movement suspended
    lumo::RaycastHit _hit;
    bool CharInJump = false;
    KeyCurve JumpCurve;
    float JumpHeigh = 5;
    float JumpTime = 5;
    float Timer = 0;

    // A world direction a path follower walks the runner in while the stick is at rest.
    lumo::Vec3 followDirection;
    // Whether the move stick is pushed now.
    bool StickMoves() const;

    void ButtonJump();
    // Suspends movement, puts the character at target 0.1 s later, resumes 0.1 s after.
    void MoveTo(lumo::Vec3 target);
    // Wears the chosen skin (skinKey) and takes its animator.
    void InitPlayerSkin();
    // The jump's vertical speed for this step (and its progress).
    float Jump();
    void SlopeWork();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return true; }  // it needs its start

private:
    lumo::Routine MoveToRoutine(lumo::Vec3 target);
    float Step() const { return lumo::Time::FixedDeltaTime(); }
};

class CameraHandle : public lumo::Component {
public:
    lumo::Ref<lumo::Transform> Pivot;  // the tilt pivot, under the rig
    float rotationSpeed = 3;           // degrees per frame at full deflection
    float limitAngle = 35;             // tilt limit, degrees either way
    float horizontal = 0, vertical = 0;
    float pivotClamp = 0;  // the tilt now, degrees
    lumo::Ref<VariableJoystickShootWebGL> joystick;
    lumo::Ref<lumo::Transform> currentTarget;

    void Init();
    void Start() override { Init(); }
    void Update() override;
    void LateUpdate() override;
};

// The skin's "Jump" flag back to false once the runner stands again: the end of the jump
// pose, which the animator's own transitions cannot time.
class RunnerJumpPoseEnd : public lumo::Component {
public:
    lumo::Ref<RunPlayerController> runner;
    void Update() override;
};

// Desktop and gamepad play of the on-foot sticks: W/A/S/D or the pad's left stick push
// the move stick, the pad's right stick the aiming stick, Space or the pad's A jump, while
// no finger holds that stick. (The mouse is a finger on the desktop: dragging it on either
// half works that stick.)
class RunnerDesktopInput : public lumo::Component {
public:
    lumo::Ref<JoystickWebGL> moveStick;
    lumo::Ref<JoystickWebGL> aimStick;
    lumo::Ref<RunPlayerController> runner;
    void Update() override;

private:
    bool movedByKeys_ = false, aimedByPad_ = false;
};
