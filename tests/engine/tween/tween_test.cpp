// Tweens: eases, loops, sequences, ids, dead targets and real-time updates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

// Closed forms of the standard curves, in double precision and written per family.
double PowIn(double t, int n) { return std::pow(t, n); }
// The In curve turned half a circle: 1 minus In at 1 - t.
double PowOut(double t, int n) { return 1 - std::pow(1 - t, n); }
// Both halves meet at 0.5. For n = 2 the first gives 2 * 0.25 = 0.5 and the second 1 - 1 / 2 =
// 0.5.
double PowInOut(double t, int n) { return t < 0.5 ? std::pow(2, n - 1) * std::pow(t, n) : 1 - std::pow(2 - 2 * t, n) / 2; }
// Four parabolas of the same steepness, each shifted along t and raised so that neighbours meet at
// 1. For t = 0.5 the second one applies: t becomes -0.04545, its square times 7.5625 is 0.015625,
// and the result is 0.765625, the landmark checked below.
double BounceOut(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
    if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
// Shared by the three Back curves. With 0 here InBack would be plain t cubed; the larger the
// value, the deeper the dip below 0.
constexpr double kBack = 1.70158;

// Pairs an ease with the double-precision function it is measured against; the name goes into the
// failure trace.
struct EaseCase { Ease ease; const char* name; std::function<double(double)> f; };

// Built on the first call and kept for the whole run. The sine lambdas therefore copy pi: a
// reference to this call's local would dangle on later use.
const std::vector<EaseCase>& EaseCases() {
    const double pi = std::acos(-1.0);
    static const std::vector<EaseCase> cases = {
        {Ease::Linear, "Linear", [](double t) { return t; }},
        {Ease::InSine, "InSine", [pi](double t) { return 1 - std::cos(t * pi / 2); }},
        {Ease::OutSine, "OutSine", [pi](double t) { return std::sin(t * pi / 2); }},
        {Ease::InOutSine, "InOutSine", [pi](double t) { return (1 - std::cos(pi * t)) / 2; }},
        {Ease::InQuad, "InQuad", [](double t) { return PowIn(t, 2); }},
        {Ease::OutQuad, "OutQuad", [](double t) { return PowOut(t, 2); }},
        {Ease::InOutQuad, "InOutQuad", [](double t) { return PowInOut(t, 2); }},
        {Ease::InCubic, "InCubic", [](double t) { return PowIn(t, 3); }},
        {Ease::OutCubic, "OutCubic", [](double t) { return PowOut(t, 3); }},
        {Ease::InOutCubic, "InOutCubic", [](double t) { return PowInOut(t, 3); }},
        {Ease::InQuart, "InQuart", [](double t) { return PowIn(t, 4); }},
        {Ease::OutQuart, "OutQuart", [](double t) { return PowOut(t, 4); }},
        {Ease::InOutQuart, "InOutQuart", [](double t) { return PowInOut(t, 4); }},
        {Ease::InQuint, "InQuint", [](double t) { return PowIn(t, 5); }},
        {Ease::OutQuint, "OutQuint", [](double t) { return PowOut(t, 5); }},
        {Ease::InOutQuint, "InOutQuint", [](double t) { return PowInOut(t, 5); }},
        {Ease::InExpo, "InExpo", [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
        {Ease::OutExpo, "OutExpo", [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
        {Ease::InOutExpo, "InOutExpo",
         [](double t) { return t == 0 || t == 1 ? t : t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, 10 - 20 * t)) / 2; }},
        {Ease::InCirc, "InCirc", [](double t) { return 1 - std::sqrt(1 - t * t); }},
        {Ease::OutCirc, "OutCirc", [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
        {Ease::InOutCirc, "InOutCirc",
         [](double t) { return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2; }},
        {Ease::InBack, "InBack", [](double t) { return t * t * ((kBack + 1) * t - kBack); }},
        {Ease::OutBack, "OutBack", [](double t) { double u = t - 1; return 1 + u * u * ((kBack + 1) * u + kBack); }},
        {Ease::InOutBack, "InOutBack",
         [](double t) {
             // The stretched constant applies to both halves, which still meet in the middle: at t
             // = 0.5 the first gives (c + 1 - c) / 2 = 0.5 and the second (-(c + 1) + c + 2) / 2 =
             // 0.5.
             const double c = kBack * 1.525;
             if (t < 0.5) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
             double u = 2 * t - 2;
             return (u * u * ((c + 1) * u + c) + 2) / 2;
         }},
        {Ease::InBounce, "InBounce", [](double t) { return 1 - BounceOut(1 - t); }},
        {Ease::OutBounce, "OutBounce", BounceOut},
        {Ease::InOutBounce, "InOutBounce",
         [](double t) { return t < 0.5 ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2; }},
    };
    return cases;
}

TEST(EaseTest, EveryEaseMatchesItsClosedForm) {
    // Relies on InOutBounce staying the last enumerator and the values running up from 0 without
    // gaps. An ease added after it needs this line changed as well as a new row.
    ASSERT_EQ(EaseCases().size(), size_t(Ease::InOutBounce) + 1);  // no ease left out
    for (const EaseCase& c : EaseCases()) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i <= 20; ++i) {
            // The engine gets t as a float while the reference uses the double, so the tolerance
            // has to cover single-precision rounding. The end points below are held to a tighter
            // one.
            double t = i / 20.0;
            EXPECT_NEAR(Evaluate(c.ease, float(t)), c.f(t), 2e-5) << "t=" << t;
        }
        EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-6);
        EXPECT_EQ(Evaluate(c.ease, -0.5f), Evaluate(c.ease, 0));  // clamped
        EXPECT_EQ(Evaluate(c.ease, 1.5f), Evaluate(c.ease, 1));
    }
    // A few landmarks of the curves the panels use.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuint, 0.5f), 0.96875f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBounce, 0.5f), 0.765625f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0);  // pulls back before it goes
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// Holds one animated float for the simple cases. The tweens made by ToV reach it through the
// fixture pointer, so they read and write the same v that a test sets and checks by hand.
class TweenTest : public test::EngineTest {
protected:
    float v = 0;
    // Gives the tween a getter as well as a setter, because it has to read its own start value;
    // the caller passes just the end.
    Tween ToV(float end, float seconds) { return Tweens::To([this] { return v; }, [this](float x) { v = x; }, end, seconds); }
    Transform* Obj(const char* name = "o") { return GameObject::Create(name)->transform(); }
    // Equal frames of at most 0.25 s: the engine caps one frame's game time at 1/3 s.
    static void StepReal(double seconds) {
        // Rounds the frame count up, then splits the time evenly: 0.6 s gives 2.4, so 3 frames of
        // 0.2 s. The small subtraction stops a rounding error in the division from adding a frame
        // to an exact multiple such as 0.5 s. Tests that count updates depend on this number.
        int n = int(std::ceil(seconds / 0.25 - 1e-9));
        for (int i = 0; i < n; ++i) Engine::Step(seconds / n);
    }
};

TEST_F(TweenTest, RunsToTheEndWithTheDefaultEaseThenEnds) {
    int updates = 0, completes = 0, kills = 0;
    Tween t = ToV(10, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    StepReal(0.5);
    // Out-quad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and 0.75 of the way to 10 is 7.5.
    EXPECT_FLOAT_EQ(v, 7.5f);  // out-quad at half time
    EXPECT_TRUE(t.IsPlaying());
    StepReal(0.6);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_FALSE(t.IsActive());
    // Two frames of 0.25 s and three of 0.2 s. The last one lands at 1.1 s, past the end, and
    // still counts as an update.
    EXPECT_EQ(updates, 5);  // one per frame, the last one at the end value
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, StartIsTakenWhenTheTweenFirstPlays) {
    v = 1;
    ToV(3, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    StepReal(0.25);
    v = 2;  // moved by someone else during the delay
    StepReal(0.25);
    StepReal(0.5);
    // Half way from 2 to 3. Had the start been read when the tween was created, it would be half
    // way from 1 to 3, which is 2.
    EXPECT_FLOAT_EQ(v, 2.5f);
}

TEST_F(TweenTest, Loops) {
    struct Case { const char* name; int loops; LoopType type; double at; float expected; bool active; };
    const Case cases[] = {
        {"restart mid second loop", 3, LoopType::Restart, 1.25, 0.25f, true},
        {"restart ends at the end", 3, LoopType::Restart, 3.5, 1.0f, false},
        {"yoyo on its way back", 2, LoopType::Yoyo, 1.25, 0.75f, true},
        {"yoyo ends where it began", 2, LoopType::Yoyo, 2.5, 0.0f, false},
        {"incremental keeps adding", 3, LoopType::Incremental, 2.5, 2.5f, true},
        {"endless yoyo, forward pass", -1, LoopType::Yoyo, 10.25, 0.25f, true},
        {"endless yoyo, backward pass", -1, LoopType::Yoyo, 11.25, 0.75f, true},
        {"endless restart", -1, LoopType::Restart, 7.5, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases end with their tween still running, and it would go on writing the same v
        // during the next case.
        Engine::Reset();
        v = 0;
        int completes = 0;
        Tween t = ToV(1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        // Goes in frames of 0.25 s, so loop ends are crossed one at a time as in play: 1.25 s
        // takes five frames.
        for (double left = c.at; left > 1e-9; left -= 0.25) StepReal(std::min(0.25, left));
        // Incremental at 2.5 s has two finished loops adding 1 each plus half of the third. The
        // endless yoyo at 11.25 s is in its twelfth pass, an odd index counted from 0, so it runs
        // backwards: 1 - 0.25 = 0.75.
        EXPECT_NEAR(v, c.expected, 1e-4);
        EXPECT_EQ(t.IsActive(), c.active);
        EXPECT_EQ(completes, c.active ? 0 : 1);
    }
}

// Each transform shortcut drives its own property, in world or local space, from where the
// transform stands when the tween starts; the child sits under a moved parent so the two
// spaces differ.
TEST_F(TweenTest, TransformShortcutsDriveTheirPropertyInTheirSpace) {
    // Makes the tween on the child, then reads back the whole vector of the property it should
    // drive, so a single-axis shortcut that disturbs another axis fails too.
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> make;
        std::function<Vec3(Transform*)> read;
        Vec3 expected;
    };
    const Vec3 start{1, 2, 3};  // the child's local position; the parent stands at (10, 0, 0)
    const Case cases[] = {
        {"Move", [](Transform* t) { return Tweens::Move(t, {20, 4, 6}, 1); }, [](Transform* t) { return t->Position(); }, {15.5f, 3, 4.5f}},
        {"MoveX", [](Transform* t) { return Tweens::MoveX(t, 21, 1); }, [](Transform* t) { return t->Position(); }, {16, 2, 3}},
        {"MoveY", [](Transform* t) { return Tweens::MoveY(t, 4, 1); }, [](Transform* t) { return t->Position(); }, {11, 3, 3}},
        {"MoveZ", [](Transform* t) { return Tweens::MoveZ(t, 5, 1); }, [](Transform* t) { return t->Position(); }, {11, 2, 4}},
        {"LocalMove", [](Transform* t) { return Tweens::LocalMove(t, {3, 4, 5}, 1); }, [](Transform* t) { return t->LocalPosition(); }, {2, 3, 4}},
        {"LocalMoveX", [](Transform* t) { return Tweens::LocalMoveX(t, 3, 1); }, [](Transform* t) { return t->LocalPosition(); }, {2, 2, 3}},
        {"LocalMoveY", [](Transform* t) { return Tweens::LocalMoveY(t, 4, 1); }, [](Transform* t) { return t->LocalPosition(); }, {1, 3, 3}},
        {"LocalMoveZ", [](Transform* t) { return Tweens::LocalMoveZ(t, 5, 1); }, [](Transform* t) { return t->LocalPosition(); }, {1, 2, 4}},
        {"Scale", [](Transform* t) { return Tweens::Scale(t, 3.0f, 1); }, [](Transform* t) { return t->LocalScale(); }, {2, 2, 2}},
        {"LocalRotate", [](Transform* t) { return Tweens::LocalRotate(t, {0, 90, 0}, 1); }, [](Transform* t) { return t->LocalEulerAngles(); }, {0, 45, 0}},
        {"relative MoveX", [](Transform* t) { return Tweens::MoveX(t, 4, 1).SetRelative(); }, [](Transform* t) { return t->Position(); }, {13, 2, 3}},
        {"incremental LocalMoveY", [](Transform* t) { return Tweens::LocalMoveY(t, 4, 1).SetLoops(3, LoopType::Incremental); },
         [](Transform* t) { return t->LocalPosition(); }, {1, 7, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Transform* parent = Obj("parent");
        parent->SetPosition({10, 0, 0});
        Transform* child = Obj("child");
        // The local position is set after parenting, so the child stands at (11, 2, 3) in the
        // world.
        child->SetParent(parent, false);
        child->SetLocalPosition(start);
        // Linear makes the half-way values plain averages: MoveX goes from 11 to 21 and reads 16,
        // while relative MoveX adds half of 4 to 11 and reads 13. Incremental LocalMoveY gains 2
        // per loop from 2, so two and a half loops give 7.
        c.make(child).SetEase(Ease::Linear);
        // Half way; the incremental case is half way through its third loop.
        StepReal(std::string(c.name).rfind("incremental", 0) == 0 ? 2.5 : 0.5);
        Vec3 got = c.read(child);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3);
        EXPECT_NEAR(got.z, c.expected.z, 1e-3);
    }
}

TEST_F(TweenTest, SequenceAppendsJoinsWaitsAndCallsBack) {
    Vec3 p{};
    // Builds a linear tween to 1 on one component of p, chosen by a member pointer. The pointer is
    // copied into the lambdas because the parameter is gone once this returns; p itself outlives
    // the sequence's last step.
    auto axis = [&p](float Vec3::*a, float seconds) {
        return Tweens::To([&p, a] { return p.*a; }, [&p, a](float x) { p.*a = x; }, 1, seconds).SetEase(Ease::Linear);
    };
    int called = 0, completes = 0;
    Tween seq = Tweens::Sequence()
                    .Append(axis(&Vec3::x, 1))
                    .Join(axis(&Vec3::y, 0.5f))
                    .AppendInterval(0.5f)
                    .AppendCallback([&] { ++called; })
                    .Append(axis(&Vec3::z, 1))
                    .OnComplete([&] { ++completes; });
    // 1 for x, 0.5 for the interval and 1 for z. The joined y starts together with x and is
    // shorter, so it adds nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    StepReal(0.5);
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 1);  // joined: ran beside x
    EXPECT_FLOAT_EQ(p.z, 0);
    // Now at 1.25 s: x ended at 1 s and the callback is due at 1.5 s.
    StepReal(0.75);
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_EQ(called, 0);  // inside the interval
    // At 2 s the callback has been passed and z, which starts at 1.5 s, is half way.
    StepReal(0.75);
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(p.z, 0.5f);
    StepReal(1);
    EXPECT_FLOAT_EQ(p.z, 1);
    // Later frames must not fire a callback that was already passed.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(seq.IsActive());
}

// The panel pop: scale to 1.5, then 0.8, then 1.0, each from where the previous one ended,
// on real time while the game is paused.
TEST_F(TweenTest, ScaleSequenceStartsEachStepWhereThePreviousEnded) {
    // One pop lasts 0.1 + 0.12 + 0.1 = 0.32 s, the figure the looping checks below step by. No
    // ease is set, so each step uses the default out-quad.
    auto popSequence = [this](Transform* t) {
        return Tweens::Sequence()
            .Append(Tweens::Scale(t, 1.5f, 0.1f))
            .Append(Tweens::Scale(t, 0.8f, 0.12f))
            .Append(Tweens::Scale(t, 1.0f, 0.1f))
            .SetUpdate(true);
    };
    Transform* t = Obj();
    t->SetLocalScale({0.2f, 0.2f, 0.2f});
    // Game time stands still from here to the end of the test, so any movement comes from the
    // real-time setting on the sequence.
    Time::SetTimeScale(0);
    Tween seq = popSequence(t);
    StepReal(0.1);
    EXPECT_FLOAT_EQ(t->LocalScale().x, 1.5f);
    StepReal(0.06);
    // 0.06 s is half of the 0.12 s step, which gives 1.5 - 0.7 * 0.75 = 0.975. A step that took
    // its start when the sequence was built would begin at 0.2 instead of 1.5.
    EXPECT_FLOAT_EQ(t->LocalScale().x, 1.5f + (0.8f - 1.5f) * 0.75f);  // out-quad, half way
    StepReal(0.06);
    EXPECT_FLOAT_EQ(t->LocalScale().x, 0.8f);
    StepReal(0.05);
    EXPECT_FLOAT_EQ(t->LocalScale().x, 0.8f + (1.0f - 0.8f) * 0.75f);
    StepReal(0.05);
    EXPECT_FLOAT_EQ(t->LocalScale().x, 1.0f);
    EXPECT_FALSE(seq.IsActive());

    // Looping it: each pass starts again from the first step's start, and a yoyo pass back
    // runs the steps in reverse.
    t->SetLocalScale({0.2f, 0.2f, 0.2f});
    Tween looped = popSequence(t).SetLoops(2, LoopType::Restart);
    StepReal(0.32);
    StepReal(0.05);
    // The second pass is 0.05 s into its first step and runs from 0.2 again, not from the 1.0 the
    // first pass ended on: 0.2 + 1.3 * 0.75 = 1.175.
    EXPECT_NEAR(t->LocalScale().x, 0.2f + (1.5f - 0.2f) * 0.75f, 1e-4);
    StepReal(0.27);
    EXPECT_NEAR(t->LocalScale().x, 1.0f, 1e-4);
    EXPECT_FALSE(looped.IsActive());

    // The restart loop left the scale at 1.0, and the first step reads its start from the object.
    t->SetLocalScale({0.2f, 0.2f, 0.2f});
    Tween yoyo = popSequence(t).SetLoops(2, LoopType::Yoyo);
    StepReal(0.32);
    StepReal(0.05);  // back through the last step: half way from 1.0 towards its start 0.8
    // The way back retraces the forward curve: 0.05 s before the end the step was at 0.95, so it
    // is there again. Easing afresh from 1.0 towards 0.8 would give 0.85.
    EXPECT_NEAR(t->LocalScale().x, 0.8f + (1.0f - 0.8f) * 0.75f, 1e-4);
    StepReal(0.27);
    EXPECT_NEAR(t->LocalScale().x, 0.2f, 1e-4);
}

TEST_F(TweenTest, PauseAndPlayById) {
    Transform* a = Obj("a");
    Transform* b = Obj("b");
    // A sequence counts as one tween under its id, and its inner scale is not counted separately.
    // With the plain tween below that makes the 2 that the calls by id return.
    Tween pulse = Tweens::Sequence()
                      .Append(Tweens::Scale(a, 2.0f, 1).SetEase(Ease::Linear))
                      .SetLoops(-1, LoopType::Yoyo)
                      .SetId("btnAnime")
                      .SetUpdate(true);
    ToV(1, 1).SetId("btnAnime").SetEase(Ease::Linear);
    Tweens::Scale(b, 2.0f, 1).SetId("other").SetEase(Ease::Linear);
    StepReal(0.25);
    EXPECT_EQ(Tweens::Pause("btnAnime"), 2);
    StepReal(0.25);
    EXPECT_FLOAT_EQ(a->LocalScale().x, 1.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    // The tween with the other id is the control: it ran through both quarter seconds while the
    // paused ones stood still.
    EXPECT_FLOAT_EQ(b->LocalScale().x, 1.5f);
    EXPECT_FALSE(pulse.IsPlaying());
    EXPECT_EQ(Tweens::Play("btnAnime"), 2);
    StepReal(0.25);
    // Resumes from 1.25, where it was paused. The time spent paused is not caught up.
    EXPECT_FLOAT_EQ(a->LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(Tweens::Pause("nobody"), 0);
    EXPECT_EQ(Tweens::Kill("btnAnime"), 2);
    // The scale of b is left, at 0.75 s of its 1 s.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensQuietly) {
    Transform* t = Obj("moving");
    Transform* pulsing = Obj("pulsing");
    int calls = 0;
    Tween move = Tweens::Move(t, {10, 0, 0}, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    // Endless and on real time, so it would never end by itself; losing its target is what has to
    // stop it.
    Tween looped = Tweens::Sequence()
                       .Append(Tweens::Scale(pulsing, 1.2f, 0.25f))
                       .SetLoops(-1, LoopType::Yoyo)
                       .SetId("btnAnime")
                       .SetUpdate(true)
                       .OnComplete([&] { ++calls; })
                       .OnKill([&] { ++calls; });
    int updates = 0;
    // Attached separately because it must count updates alone, while calls has to stay at 0 for
    // both end callbacks.
    move.OnUpdate([&] { ++updates; });
    StepReal(0.25);
    GameObject::Destroy(t->gameObject());
    GameObject::Destroy(pulsing->gameObject());
    StepReal(0.25);  // freed at the end of this frame
    // Read after the frame that frees the objects, since the tween may still update during that
    // frame. From here on the count must not move.
    int updatesThen = updates;
    StepReal(0.25);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(looped.IsActive());
    EXPECT_EQ(updates, updatesThen);
    // Losing the target is neither a completion nor a kill as far as callbacks go, so code in them
    // never runs for an object that is gone.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::Pause("btnAnime"), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Both handles outlived their tweens, and calls through them must do nothing.
    move.Complete();  // touches nothing that is gone
    looped.Restart();
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
    float real = 0;
    Tween r = Tweens::To([&] { return real; }, [&](float x) { real = x; }, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    ToV(1, 1).SetEase(Ease::Linear);
    Time::SetTimeScale(0);
    // Thirty frames of a sixtieth add up to half a second; the sum is not exact in floating point,
    // hence the tolerance below.
    for (int i = 0; i < 30; ++i) StepReal(1.0 / 60);
    EXPECT_NEAR(real, 0.5f, 1e-4);
    EXPECT_EQ(v, 0);
    Time::SetTimeScale(1);
    // With the scale back at 1 both tweens move by half a second: the real-time one finishes and
    // the other only gets half way.
    StepReal(0.5);
    EXPECT_FLOAT_EQ(real, 1);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, KillingFromCallbacksAndCompletingEarly) {
    int completes = 0;
    // Declared before the tween is made so that the callback can refer to it. The callback first
    // runs inside a frame, by which time the handle has been assigned.
    Tween self;
    self = ToV(1, 0.5f).OnUpdate([&] { self.Kill(); }).OnComplete([&] { ++completes; });
    // Four frames, with the kill in the first at 0.25 s, half way through. Without it the tween
    // would complete in the second.
    StepReal(1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(completes, 0);  // killed before it could complete

    v = 0;
    Tween early = ToV(4, 10).OnComplete([&] { ++completes; });
    StepReal(0.1);
    // Jumps to the end value at once, about 9.9 s early, and runs the completion callback. The
    // second call below finds the tween ended and does nothing.
    early.Complete();
    EXPECT_FLOAT_EQ(v, 4);
    EXPECT_EQ(completes, 1);
    early.Complete();
    EXPECT_EQ(completes, 1);

    // A completion callback that kills everything and starts anew.
    ToV(1, 0.1f).OnComplete([&] {
        // Runs while the engine is still going through its tweens, so removing all of them and
        // adding one must not upset that pass.
        Tweens::KillAll();
        ToV(9, 0.1f).SetEase(Ease::Linear);
    });
    // Competes for the same v and would last 5 s. If the callback failed to kill it, it would
    // still be writing values of 2 or less at the end.
    ToV(2, 5);
    // A single 0.2 s frame ends the first tween and fires its callback. The 0.1 s frame after it
    // is enough for the new tween to reach 9.
    StepReal(0.2);
    StepReal(0.1);
    EXPECT_FLOAT_EQ(v, 9);
}

TEST_F(TweenTest, CounterHandsOverWholeNumbers) {
    std::vector<int> seen;
    Tweens::Counter(0, 100, 1, [&](int n) { seen.push_back(n); });
    StepReal(0.5);
    StepReal(0.5);
    // One number per quarter-second frame, evenly spaced, so the counter runs linearly. The
    // default out-quad would have put the first value near 44.
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 75, 100}));
}

}  // namespace
}  // namespace lumo
