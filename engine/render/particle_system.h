#pragma once
// CPU particles: dust clouds, water showers, sparks.
//
// Simulated in the frame loop's animation phase on scaled time (a paused game freezes
// them), drawn by the back end as camera-facing quads. Random start values come from
// lumo::Random, so a seeded run gives the same particles every time.
//
// Play / Stop: Play() starts emitting (and does nothing while already playing); Stop()
// stops emitting and lets live particles finish (IsAlive() stays true until the last one
// dies) unless asked to clear. Disabling the object clears the system; re-enabling it
// plays again when playOnAwake is set.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace lumo {

// A value picked uniformly between min and max (equal for a constant).
struct ValueRange {
    float min = 0, max = 0;
    constexpr ValueRange() = default;
    constexpr ValueRange(float v) : min(v), max(v) {}
    constexpr ValueRange(float lo, float hi) : min(lo), max(hi) {}
    float Pick() const;
};

// Colour keys over 0..1 of a particle's life, linearly blended; no keys means white.
struct Gradient {
    std::vector<std::pair<float, Color>> keys;
    Color Evaluate(float t) const;
    static Gradient Constant(Color c) { return {{{0.0f, c}}}; }
    static Gradient Blend(Color from, Color to) { return {{{0.0f, from}, {1.0f, to}}}; }
};

class ParticleSystem : public Component {
public:
    enum class Shape { Cone, Sphere };
    enum class Space { Local, World };

    struct Particle {
        Vec3 position;        // in the simulation space
        Vec3 velocity;        // units per second, same space
        float age = 0;
        float lifetime = 1;
        float startSize = 1;
        Color startColor;
    };
    struct Burst {
        float time = 0;       // seconds into each cycle
        int count = 1;
    };

    // Main module.
    float duration = 5.0f;          // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    ValueRange startLifetime{5.0f};
    ValueRange startSpeed{5.0f};
    ValueRange startSize{1.0f};
    Color startColor = Color::White();
    float gravityModifier = 0.0f;   // times 9.81 units/s^2 downwards
    int maxParticles = 1000;
    Space simulationSpace = Space::World;
    // Emission.
    float rateOverTime = 10.0f;     // particles per second
    std::vector<Burst> bursts;
    // Shape: cone around the local +z axis from a disc, or out of a sphere.
    Shape shape = Shape::Cone;
    float shapeAngle = 25.0f;       // half-angle of the cone, degrees
    float shapeRadius = 1.0f;
    // Over lifetime.
    Gradient colorOverLifetime;     // multiplied with the start colour
    float endSizeMultiplier = 1.0f; // size at the end of life, times the start size
    // Drawing; null uses the default soft alpha-blended particle.
    std::shared_ptr<Material> material;

    void Play();
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    // Emits count particles now (also while stopped).
    void Emit(int count);
    // Advances the simulation by seconds (the frame loop does this each frame).
    void Simulate(float seconds);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    // Playing, or particles still alive.
    bool IsAlive() const { return IsPlaying() || !particles_.empty(); }
    int ParticleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds into the current cycle.
    float Time() const { return time_; }

    Vec3 WorldPosition(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    bool WantsUpdate() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static const std::vector<ParticleSystem*>& All();

private:
    enum class State { Stopped, Playing, Paused };
    void EmitOne();
    State state_ = State::Stopped;
    float time_ = 0;
    float emitCarry_ = 0;
    bool cycleEnded_ = false;
    std::vector<Particle> particles_;
};

}  // namespace lumo
