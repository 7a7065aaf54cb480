#pragma once
// Tweens: values driven from a start to an end over time with an ease.
//
// A tween captures its start value when it first plays (so tweens appended to a sequence
// start from wherever the previous one left the value). Tweens run on scaled time unless
// SetUpdate(true) puts them on real time. By default a tween is killed when it completes.
// A tween bound to a target (SetTarget) ends quietly, without callbacks, once the target
// is destroyed; a sequence ends the same way once any tween in it lost its target (an
// endless button pulse dies with its button). Completing, killing with completion or
// restarting such a tween touches nothing that is gone. Loops: a count, or -1 for endless; Restart jumps back to the start, Yoyo
// plays back and forth (each way counts as one loop).
//
// Handles are shared: a Tween outliving the tween reads IsActive() == false.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace lumo {

enum class Ease {
    Linear, InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce,
};
// The default ease of new tweens.
constexpr Ease kDefaultEase = Ease::OutQuad;
// Eased fraction for t in 0..1.
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo, Incremental };

struct TweenCore;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> c) : core_(std::move(c)) {}

    Tween& SetEase(Ease e);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(std::string id);
    Tween& SetUpdate(bool unscaled);   // true: real time
    Tween& SetDelay(float seconds);
    Tween& SetTarget(Object* target);
    Tween& SetAutoKill(bool autoKill);
    Tween& SetRelative(bool relative = true);  // end value is an offset from the start
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // Sequences (a tween made with Tweens::Sequence()).
    Tween& Append(Tween t);
    Tween& Join(Tween t);                 // starts with the last appended tween
    Tween& Insert(float atSeconds, Tween t);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(std::function<void()> fn);

    void Pause();
    void Play();
    void Kill(bool complete = false);
    void Restart();
    void Complete();
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;
    const std::string& Id() const;
    const std::shared_ptr<TweenCore>& Core() const { return core_; }
    explicit operator bool() const { return IsActive(); }

private:
    std::shared_ptr<TweenCore> core_;
};

class Tweens {
public:
    // Generic value tweens through a getter and a setter.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
    static Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    // Counts from a to b, handing the rounded value to set on every step.
    static Tween Counter(int from, int to, float duration, std::function<void(int)> set);
    static Tween Sequence();
    // A tween that does nothing for seconds (useful in sequences and as a timer).
    static Tween Delay(float seconds);

    // Transform shortcuts; the transform is the target.
    static Tween Move(Transform* t, Vec3 end, float duration);
    static Tween MoveX(Transform* t, float end, float duration);
    static Tween MoveY(Transform* t, float end, float duration);
    static Tween MoveZ(Transform* t, float end, float duration);
    static Tween LocalMove(Transform* t, Vec3 end, float duration);
    static Tween LocalMoveX(Transform* t, float end, float duration);
    static Tween LocalMoveY(Transform* t, float end, float duration);
    static Tween LocalMoveZ(Transform* t, float end, float duration);
    static Tween Scale(Transform* t, Vec3 end, float duration);
    static Tween Scale(Transform* t, float end, float duration);
    // Rotations go through Euler angles: the end value is reached by interpolating each
    // angle, which allows full turns (360 × n) as a wheel spin needs.
    static Tween Rotate(Transform* t, Vec3 endEuler, float duration);
    static Tween LocalRotate(Transform* t, Vec3 endEuler, float duration);

    // By id (or by target): every tween that carries it.
    static int Pause(const std::string& id);
    static int Play(const std::string& id);
    static int Kill(const std::string& id, bool complete = false);
    static int KillTarget(Object* target, bool complete = false);
    static void KillAll();
    static int ActiveCount();

    // Frame loop only.
    static void Advance(float scaledDelta, float unscaledDelta);
};

}  // namespace lumo
