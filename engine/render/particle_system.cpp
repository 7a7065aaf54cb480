/*
 * Runs particles on the CPU: Simulate first ages and moves the live ones, then, while playing,
 * advances the cycle clock and emits new ones. Continuous emission and bursts both go through
 * Emit, which holds the maxParticles limit. Colour and size over life are not stored but worked
 * out from a particle's age when asked for. The state decides how much of Simulate runs: paused
 * skips it all, stopped still lets live particles finish.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/render/registry.h"
#include "engine/render/render_backend.h"

namespace lumo {

float ValueRange::Pick() const { return min == max ? min : Random::Range(min, max); }

// Keys must be in ascending order, as the first key at or past t closes the interval. With keys at
// 0.2 and 0.6, t = 0.3 blends a quarter of the way; t outside the keys takes the nearest end
// colour.
Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            float f = span > 0 ? (t - keys[i - 1].first) / span : 1.0f;
            return Color::Lerp(keys[i - 1].second, keys[i].second, f);
        }
    return keys.back().second;
}

void ParticleSystem::Awake() {
    detail::Register(this);
    detail::EnsureRenderHooks();
}
void ParticleSystem::OnDestroy() { detail::Unregister(this); }
const std::vector<ParticleSystem*>& ParticleSystem::All() { return detail::Registry<ParticleSystem>(); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}
void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Play() {
    if (state_ == State::Playing) return;
    // Only a stopped system starts a new cycle; a paused one resumes with its clock and emission
    // remainder intact.
    if (state_ == State::Stopped) {
        time_ = 0;
        emitCarry_ = 0;
        cycleEnded_ = false;
        // Bursts at time 0 go out at once, as a cycle starts.
        for (const Burst& b : bursts)
            if (b.time <= 0) Emit(b.count);
    }
    state_ = State::Playing;
}

void ParticleSystem::Stop(bool clear) {
    state_ = State::Stopped;
    if (clear) particles_.clear();
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && int(particles_.size()) < std::max(0, maxParticles); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Particle p;
    Vec3 dir, pos;
    if (shape == Shape::Sphere) {
        // Uniform direction; start inside the sphere along it.
        float z = Random::Range(-1.0f, 1.0f), a = Random::Range(0.0f, 2 * kPi);
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
        // The cube root spreads the points evenly through the volume: a draw of 0.125 lands at
        // half the radius, which encloses an eighth of the sphere.
        pos = dir * (shapeRadius * std::cbrt(Random::Value()));
    } else {
        // A point on the base disc; its direction leans outwards with the cone's angle.
        float a = Random::Range(0.0f, 2 * kPi), rr = std::sqrt(Random::Value());
        Vec3 radial{std::cos(a), std::sin(a), 0};
        pos = radial * (shapeRadius * rr);
        // The centre fires straight along +z and the rim at the full angle; with 25 degrees, rr =
        // 0.5 leans 12.5.
        float tilt = std::clamp(shapeAngle, 0.0f, 90.0f) * kDeg2Rad * rr;
        dir = Vec3{radial.x * std::sin(tilt), radial.y * std::sin(tilt), std::cos(tilt)};
    }
    // The lower limit keeps the divisions by lifetime in ColorOf and SizeOf valid.
    p.lifetime = std::max(1e-3f, startLifetime.Pick());
    float speed = startSpeed.Pick();
    p.startSize = startSize.Pick();
    p.startColor = startColor;
    // World particles take the object's pose once, here, so moving the object later leaves them
    // behind; local ones follow it.
    if (simulationSpace == Space::World) {
        Transform* t = transform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || dt <= 0) return;
    // Age and move; dead particles are removed in place (order kept for stable drawing).
    Vec3 g{0, -9.81f * gravityModifier, 0};
    // Gravity points down in the world, so local particles need it turned into their own space.
    if (simulationSpace == Space::Local && gravityModifier != 0) g = transform()->InverseTransformDirection(g);
    size_t live = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        particles_[live++] = p;
    }
    particles_.resize(live);

    if (state_ != State::Playing) return;
    float before = time_;
    time_ += dt;
    float span = std::max(1e-3f, duration);
    if (!cycleEnded_) {
        // The fraction is carried between steps: at 10 per second and a dt of 0.016 each step adds
        // 0.16, so the seventh emits one particle and keeps 0.12.
        emitCarry_ += rateOverTime * dt;
        int n = int(emitCarry_);
        emitCarry_ -= float(n);
        Emit(n);
        for (const Burst& b : bursts)
            if (b.time > before && b.time <= std::min(time_, span)) Emit(b.count);
    }
    if (time_ >= span) {
        if (loop) {
            // Keeps the overshoot: with a duration of 5, 5.02 becomes 0.02. Bursts up to that
            // point go out now, since the next step looks only after it.
            time_ = std::fmod(time_, span);
            for (const Burst& b : bursts)
                if (b.time <= time_) Emit(b.count);
        } else {
            // The state stays Playing until the last particle dies; later steps come back here
            // because time_ is held at the end.
            time_ = span;
            cycleEnded_ = true;
            if (particles_.empty()) state_ = State::Stopped;
        }
    }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == Space::World ? p.position : transform()->TransformPoint(p.position);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return p.startColor * colorOverLifetime.Evaluate(std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // For example, a start size of 2 with a multiplier of 0.5 is 1.5 at half life.
    return p.startSize * Lerp(1.0f, endSizeMultiplier, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

}  // namespace lumo
