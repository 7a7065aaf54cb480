/*
 * Drives a car on Bullet's ray-cast vehicle with a simple engine, gearbox, brake and steering
 * model. Update copies the driver's input into input_, and StepDrivetrain turns it into engine
 * force, brake and steering for each wheel. AfterStep then reads speed and wheel contact back from
 * Bullet and poses the wheel visuals. The two step methods share state: the contacts AfterStep
 * records decide whether the next StepDrivetrain may hold a parked car still. Both return at once
 * while there is no world state or Bullet vehicle.
 */
#include "engine/physics/vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/world.h"
#include "engine/time/time.h"

namespace lumo {

using namespace physics_detail;

namespace {
constexpr float kMsToKmh = 3.6f;
constexpr float kStandstill = 0.5f;  // m/s below which brake turns into reverse and back
}  // namespace

Vehicle::Vehicle() : physicsId_(NextId()) {}

Vehicle::~Vehicle() {
    if (state_)
        if (World* w = WorldIfAny()) w->UnregisterVehicle(this);
}

void Vehicle::Awake() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) rb = gameObject()->AddComponent<Rigidbody>();
    // A mass of exactly 1 is Rigidbody's default and is taken to mean "not set", so it is replaced
    // by the vehicle's default mass.
    if (rb->Mass() == 1.0f) rb->SetMass(settings_.defaultMass);
}

void Vehicle::OnEnable() { W().RegisterVehicle(this); }

void Vehicle::OnDisable() {
    if (World* w = WorldIfAny()) w->UnregisterVehicle(this);
}

void Vehicle::SetCanControl(bool on) {
    canControl_ = on;
    // Clearing the stored input keeps an old throttle or steer value from acting again when
    // control returns before the next Update.
    if (!on) input_ = {};
}

void Vehicle::SetSettings(const VehicleSettings& settings) {
    settings_ = settings;
    wheelsDirty_ = true;
}

void Vehicle::SetWheels(std::vector<WheelSetup> wheels) {
    wheels_ = std::move(wheels);
    wheelsDirty_ = true;
}

void Vehicle::SetWheelVisual(int index, Transform* visual) {
    // The default wheels must exist before the index is checked, so visuals can be set without
    // calling SetWheels. The visual is stored in the wheel's setup, so a later SetWheels replaces
    // it along with the list.
    EnsureWheels();
    if (index < 0 || index >= int(wheels_.size())) {
        Log::Error("Vehicle::SetWheelVisual: no wheel " + std::to_string(index));
        return;
    }
    wheels_[size_t(index)].visual = visual;
}

Rigidbody* Vehicle::Body() const { return GetComponent<Rigidbody>(); }

// An index outside the contacts recorded by AfterStep counts as not grounded.
bool Vehicle::IsWheelGrounded(int index) const {
    return index >= 0 && index < int(grounded_.size()) && grounded_[size_t(index)];
}

int Vehicle::GroundedWheelCount() const { return int(std::count(grounded_.begin(), grounded_.end(), true)); }

void Vehicle::EnsureWheels() {
    if (!wheels_.empty()) return;
    // Four wheels at the corners of the body box, tucked in a little.
    Vec3 centre{0, 0.5f, 0}, size{1.8f, 1.0f, 4.2f};
    if (auto* box = GetComponent<BoxCollider>()) {
        centre = box->Center();
        size = box->Size();
    }
    float radius = 0.34f;
    // With the fallback box (centre y 0.5, size 1.8 x 1 x 4.2) the wheels sit at x = ±0.68, y =
    // 0.05 and z = ±1.3.
    float x = size.x * 0.5f - 0.22f;
    float zf = centre.z + size.z * 0.5f - 0.8f;
    float zr = centre.z - size.z * 0.5f + 0.8f;
    float y = centre.y - size.y * 0.5f + 0.05f;
    auto wheel = [&](float wx, float wz, bool front) {
        WheelSetup w;
        w.position = {centre.x + wx, y, wz};
        w.radius = radius;
        w.steered = front;
        w.driven = true;
        w.handbrake = !front;
        return w;
    };
    // Wheels 0 and 1 are the steered front pair and 2 and 3 the handbraked rear pair, the -x side
    // first in each. SetWheelVisual and IsWheelGrounded use these indexes.
    wheels_ = {wheel(-x, zf, true), wheel(x, zf, true), wheel(-x, zr, false), wheel(x, zr, false)};
    wheelsDirty_ = true;
}

void Vehicle::Update() {
    if (canControl_) DriverInputStep();
}

// The driver-input step: the four values are taken from the source and copied unchanged.
void Vehicle::DriverInputStep() {
    VehicleInput in = source_ ? source_() : VehicleInput{};
    input_.throttle = in.throttle;
    input_.brake = in.brake;
    input_.handbrake = in.handbrake;
    input_.steer = in.steer;
}

// Interpolates linearly between curve points, which must be sorted by rising rpm, and holds the
// end values outside them. With points (1000, 100) and (3000, 200), 2000 rpm gives t = 0.5 and a
// torque of 150.
float Vehicle::TorqueAt(float rpm) const {
    const auto& c = settings_.torqueCurve;
    if (c.empty()) return 0;
    if (rpm <= c.front().x) return c.front().y;
    for (size_t i = 1; i < c.size(); ++i)
        if (rpm <= c[i].x) {
            float t = (rpm - c[i - 1].x) / std::max(1e-3f, c[i].x - c[i - 1].x);
            return Lerp(c[i - 1].y, c[i].y, t);
        }
    return c.back().y;
}

void Vehicle::StepDrivetrain(float dt) {
    VehicleState* vs = state_;
    if (!vs || !vs->vehicle) return;
    btRaycastVehicle* car = vs->vehicle.get();
    btRigidBody* body = vs->chassis->body.get();
    const VehicleSettings& cfg = settings_;

    // When the car is not under control it takes no driver input at all.
    VehicleInput in = canControl_ ? input_ : VehicleInput{};
    float throttle = Clamp01(in.throttle);
    float brake = Clamp01(in.brake);
    float handbrake = Clamp01(in.handbrake);
    float steer = std::clamp(in.steer, -1.0f, 1.0f);

    Vec3 forward = FromBt(body->getWorldTransform().getBasis().getColumn(2));
    Vec3 velocity = FromBt(body->getLinearVelocity());
    float fwd = Vec3::Dot(velocity, forward);
    float kmh = std::fabs(fwd) * kMsToKmh;

    // Brake at a standstill engages reverse; throttle brings the forward gears back.
    if (reverse_) {
        // Throttle while still rolling backwards faster than kStandstill leaves reverse engaged
        // and acts as the brake. At -3 m/s the car slows first, and first gear engages once fwd is
        // above -0.5.
        if (throttle > 0 && fwd > -kStandstill) {
            reverse_ = false;
            gear_ = 1;
        }
    } else if (brake > 0 && throttle == 0 && fwd < kStandstill) {
        reverse_ = true;
    }
    // In reverse the pedals swap roles: brake drives the car and throttle slows it.
    float drive = reverse_ ? brake : throttle;
    float braking = reverse_ ? throttle : brake;

    float radius = wheels_.empty() ? 0.34f : wheels_.front().radius;
    // Wheel speed follows from road speed, not from wheel spin, so slip does not affect the
    // gearbox. 10 m/s on a 0.34 m radius is about 281 rpm.
    float wheelRpm = std::fabs(fwd) / std::max(radius, 0.05f) * 60.0f / (2 * kPi);
    int gears = int(cfg.gearRatios.size());
    if (gears == 0) gears = 1;
    auto ratioOf = [&](int g) { return cfg.gearRatios.empty() ? 1.0f : cfg.gearRatios[size_t(std::clamp(g, 1, gears) - 1)]; };
    float ratio = reverse_ ? cfg.reverseRatio : ratioOf(gear_);
    if (!reverse_) {
        // No new shift is considered until the timer runs out, so gears change one at a time.
        if (shiftTimer_ > 0) {
            shiftTimer_ -= dt;
        } else {
            // Unlike rpm below, this value is not clamped to idle or maximum, so the shift
            // thresholds are compared with the true wheel speed.
            float rpmNow = wheelRpm * ratioOf(gear_) * cfg.finalDrive;
            if (rpmNow > cfg.upshiftRpm && gear_ < gears) {
                ++gear_;
                shiftTimer_ = cfg.shiftTime;
            } else if (gear_ > 1 && rpmNow < cfg.downshiftRpm &&
                       wheelRpm * ratioOf(gear_ - 1) * cfg.finalDrive < cfg.upshiftRpm * 0.9f) {
                --gear_;
                shiftTimer_ = cfg.shiftTime;
            }
        }
        ratio = ratioOf(gear_);
    }
    float rpm = std::clamp(wheelRpm * ratio * cfg.finalDrive, cfg.idleRpm, cfg.maxRpm);
    // The clutch lets the engine rev above the wheels while pulling away.
    rpm_ = std::max(rpm, Lerp(cfg.idleRpm, cfg.upshiftRpm * 0.6f, drive) * (kmh < 15 ? 1.0f : 0.0f));
    // rpm_ is only the reported engine speed. Torque below uses rpm, which follows the wheels, so
    // the clutch effect adds no force.
    rpm_ = std::clamp(rpm_, cfg.idleRpm, cfg.maxRpm);

    float torque = TorqueAt(rpm) * drive;
    // rpm is clamped to maxRpm, so reaching that limit cuts the drive, as does a shift in
    // progress.
    if (rpm >= cfg.maxRpm - 1 || shiftTimer_ > 0) torque = 0;
    if (!reverse_ && kmh > cfg.maxSpeedKmh && fwd > 0) torque = 0;
    if (reverse_ && kmh > cfg.maxReverseKmh && fwd < 0) torque = 0;
    float force = torque * ratio * cfg.finalDrive * cfg.drivetrainEfficiency / std::max(radius, 0.05f);
    if (reverse_) force = -force;

    int driven = 0;
    for (const WheelSetup& w : wheels_)
        if (w.driven) ++driven;
    float perWheel = driven > 0 ? force / float(driven) : 0.0f;

    // Idle means neither pedal is pressed; steering and handbrake do not count.
    bool idle = drive == 0 && braking == 0;
    // Off the throttle in gear the engine holds the car back.
    float engineBrake = idle && driven > 0 && !reverse_
                            ? cfg.engineBraking * TorqueAt(rpm) * ratio * cfg.finalDrive / std::max(radius, 0.05f) / float(driven)
                            : 0.0f;
    // SetWheels can change wheels_ while the Bullet vehicle keeps its own wheel count, so the loop
    // stays within both.
    for (int i = 0; i < car->getNumWheels() && i < int(wheels_.size()); ++i) {
        const WheelSetup& w = wheels_[size_t(i)];
        float engine = w.driven ? perWheel : 0.0f;
        float brakeForce = braking * cfg.brakeForce;
        // The stronger of the two brakes applies; they are not added together.
        if (w.handbrake && handbrake > 0) brakeForce = std::max(brakeForce, handbrake * cfg.handbrakeForce);
        if (idle)
            brakeForce = std::max(brakeForce, std::fabs(fwd) < kStandstill
                                                  ? cfg.holdBrakeForce
                                                  : cfg.rollingResistance + (w.driven ? engineBrake : 0.0f));
        // Bullet ignores the brake of a wheel that is being driven.
        if (brakeForce > 0 && (braking > 0 || (w.handbrake && handbrake > 0) || engine == 0)) engine = 0;
        car->applyEngineForce(engine, i);
        // Bullet takes the brake as an impulse limit per step, hence the dt: 3000 N over 0.02 s is
        // 60 N·s. Engine force is passed as a plain force.
        car->setBrake(engine == 0 ? brakeForce * dt : 0.0f, i);
    }

    // Parked (no input, standing, on its wheels): the ray-cast wheels' brake impulses
    // alone leave the body trembling, so the hold also calms the body directly.
    if (idle && std::fabs(fwd) < kStandstill && GroundedWheelCount() >= 3) {
        btVector3 v = body->getLinearVelocity();
        btVector3 up = body->getWorldTransform().getBasis().getColumn(1);
        btVector3 vertical = up * v.dot(up);
        // Only motion across the car's up axis is cut to a fifth per step; speed along it is kept
        // so the suspension can still settle.
        body->setLinearVelocity(vertical + (v - vertical) * 0.2f);
        body->setAngularVelocity(body->getAngularVelocity() * 0.2f);
    }

    // Steering lock shrinks with speed; the wheels turn towards it at steerSpeed.
    float lock = Lerp(cfg.maxSteerAngle, cfg.highSpeedSteerAngle, Clamp01(kmh / std::max(1.0f, cfg.highSpeedKmh)));
    steerAngle_ = MoveTowards(steerAngle_, steer * lock, cfg.steerSpeed * dt);
    for (int i = 0; i < car->getNumWheels() && i < int(wheels_.size()); ++i)
        car->setSteeringValue(wheels_[size_t(i)].steered ? steerAngle_ * kDeg2Rad : 0.0f, i);
}

void Vehicle::AfterStep() {
    VehicleState* vs = state_;
    if (!vs || !vs->vehicle) return;
    btRaycastVehicle* car = vs->vehicle.get();
    btRigidBody* body = vs->chassis->body.get();
    Vec3 forward = FromBt(body->getWorldTransform().getBasis().getColumn(2));
    Vec3 v = FromBt(body->getLinearVelocity());
    // Signed, negative when rolling backwards, while speedKmh_ below has no sign and includes
    // sideways sliding.
    forwardSpeed_ = Vec3::Dot(v, forward);
    // Along the ground: the springs' push for the next step shows up in the vertical speed.
    Vec3 up = FromBt(body->getWorldTransform().getBasis().getColumn(1));
    speedKmh_ = (v - up * Vec3::Dot(v, up)).Length() * kMsToKmh;
    grounded_.assign(size_t(car->getNumWheels()), false);
    Transform* tr = transform();
    Quat carRot = tr->Rotation();
    Vec3 scale = ReadPose(tr).s;
    for (int i = 0; i < car->getNumWheels(); ++i) {
        const btWheelInfo& info = car->getWheelInfo(i);
        grounded_[size_t(i)] = info.m_raycastInfo.m_isInContact;
        // Contact is recorded before this check, so a wheel without a setup or visual still counts
        // as grounded.
        if (i >= int(wheels_.size())) continue;
        Transform* visual = wheels_[size_t(i)].visual.Get();
        if (!visual) continue;
        // The mounting point scales with the object, but the suspension length comes from the
        // simulation and is used as it is.
        Vec3 local = Vec3::Scale(wheels_[size_t(i)].position, scale) + Vec3{0, -info.m_raycastInfo.m_suspensionLength, 0};
        visual->SetPosition(tr->Position() + carRot * local);
        float steerDeg = info.m_steering * kRad2Deg;
        float spinDeg = std::fmod(info.m_rotation * kRad2Deg, 360.0f);
        // The rightmost rotation applies first: the wheel spins about its axle, then steers, then
        // turns with the car. Swapping spin and steer would make a steered wheel wobble.
        visual->SetRotation(carRot * Quat::AngleAxis(steerDeg, Vec3::Up()) * Quat::AngleAxis(spinDeg, Vec3::Right()));
    }
}

}  // namespace lumo
