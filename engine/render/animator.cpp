/*
 * Runs a small state machine that moves transforms. States, transitions and bool parameters are
 * plain lists and a map filled by the caller; Evaluate then takes at most one transition, advances
 * the state's clock and applies each motion of the current state. Rotations add to the pose
 * already there, while ping-pong motions compute their position afresh from the clock.
 */
#include "engine/render/animator.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/registry.h"
#include "engine/render/render_backend.h"

namespace lumo {

Motion Motion::Rotate(Vec3 axis, float dps, std::string target) {
    Motion m;
    m.kind = Kind::Rotate;
    m.axis = axis;
    m.degreesPerSecond = dps;
    m.target = std::move(target);
    return m;
}

Motion Motion::PingPong(Vec3 from, Vec3 to, float secondsOneWay, std::string target) {
    Motion m;
    m.kind = Kind::PingPong;
    m.from = from;
    m.to = to;
    m.secondsOneWay = secondsOneWay;
    m.target = std::move(target);
    return m;
}

void Animator::Awake() {
    detail::Register(this);
    detail::EnsureRenderHooks();
}
void Animator::OnDestroy() { detail::Unregister(this); }
const std::vector<Animator*>& Animator::All() { return detail::Registry<Animator>(); }

// Redefining a state swaps its motions in place, keeping its index and, if it is playing, its
// elapsed time. The first state is entered as soon as it is added.
void Animator::AddState(const std::string& name, std::vector<Motion> motions) {
    for (State& s : states_)
        if (s.name == name) { s.motions = std::move(motions); return; }
    states_.push_back({name, std::move(motions)});
    if (current_ < 0) Enter(0);
}

void Animator::AddTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value) {
    transitions_.push_back({from, to, parameter, value});
}

void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& state) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == state) { Enter(int(i)); return; }
    Log::Warning("Animator on " + name() + ": no state '" + state + "'");
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return current_ >= 0 ? states_[size_t(current_)].name : none;
}

// Every state change ends here, so the clock starts from zero each time, also when the state is
// re-entered.
void Animator::Enter(int state) {
    current_ = state;
    stateTime_ = 0;
}

Transform* Animator::Target(const std::string& path) const {
    return path.empty() ? transform() : transform()->Find(path);
}

void Animator::Evaluate(float dt) {
    if (current_ < 0) return;
    // The first match wins and ends the search, so a chain such as A to B to C needs two
    // evaluations. A transition into the current state is skipped, or it would restart that state
    // each time.
    for (const Transition& t : transitions_) {
        const std::string& cur = states_[size_t(current_)].name;
        if ((!t.from.empty() && t.from != cur) || t.to == cur) continue;
        if (GetBool(t.parameter) != t.value) continue;
        Play(t.to);
        break;
    }
    float step = dt * speed;
    stateTime_ += step;
    for (const Motion& m : states_[size_t(current_)].motions) {
        Transform* tr = Target(m.target);
        if (!tr) continue;
        if (m.kind == Motion::Kind::Rotate) {
            // A zero axis gives no direction to turn about. Multiplying on the right turns about
            // the local axis: 180 degrees per second over a step of 0.5 adds 90 degrees.
            if (m.axis.SqrLength() > 0)
                tr->SetLocalRotation(tr->LocalRotation() * Quat::AngleAxis(m.degreesPerSecond * step, m.axis));
        } else {
            // Eased back and forth: from -> to in secondsOneWay, then back.
            float leg = std::max(1e-3f, m.secondsOneWay);
            // phase runs 0 to 2 over a round trip and f folds it back. With a leg of 2 s at 2.5 s,
            // phase is 1.25, f is 0.75 and eased about 0.85, on the way back to from.
            float phase = std::fmod(stateTime_ / leg, 2.0f);
            float f = phase <= 1.0f ? phase : 2.0f - phase;
            float eased = 0.5f - 0.5f * std::cos(f * kPi);
            tr->SetLocalPosition(Vec3::Lerp(m.from, m.to, eased));
        }
    }
}

}  // namespace lumo
