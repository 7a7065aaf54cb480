/*
 * Steps values along eased curves over time. The factories build a TweenCore, register it in
 * g_active and hand back a shared handle; Advance then adds the frame's delta to its elapsed time,
 * turns that into a loop and a fraction, eases the fraction and writes the result to a transform
 * or through a setter. The start value is captured on the first Render, so a tween must pass
 * through it before the shorter RenderTransform path may be used. A sequence drives its children
 * itself, from its own local time, and they leave the list. The list and its flags are plain
 * globals without locks, and tweens that end during Advance are only flagged, then dropped in one
 * pass after the walk.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace lumo {

namespace {
// sin(x) for |x| <= pi/2, within 1e-7: the sine eases run for every tween every frame, and
// the library's cosf costs more than all the rest of a tween's step.
// The terms are paired (Estrin) so the multiplications do not wait on each other.
float SinQuarter(float x) {
    // The Taylor series of sine up to x^11, split into three pairs: a holds 1 and x^2, b is scaled
    // by x^4 and c by x^8. Outside a quarter turn the error grows quickly, so callers map their
    // angle into that range first.
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4;
    float a = 1 - x2 * (1.0f / 6), b = 1.0f / 120 - x2 * (1.0f / 5040), c = 1.0f / 362880 - x2 * (1.0f / 39916800);
    return x * (a + x4 * b + x8 * c);
}
}  // namespace

float Evaluate(Ease e, float t) {
    // The curves rely on this range: the circular ones take the square root of 1 - t * t, which
    // would be NaN past 1, and SinQuarter is accurate only for a quarter turn.
    t = std::clamp(t, 0.0f, 1.0f);
    // The back eases leave 0..1 on purpose: InBack at t = 0.5 gives 2.70158 * 0.125 - 1.70158 *
    // 0.25, about -0.088, so the value first moves away from its end. s2 is the larger overshoot
    // used by InOutBack.
    constexpr float s = 1.70158f, s2 = s * 1.525f;
    // Four parabolas that touch 1 where they meet: at x = 1 / 2.75 the first gives exactly 1, and
    // the second gives 0.25 + 0.75. Their low points, 0.75, 0.9375 and 0.984375, make the bounces
    // shrink.
    auto outBounce = [](float x) {
        const float n = 7.5625f, d = 2.75f;
        if (x < 1 / d) return n * x * x;
        if (x < 2 / d) { x -= 1.5f / d; return n * x * x + 0.75f; }
        if (x < 2.5f / d) { x -= 2.25f / d; return n * x * x + 0.9375f; }
        x -= 2.625f / d;
        return n * x * x + 0.984375f;
    };
    switch (e) {
        case Ease::Linear: return t;
        // This is 1 - cos(t * pi / 2), rewritten as a sine of the remaining angle so that it stays
        // within SinQuarter's range.
        case Ease::InSine: return 1 - SinQuarter((1 - t) * kPi / 2);
        case Ease::OutSine: return SinQuarter(t * kPi / 2);
        // The angle runs from -pi/2 to pi/2, so the whole curve fits in one SinQuarter call: t =
        // 0.25 gives (1 - 0.7071) / 2, about 0.146.
        case Ease::InOutSine: return (1 + SinQuarter((t - 0.5f) * kPi)) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // The in-out curves play the in curve at half size up to the middle and its mirror image
        // after it. Here t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint: return std::pow(t, 5.0f);
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        // The power alone gives 2^-10, about 0.001, at t = 0, so the ends of the exponential eases
        // are returned explicitly to land exactly on the start and the end.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: return 1 + (s + 1) * std::pow(t - 1, 3.0f) + s * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((s2 + 1) * 2 * t - s2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is none of the enumerators; it plays as linear.
    return t;
}

// What a transform tween drives: the engine applies these itself, with no call through a
// function object per tween and frame.
enum class TransformProp : unsigned char {
    // None sends a tween down the capture and apply functions instead. A new single-axis entry
    // must also be added to IsScalar, Axis and, for world space, IsWorld, as their defaults would
    // otherwise take it for something else.
    None, Position, PositionX, PositionY, PositionZ, LocalPosition, LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalScale, Euler, LocalEuler,
};

// The state of one tween, shared by its handles, the active list and a parent sequence. It is
// freed when the last of these lets go, so a running tween needs no handle to stay alive.
struct TweenCore {
    struct Child {
        std::shared_ptr<TweenCore> tween;  // null for a callback
        // Start time within one pass of the parent sequence, in seconds.
        float at = 0;
        std::function<void()> callback;
        bool fired = false;
        float rendered = -1;  // child time last rendered; -1 before the first
    };
    // What every frame reads comes first, so a running tween's step touches few cache lines.
    bool started = false, killed = false, paused = false, complete = false, inSequence = false, completeFired = false;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool isSequence = false;
    TransformProp prop = TransformProp::None;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    // Negative means endless; SetLoops stores 0 as 1.
    int loops = 1;
    // Length of a single loop. For a sequence it grows as tweens and intervals are added.
    float duration = 0;
    // Time played since the delay ran out, counted across loops rather than within one.
    float elapsed = 0;
    // delayLeft is counted down by Advance, while delay keeps the full wait so that Restart can
    // apply it again.
    float delay = 0, delayLeft = 0;
    // A liveness token, not the object: it can still be read after the object is destroyed. Null
    // means the tween is bound to nothing and is not ended this way.
    std::shared_ptr<Life> target;
    // Not owned. Whether it still exists is judged through target, which MakeTransform sets to the
    // same transform.
    Transform* subject = nullptr;  // a transform tween's transform (prop says what of it)
    std::function<void(float eased, int loop)> apply;
    std::function<void()> onUpdate;
    // A value tween's start and end, of its value type (float, Vec2, Vec3 or Color).
    alignas(16) unsigned char from[16]{};
    // For a relative tween this holds the offset until the start is captured, and the absolute end
    // from then on.
    alignas(16) unsigned char to[16]{};
    std::function<void()> onComplete, onKill;
    std::function<void()> capture;
    std::vector<Child> children;
    // Where Join places its tween. Append moves it; Insert and AppendInterval leave it alone.
    float lastStart = 0;
    std::string id;

    float FullDuration() const {
        // Infinity lets callers compare elapsed time without a special case, but it must not be
        // used as a time to render; RenderChild, Insert and Kill each treat endless tweens
        // separately.
        if (loops < 0) return std::numeric_limits<float>::infinity();
        return duration * float(std::max(1, loops));
    }
    bool TargetGone() const { return target && !target->alive; }
    // A sequence dies with any of its tweens' targets: the rest of it would animate
    // something that is half gone, and an endless one would never end.
    bool AnyTargetGone() const {
        if (TargetGone()) return true;
        for (auto& ch : children)
            if (ch.tween && ch.tween->AnyTargetGone()) return true;
        return false;
    }
};

namespace {
// Owns the running tweens in creation order, so of two that write the same property the later one
// has the last word in a frame.
std::vector<std::shared_ptr<TweenCore>> g_active;
// While Advance walks g_active nothing is removed from it (KillAll only marks), so the
// walk needs no reference of its own on each tween.
bool g_advancing = false;
// Set whenever a tween may have left the active list (killed, completed, put in a
// sequence): the end of Advance only compacts the list then.
bool g_leaving = true;

void Render(TweenCore& c, float time);

// Decides whether from and to hold a float or a Vec3. MakeTransform must be given an end value of
// the matching type, or the bytes would be read back as the wrong one.
bool IsScalar(TransformProp p) {
    switch (p) {
        case TransformProp::PositionX: case TransformProp::PositionY: case TransformProp::PositionZ:
        case TransformProp::LocalPositionX: case TransformProp::LocalPositionY: case TransformProp::LocalPositionZ:
            return true;
        default: return false;
    }
}

Vec3 GetVec(const Transform& t, TransformProp p) {
    switch (p) {
        case TransformProp::Position: return t.Position();
        case TransformProp::LocalPosition: return t.LocalPosition();
        case TransformProp::LocalScale: return t.LocalScale();
        case TransformProp::Euler: return t.EulerAngles();
        default: return t.LocalEulerAngles();
    }
}

void SetVec(Transform& t, TransformProp p, Vec3 v) {
    switch (p) {
        case TransformProp::Position: t.SetPosition(v); break;
        case TransformProp::LocalPosition: t.SetLocalPosition(v); break;
        case TransformProp::LocalScale: t.SetLocalScale(v); break;
        case TransformProp::Euler: t.SetEulerAngles(v); break;
        default: t.SetLocalEulerAngles(v); break;
    }
}

int Axis(TransformProp p) {
    switch (p) {
        case TransformProp::PositionX: case TransformProp::LocalPositionX: return 0;
        case TransformProp::PositionY: case TransformProp::LocalPositionY: return 1;
        default: return 2;
    }
}

bool IsWorld(TransformProp p) {
    return p == TransformProp::PositionX || p == TransformProp::PositionY || p == TransformProp::PositionZ;
}

float GetScalar(const Transform& t, TransformProp p) {
    Vec3 v = IsWorld(p) ? t.Position() : t.LocalPosition();
    int a = Axis(p);
    return a == 0 ? v.x : a == 1 ? v.y : v.z;
}

void SetScalar(Transform& t, TransformProp p, float x) {
    bool world = IsWorld(p);
    // The other two axes are read afresh and written back unchanged, so MoveX and MoveY tweens can
    // run on one transform together.
    Vec3 v = world ? t.Position() : t.LocalPosition();
    int a = Axis(p);
    (a == 0 ? v.x : a == 1 ? v.y : v.z) = x;
    if (world) t.SetPosition(v);
    else t.SetLocalPosition(v);
}

// There is no general definition: a new value type needs its own Add, Sub and LerpV
// specialisations.
template <class V> V Add(const V& a, const V& b);
template <class V> V Sub(const V& a, const V& b);
template <class V> V LerpV(const V& a, const V& b, float t);

// The start value, taken when the tween first plays (a relative end becomes absolute).
template <class V>
void CaptureValue(TweenCore& c, V start) {
    V stop;
    // The ends are stored as raw bytes, so they are copied in and out rather than reached through
    // a cast pointer, which would break the aliasing rules.
    std::memcpy(&stop, c.to, sizeof(V));
    // With a start of 10 and a relative end of 5, the stored end becomes 15. Running this twice
    // would add the start again; the started flag in Render prevents that.
    if (c.relative) stop = Add(start, stop);
    std::memcpy(c.from, &start, sizeof(V));
    std::memcpy(c.to, &stop, sizeof(V));
}

// The value at eased fraction e of loop `loop` (incremental loops add a span per loop).
template <class V>
[[gnu::always_inline]] inline V ValueAt(const TweenCore& c, float e, int loop) {
    V start, stop;
    std::memcpy(&start, c.from, sizeof(V));
    std::memcpy(&stop, c.to, sizeof(V));
    V span = Sub(stop, start);
    // With ends 0 and 10, loop 2 starts at 20, so e = 0.5 gives 25. Callers pass loop 0 unless the
    // loop type is Incremental, which keeps the other types on the original span.
    for (int i = 0; i < loop; ++i) start = Add(start, span);
    return LerpV(start, Add(start, span), e);
}

void CaptureTransform(TweenCore& c) {
    if (IsScalar(c.prop)) CaptureValue<float>(c, GetScalar(*c.subject, c.prop));
    else CaptureValue<Vec3>(c, GetVec(*c.subject, c.prop));
}

[[gnu::always_inline]] inline void ApplyTransform(TweenCore& c, float e, int loop) {
    if (IsScalar(c.prop)) SetScalar(*c.subject, c.prop, ValueAt<float>(c, e, loop));
    else SetVec(*c.subject, c.prop, ValueAt<Vec3>(c, e, loop));
}

void RenderChild(TweenCore::Child& ch, float local) {
    // A child has no clock of its own: its time is the sequence's local time minus its start, and
    // its elapsed, delay, paused and unscaled fields are not read here.
    TweenCore& t = *ch.tween;
    // Checked again here because a callback earlier in the same pass may have killed this child or
    // destroyed its target.
    if (t.TargetGone() || t.killed) return;
    // An endless child plays a single loop inside a sequence, the same length Insert reserved for
    // it.
    float full = t.loops < 0 ? t.duration : t.FullDuration();
    float ct = local - ch.at;
    if (ct < 0) {
        // Rewound (restart or yoyo of the sequence): back to its start, once.
        if (t.started && ch.rendered != 0) { ch.rendered = 0; Render(t, 0); }
        t.completeFired = false;
        return;
    }
    // A frame that steps past the child's end still renders exactly that end. With a length of 1,
    // a local time of 1.3 past its start renders at 1.
    float clamped = std::min(ct, full);
    if (clamped != ch.rendered) {
        // A finished child is not rendered again each frame: it would fire its update
        // callback for nothing and fight a later child on the same property.
        ch.rendered = clamped;
        Render(t, clamped);
        if (t.onUpdate) Engine::Guard("tween update", t.onUpdate);
    }
    // Tested apart from the render above, and completeFired limits the callback to one call until
    // the playhead moves back before the child's end.
    if (ct >= full && !t.completeFired) {
        t.completeFired = true;
        if (t.onComplete) Engine::Guard("tween complete", t.onComplete);
    } else if (ct < full) {
        t.completeFired = false;  // a looping sequence completes its children each pass
    }
}

void RenderSequence(TweenCore& c, float local) {
    // Children the playhead is before are rewound first, the latest first, so each shared
    // property ends at the earliest start; then the rest in order, so the child under the
    // playhead has the last word.
    for (size_t i = c.children.size(); i-- > 0;) {
        auto& ch = c.children[i];
        if (local >= ch.at) continue;
        if (ch.tween) RenderChild(ch, local);
        else ch.fired = false;
    }
    // Children run in the order they were added, which need not be the order of their start times.
    // The loop stops as soon as a callback kills the sequence.
    for (size_t i = 0; i < c.children.size() && !c.killed; ++i) {
        auto& ch = c.children[i];
        if (local < ch.at) continue;
        if (ch.tween) RenderChild(ch, local);
        else if (!ch.fired) {
            // Marked before the call, so a callback that makes the sequence render again at this
            // time or later does not fire itself a second time.
            ch.fired = true;
            if (ch.callback) Engine::Guard("tween callback", ch.callback);
        }
    }
}

// The loop a time falls in and the fraction of the way through it (yoyo loops run back).
[[gnu::always_inline]] inline float LoopFraction(const TweenCore& c, float time, int& loop) {
    loop = 0;
    // A zero-length tween has no fraction to compute and sits at its end, so it sets the end value
    // on its first render.
    float t = 1;
    if (c.duration > 0) {
        float passes = time / c.duration;
        // With a duration of 2, time 2.5 is 1.25 passes: loop 1, fraction 0.25, which a yoyo turns
        // into 0.75.
        loop = int(std::floor(passes));
        t = passes - float(loop);
        // At the exact end the division gives a new loop at fraction 0, which would jump back to
        // the start. Three loops of 2 seconds at time 6 become loop 2 at fraction 1 instead. A
        // yoyo with an even count therefore finishes on its start value.
        if (c.loops >= 0 && loop >= std::max(1, c.loops)) { loop = std::max(1, c.loops) - 1; t = 1; }
    }
    bool backwards = c.loopType == LoopType::Yoyo && (loop % 2 == 1);
    return backwards ? 1 - t : t;
}

void Render(TweenCore& c, float time) {
    // Happens once in a tween's life. Restart does not clear started, so a replay uses the first
    // captured start and not the current value.
    if (!c.started) {
        c.started = true;
        if (c.prop != TransformProp::None) CaptureTransform(c);
        else if (c.capture) c.capture();
    }
    int loop;
    float lt = LoopFraction(c, time, loop);
    // The ease bends the children's clock: halfway through a 4 second sequence, InQuad gives 0.25
    // and the children are rendered at 1 second instead of 2.
    if (c.isSequence) RenderSequence(c, Evaluate(c.ease, lt) * c.duration);
    else if (c.prop != TransformProp::None) ApplyTransform(c, Evaluate(c.ease, lt), c.loopType == LoopType::Incremental ? loop : 0);
    else if (c.apply) c.apply(Evaluate(c.ease, lt), c.loopType == LoopType::Incremental ? loop : 0);
}

// A started transform tween, the most common kind by far: no call of its own per frame.
[[gnu::always_inline]] inline void RenderTransform(TweenCore& c, float time) {
    // Skips the capture in Render, so the caller must have checked started; otherwise the start
    // value would still be zero bytes.
    int loop;
    float lt = LoopFraction(c, time, loop);
    ApplyTransform(c, Evaluate(c.ease, lt), c.loopType == LoopType::Incremental ? loop : 0);
}

void DoKill(TweenCore& c) {
    if (c.killed) return;
    // Set before the callback, so a kill from inside onKill returns at once and the callback runs
    // only once.
    c.killed = true;
    g_leaving = true;
    if (c.onKill) Engine::Guard("tween kill", c.onKill);
}

void CompleteTween(TweenCore& c) {
    // The complete callback runs before the kill callback. With autoKill off the tween stays in
    // the list, finished but skipped, and Restart can revive it.
    c.complete = true;
    g_leaving = true;
    if (c.onComplete) Engine::Guard("tween complete", c.onComplete);
    if (c.autoKill) DoKill(c);
}

std::shared_ptr<TweenCore> NewCore(float duration) {
    auto c = std::make_shared<TweenCore>();
    c->duration = std::max(0.0f, duration);
    // Registered at once: the tween starts with the next Advance even if the returned handle is
    // dropped. A negative duration has become zero by now.
    g_active.push_back(c);
    return c;
}

template <> float LerpV(const float& a, const float& b, float t) { return a + (b - a) * t; }
template <> Vec2 LerpV(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
template <> Vec3 LerpV(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
template <> Color LerpV(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
template <> float Add(const float& a, const float& b) { return a + b; }
template <> Vec2 Add(const Vec2& a, const Vec2& b) { return a + b; }
template <> Vec3 Add(const Vec3& a, const Vec3& b) { return a + b; }
template <> Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
template <> float Sub(const float& a, const float& b) { return a - b; }
template <> Vec2 Sub(const Vec2& a, const Vec2& b) { return a - b; }
template <> Vec3 Sub(const Vec3& a, const Vec3& b) { return a - b; }
// Channels are not clamped, as a span has to hold negative differences: 0.2 - 0.7 stays -0.5.
template <> Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

// The values live in the tween itself (no allocation of their own, one cache line less
// per frame); the lambdas hold the raw core, which owns them.
template <class V, class Get, class Set>
Tween MakeValue(Get get, Set set, V end, float duration) {
    static_assert(sizeof(V) <= sizeof(TweenCore::from) && std::is_trivially_copyable_v<V>);
    auto c = NewCore(duration);
    // Capturing the shared pointer instead would make the core own itself through its own
    // functions, and it would never be freed.
    TweenCore* raw = c.get();
    std::memcpy(raw->to, &end, sizeof(V));
    c->capture = [get, raw] { CaptureValue<V>(*raw, get()); };
    c->apply = [raw, set](float e, int loop) { set(ValueAt<V>(*raw, e, loop)); };
    // No target is set here, so whatever the getter and setter refer to must outlive the tween
    // unless the caller binds one with SetTarget.
    return Tween(c);
}

// The transform must not be null, since the first render reads it. V is float for the single-axis
// properties and Vec3 for the rest.
template <class V>
Tween MakeTransform(Transform* t, TransformProp prop, V end, float duration) {
    auto c = NewCore(duration);
    c->prop = prop;
    c->subject = t;
    std::memcpy(c->to, &end, sizeof(V));
    return Tween(c).SetTarget(t);
}
}  // namespace

// ---- Tween handle ----

Tween& Tween::SetEase(Ease e) { if (core_) core_->ease = e; return *this; }
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) { core_->loops = loops == 0 ? 1 : loops; core_->loopType = type; }
    return *this;
}
Tween& Tween::SetId(std::string id) { if (core_) core_->id = std::move(id); return *this; }
Tween& Tween::SetUpdate(bool unscaled) { if (core_) core_->unscaled = unscaled; return *this; }
// Also restarts the countdown, so calling it on a running tween makes it wait again.
Tween& Tween::SetDelay(float s) { if (core_) core_->delay = core_->delayLeft = std::max(0.0f, s); return *this; }
Tween& Tween::SetTarget(Object* t) { if (core_) core_->target = t ? t->LifeToken() : nullptr; return *this; }
Tween& Tween::SetAutoKill(bool a) { if (core_) core_->autoKill = a; return *this; }
Tween& Tween::SetRelative(bool r) { if (core_) core_->relative = r; return *this; }
Tween& Tween::OnUpdate(std::function<void()> fn) { if (core_) core_->onUpdate = std::move(fn); return *this; }
Tween& Tween::OnComplete(std::function<void()> fn) { if (core_) core_->onComplete = std::move(fn); return *this; }
Tween& Tween::OnKill(std::function<void()> fn) { if (core_) core_->onKill = std::move(fn); return *this; }

Tween& Tween::Insert(float at, Tween t) {
    if (!core_ || !core_->isSequence || !t.core_) return *this;
    // From here on Advance skips the tween and the next compaction drops it from the list; the
    // children entry keeps it alive.
    t.core_->inSequence = true;
    g_leaving = true;
    // The length is read now, so loops must be set on a tween before it is added; changing them
    // later does not stretch the sequence.
    float full = t.core_->loops < 0 ? t.core_->duration : t.core_->FullDuration();
    core_->children.push_back({t.core_, at, nullptr, false});
    // Grows only when the new tween ends later: in a 2 second sequence, a 3 second tween at 1
    // makes it 4, while a 1 second tween at 0 changes nothing.
    core_->duration = std::max(core_->duration, at + full);
    return *this;
}
Tween& Tween::Append(Tween t) {
    if (!core_) return *this;
    // Appends after the longest tween so far, not after the last one: a 2 second Append and a 3
    // second Join both start at 0, and the next Append starts at 3.
    float at = core_->duration;
    core_->lastStart = at;
    return Insert(at, std::move(t));
}
Tween& Tween::Join(Tween t) { if (!core_) return *this; return Insert(core_->lastStart, std::move(t)); }
// Adds no child, just empty time at the end that the next Append or callback comes after.
Tween& Tween::AppendInterval(float s) { if (core_) core_->duration += std::max(0.0f, s); return *this; }
Tween& Tween::AppendCallback(std::function<void()> fn) {
    // Takes no time of its own; it fires once the playhead reaches what is now the end of the
    // sequence.
    if (core_ && core_->isSequence) core_->children.push_back({nullptr, core_->duration, std::move(fn), false});
    return *this;
}

void Tween::Pause() { if (core_) core_->paused = true; }
void Tween::Play() { if (core_) core_->paused = false; }
void Tween::Kill(bool complete) {
    if (!core_ || core_->killed) return;
    if (core_->AnyTargetGone()) { core_->killed = g_leaving = true; return; }  // ends quietly
    if (complete && !core_->complete) {
        core_->delayLeft = 0;
        // Rendering the end also captures the start if the tween had not played yet, which a
        // relative end needs. An endless tween has no end, so its value stays where it is, yet its
        // complete callback still runs.
        if (core_->loops >= 0) Render(*core_, core_->FullDuration());
        CompleteTween(*core_);
    }
    // Does nothing if completing has already killed the tween; it is needed for a plain kill and
    // for tweens with autoKill off.
    DoKill(*core_);
}
void Tween::Restart() {
    // A killed tween cannot come back, so one meant to be replayed after completing needs
    // SetAutoKill(false).
    if (!core_ || core_->killed) return;
    if (core_->AnyTargetGone()) { core_->killed = g_leaving = true; return; }
    core_->elapsed = 0;
    core_->complete = false;
    core_->delayLeft = core_->delay;
    core_->paused = false;
    // Puts the value back at its start right away, even if a delay follows. A tween that has not
    // played has no captured start to return to.
    if (core_->started) Render(*core_, 0);
}
void Tween::Complete() { Kill(true); }
bool Tween::IsActive() const { return core_ && !core_->killed; }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused && !core_->complete; }
bool Tween::IsComplete() const { return core_ && core_->complete; }
float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    return includeLoops ? core_->FullDuration() : core_->duration;
}
float Tween::Elapsed() const { return core_ ? core_->elapsed : 0; }
// The static empty string gives an empty handle something to return by reference; otherwise the
// reference is valid as long as the core.
const std::string& Tween::Id() const { static const std::string empty; return core_ ? core_->id : empty; }

// ---- factories ----

Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float e, float d) { return MakeValue<float>(std::move(g), std::move(s), e, d); }
Tween Tweens::To(std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 e, float d) { return MakeValue<Vec2>(std::move(g), std::move(s), e, d); }
Tween Tweens::To(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 e, float d) { return MakeValue<Vec3>(std::move(g), std::move(s), e, d); }
Tween Tweens::To(std::function<Color()> g, std::function<void(Color)> s, Color e, float d) { return MakeValue<Color>(std::move(g), std::move(s), e, d); }

Tween Tweens::Counter(int from, int to, float duration, std::function<void(int)> set) {
    auto value = std::make_shared<float>(float(from));
    return MakeValue<float>([value, from] { *value = float(from); return *value; },
                            [set](float v) { set(int(std::lround(v))); }, float(to), duration)
        .SetEase(Ease::Linear);
}

Tween Tweens::Sequence() {
    // Starts with no length, and an empty sequence completes in its first Advance, so it has to be
    // filled before then.
    auto c = NewCore(0);
    c->isSequence = true;
    // Linear keeps the children running at their own speed.
    c->ease = Ease::Linear;
    return Tween(c);
}

Tween Tweens::Delay(float seconds) {
    // With no property, capture or apply function a render changes nothing, but the update and
    // complete callbacks still run.
    auto c = NewCore(seconds);
    c->ease = Ease::Linear;
    return Tween(c);
}

Tween Tweens::Move(Transform* t, Vec3 end, float duration) { return MakeTransform(t, TransformProp::Position, end, duration); }
Tween Tweens::MoveX(Transform* t, float end, float duration) { return MakeTransform(t, TransformProp::PositionX, end, duration); }
Tween Tweens::MoveY(Transform* t, float end, float duration) { return MakeTransform(t, TransformProp::PositionY, end, duration); }
Tween Tweens::MoveZ(Transform* t, float end, float duration) { return MakeTransform(t, TransformProp::PositionZ, end, duration); }
Tween Tweens::LocalMove(Transform* t, Vec3 end, float duration) { return MakeTransform(t, TransformProp::LocalPosition, end, duration); }
Tween Tweens::LocalMoveX(Transform* t, float end, float duration) {
    return MakeTransform(t, TransformProp::LocalPositionX, end, duration);
}
Tween Tweens::LocalMoveY(Transform* t, float end, float duration) {
    return MakeTransform(t, TransformProp::LocalPositionY, end, duration);
}
Tween Tweens::LocalMoveZ(Transform* t, float end, float duration) {
    return MakeTransform(t, TransformProp::LocalPositionZ, end, duration);
}
Tween Tweens::Scale(Transform* t, Vec3 end, float duration) { return MakeTransform(t, TransformProp::LocalScale, end, duration); }
Tween Tweens::Scale(Transform* t, float end, float duration) { return Scale(t, Vec3{end, end, end}, duration); }
Tween Tweens::Rotate(Transform* t, Vec3 end, float duration) { return MakeTransform(t, TransformProp::Euler, end, duration); }
Tween Tweens::LocalRotate(Transform* t, Vec3 end, float duration) { return MakeTransform(t, TransformProp::LocalEuler, end, duration); }

// ---- by id ----

namespace {
template <class Fn> int ForId(const std::string& id, Fn fn) {
    int n = 0;
    for (size_t i = 0; i < g_active.size(); ++i) {
        auto c = g_active[i];
        // Tweens inside a sequence are passed over, even if they carry the id; the id has to be on
        // the sequence.
        if (!c->killed && !c->inSequence && c->id == id) { fn(*c); ++n; }
    }
    return n;
}
}  // namespace

int Tweens::Pause(const std::string& id) { return ForId(id, [](TweenCore& c) { c.paused = true; }); }
int Tweens::Play(const std::string& id) { return ForId(id, [](TweenCore& c) { c.paused = false; }); }
int Tweens::Kill(const std::string& id, bool complete) {
    int n = 0;
    // Callbacks run by Kill may add tweens and move the vector's storage, so the size is read
    // again on each step and the copied pointer keeps the current tween alive.
    for (size_t i = 0; i < g_active.size(); ++i) {
        auto c = g_active[i];
        if (!c->killed && !c->inSequence && c->id == id) { Tween(c).Kill(complete); ++n; }
    }
    return n;
}
int Tweens::KillTarget(Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    auto life = target->LifeToken();
    for (size_t i = 0; i < g_active.size(); ++i) {
        auto c = g_active[i];
        // Matches a tween's own target. A sequence whose children move the object is not found
        // unless it was bound with SetTarget itself.
        if (!c->killed && !c->inSequence && c->target == life) { Tween(c).Kill(complete); ++n; }
    }
    return n;
}
void Tweens::KillAll() {
    // Ends the tweens without running their complete or kill callbacks.
    for (auto& c : g_active) c->killed = true;
    g_leaving = true;
    if (!g_advancing) g_active.clear();  // else the end of Advance drops them
}
int Tweens::ActiveCount() {
    int n = 0;
    // Finished tweens kept by SetAutoKill(false) still count.
    for (auto& c : g_active) n += !c->killed && !c->inSequence;
    return n;
}

void Tweens::Advance(float scaledDelta, float unscaledDelta) {
    // Fixed before the walk, so tweens created by callbacks begin in the next frame. Advance must
    // not be called from a callback: the inner call would compact the list under the outer walk.
    size_t n = g_active.size();
    g_advancing = true;
    for (size_t i = 0; i < n; ++i) {
        // A reference to the tween, not to the slot: callbacks may add tweens.
        TweenCore& c = *g_active[i];
        if (c.killed || c.inSequence || c.paused || c.complete) continue;
        if (c.isSequence ? c.AnyTargetGone() : c.TargetGone()) { c.killed = g_leaving = true; continue; }  // ends quietly
        float dt = c.unscaled ? unscaledDelta : scaledDelta;
        // A tween that has not started goes on even at zero delta, so that its start is captured
        // and shown, and a zero-length one can still finish.
        if (dt <= 0 && c.started && c.duration > 0) continue;  // stands still (time scale 0)
        if (c.delayLeft > 0) {
            c.delayLeft -= dt;
            if (c.delayLeft > 0) continue;
            // The time left over after the delay goes to the tween: with 0.010 left and a step of
            // 0.016, it starts 0.006 in.
            dt = -c.delayLeft;
            c.delayLeft = 0;
        }
        c.elapsed += dt;
        float full = c.FullDuration();
        bool done = c.loops >= 0 && c.elapsed >= full;
        // The last step uses the full length instead of the elapsed time, so the end value is
        // exact however long the frame was.
        if (c.started && c.prop != TransformProp::None) RenderTransform(c, done ? full : c.elapsed);
        else Render(c, done ? full : c.elapsed);
        if (c.killed) continue;  // by a nested callback
        if (c.onUpdate) Engine::Guard("tween update", c.onUpdate);
        // The update callback may have killed the tween, in which case it must not complete as
        // well.
        if (done && !c.killed) CompleteTween(c);
    }
    g_advancing = false;
    if (!g_leaving) return;
    g_leaving = false;
    // Compaction keeps the vector's capacity: no allocation in a steady frame.
    g_active.erase(std::remove_if(g_active.begin(), g_active.end(),
                                  [](const std::shared_ptr<TweenCore>& c) {
                                      // Whatever makes one of these conditions true has to set
                                      // g_leaving too, or the tween stays in the list until
                                      // something else does. The order of the remaining tweens is
                                      // kept.
                                      return c->killed || c->inSequence || (c->complete && c->autoKill);
                                  }),
                   g_active.end());
}

}  // namespace lumo
