#pragma once
// A small animator: named states that play simple transform motions, switched by bool
// parameters.
//
//   auto* a = brush->AddComponent<lumo::Animator>();
//   a->AddState("Idle", {});
//   a->AddState("Spin", {lumo::Motion::Rotate({0, 1, 0}, 180)});
//   a->AddTransition("Idle", "Spin", "Wash", true);
//   a->AddTransition("Spin", "Idle", "Wash", false);
//   a->SetBool("Wash", true);   // spins from the next animation phase on
//
// Evaluated in the frame loop's animation phase on scaled time, only while the animator
// is enabled and active: disabling it freezes the pose where it is. Motions act on the
// animator's own transform, or on a descendant named by a path ("Brush/Head").
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace lumo {

struct Motion {
    enum class Kind { Rotate, PingPong };
    Kind kind = Kind::Rotate;
    std::string target;        // descendant path; empty: the animator's object
    Vec3 axis{0, 1, 0};        // Rotate: local axis
    float degreesPerSecond = 0;
    Vec3 from, to;             // PingPong: local positions
    float secondsOneWay = 1;   // PingPong: time from `from` to `to` (eased in and out)

    static Motion Rotate(Vec3 axis, float degreesPerSecond, std::string target = {});
    static Motion PingPong(Vec3 from, Vec3 to, float secondsOneWay, std::string target = {});
};

class Animator : public Component {
public:
    float speed = 1.0f;

    // The first state added is the default one, entered when the animator wakes.
    void AddState(const std::string& name, std::vector<Motion> motions);
    // from "" means any state. Checked in the order added, once per evaluation.
    void AddTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value);
    void SetBool(const std::string& name, bool value);
    // False for a parameter never set.
    bool GetBool(const std::string& name) const;
    // Jumps to a state now (restarting it).
    void Play(const std::string& state);

    const std::string& CurrentState() const;
    float StateTime() const { return stateTime_; }
    // Advances by seconds: transitions first, then the current state's motions.
    void Evaluate(float seconds);

    bool WantsUpdate() const override { return false; }
    void Awake() override;
    void OnDestroy() override;
    static const std::vector<Animator*>& All();

private:
    struct State { std::string name; std::vector<Motion> motions; };
    struct Transition { std::string from, to, parameter; bool value; };
    void Enter(int state);
    Transform* Target(const std::string& path) const;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::unordered_map<std::string, bool> bools_;
    int current_ = -1;
    float stateTime_ = 0;
};

}  // namespace lumo
