#pragma once
// The player's car.
//
// Vehicle: a Rigidbody (on the same object) carried by four ray-cast wheels with springs,
// dampers and tyre grip; an engine with a torque curve driving an automatic gearbox;
// brakes on all wheels, a handbrake on the rear ones, and steering whose lock shrinks
// with speed. Tuned for a casual player with four buttons: it pulls away briskly, sits low
// (centre of mass near the floor, little body roll) and stops within a few car lengths
// under the handbrake.
//
// Driver input: while CanControl() is set, every frame the driver-input step copies
// throttle, brake, handbrake and steering, unchanged, from the input source the game hands
// over (its HUD, a key map, a bot); with no source set the car gets no input. While
// CanControl() is clear the source is not called at all: the car takes no driver input,
// coasts and holds itself on the brakes once it has stopped. The engine, gearbox and brakes act on the copied values in
// each physics step.
//
// Brake and reverse: with the car (nearly) standing, holding brake engages reverse and
// then drives backwards; throttle brings it back to the forward gears.
#include <functional>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace lumo {

namespace physics_detail {
struct VehicleState;
}

// One frame's driver input, as the input source hands it over.
struct VehicleInput {
    float throttle = 0;   // 0..1
    float brake = 0;      // 0..1 (reverse when held at a standstill)
    float handbrake = 0;  // 0..1, rear wheels
    float steer = 0;      // -1 full left .. +1 full right
};

struct WheelSetup {
    Vec3 position;        // top of the suspension, in the car's local space
    float radius = 0.34f;
    bool steered = false;
    bool driven = true;
    bool handbrake = false;
    Ref<Transform> visual;  // optional wheel model, posed after every physics step
};

struct VehicleSettings {
    // Engine and gearbox. Torque curve: (rpm, newton-metres) points, linear in between.
    float idleRpm = 900;
    float maxRpm = 6800;
    std::vector<Vec2> torqueCurve{{900, 260}, {2500, 330}, {4000, 360}, {5500, 330}, {6800, 270}};
    std::vector<float> gearRatios{3.3f, 2.1f, 1.5f, 1.15f, 0.92f};
    float reverseRatio = 3.2f;
    float finalDrive = 3.8f;
    float drivetrainEfficiency = 0.9f;
    float upshiftRpm = 6000;
    float downshiftRpm = 2600;
    float shiftTime = 0.15f;  // seconds without drive while the gearbox shifts
    float maxSpeedKmh = 130;
    float maxReverseKmh = 25;

    // Brakes: newtons per wheel at full input.
    float brakeForce = 3500;
    float handbrakeForce = 7000;
    float rollingResistance = 150;  // per wheel while coasting
    float engineBraking = 0.15f;    // share of the engine's torque that holds back a coasting car
    float holdBrakeForce = 2500;    // per wheel while standing without input

    // Steering: lock in degrees at a standstill, shrinking to highSpeedSteerAngle at highSpeedKmh.
    float maxSteerAngle = 35;
    float highSpeedSteerAngle = 9;
    float highSpeedKmh = 110;
    float steerSpeed = 160;  // degrees per second the front wheels turn

    // Suspension (stiffness and damping are per kilogram of car, per wheel) and tyres.
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 20;
    float dampingCompression = 2.3f;
    float dampingRelaxation = 4.4f;
    float maxSuspensionTravel = 0.25f;  // metres either way
    float maxSuspensionForce = 60000;   // newtons per wheel
    float tyreGrip = 1.4f;              // friction coefficient of the tyres
    float rollInfluence = 0.1f;         // 0 = side forces at the centre of mass (no roll), 1 = at the ground

    // Centre of mass above the floor of the body box, used unless the Rigidbody has its
    // own; a low value keeps the car flat in turns.
    float centerOfMassHeight = 0.15f;
    float defaultMass = 1200;  // given to a Rigidbody still at its default mass of 1
};

class Vehicle : public Component {
public:
    Vehicle();
    ~Vehicle() override;

    // The control-enable flag (default on).
    bool CanControl() const { return canControl_; }
    void SetCanControl(bool on);
    // Where the driver-input step takes its values; null gives no input.
    void SetInputSource(std::function<VehicleInput()> source) { source_ = std::move(source); }
    // The values copied by the last driver-input step.
    const VehicleInput& Input() const { return input_; }

    const VehicleSettings& Settings() const { return settings_; }
    void SetSettings(const VehicleSettings& settings);
    // Four wheels by default, laid out from the first BoxCollider of the car (front two
    // steered, all four driven, rear two on the handbrake). Changes apply at the next step.
    const std::vector<WheelSetup>& Wheels() const { return wheels_; }
    void SetWheels(std::vector<WheelSetup> wheels);
    void SetWheelVisual(int index, Transform* visual);

    Rigidbody* Body() const;
    float SpeedKmh() const { return speedKmh_; }            // speed along the ground
    float ForwardSpeed() const { return forwardSpeed_; }    // m/s along the car, negative backwards
    float EngineRpm() const { return rpm_; }
    int Gear() const { return reverse_ ? -1 : gear_; }      // -1 reverse, 1.. forward
    float SteerAngle() const { return steerAngle_; }        // degrees, front wheels, + right
    bool IsWheelGrounded(int index) const;
    int GroundedWheelCount() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend struct physics_detail::World;
    void DriverInputStep();
    void StepDrivetrain(float dt);  // before each physics step
    void AfterStep();               // readouts and wheel models
    float TorqueAt(float rpm) const;
    void EnsureWheels();

    bool canControl_ = true;
    std::function<VehicleInput()> source_;
    VehicleInput input_;
    VehicleSettings settings_;
    std::vector<WheelSetup> wheels_;
    bool wheelsDirty_ = true;
    int gear_ = 1;
    bool reverse_ = false;
    float shiftTimer_ = 0;
    float rpm_ = 0;
    float steerAngle_ = 0;
    float speedKmh_ = 0;
    float forwardSpeed_ = 0;
    std::vector<bool> grounded_;
    uint64_t physicsId_;
    physics_detail::VehicleState* state_ = nullptr;  // owned by the world while enabled
};

}  // namespace lumo
